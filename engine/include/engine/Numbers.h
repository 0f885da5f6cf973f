// Decimal numbers read from text (scripts, particle files): the whole text
// must be one finite number in plain decimal or exponent notation, with an
// optional leading minus sign. No blanks, no '+', no hexadecimal, no inf or
// nan. The C library's strtod does the conversion: std::from_chars for
// floating point is missing from some standard libraries the engine builds with.
#pragma once

#include <string_view>

namespace engine {

bool parseNumber(std::string_view text, double& out);
bool parseNumber(std::string_view text, float& out);

}  // namespace engine
