/*
 * Parses a whole string as a finite double or float. A character filter runs first, the C library
 * then converts, and the output is written only on success.
 */
#include "engine/Numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

// Refuses what strtod takes beyond plain decimals: blanks, a leading '+', "0x", "inf", "nan".
bool plainDecimal(std::string_view text) {
    if (text.empty()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Lets "1e+5" through while "+5" stays refused.
        const bool exponentSign = c == '+' && i > 0 && (text[i - 1] == 'e' || text[i - 1] == 'E');
        if (!((c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e' || c == 'E' ||
              exponentSign))
            return false;
    }
    // Looks past one minus, so "-.5" passes but "-", "--5" and "e5" do not.
    const char first = text[0] == '-' && text.size() > 1 ? text[1] : text[0];
    return (first >= '0' && first <= '9') || first == '.';
}

template <typename Real, Real (*convert)(const char*, char**)>
bool parse(std::string_view text, Real& out) {
    if (!plainDecimal(text)) return false;
    const std::string copy(text);  // the C library needs the terminating zero
    char* end = nullptr;
    // The converters set errno on a range error but do not clear it on success.
    errno = 0;
    const Real value = convert(copy.c_str(), &end);
    // "1-2" passes the filter, but conversion stops after the 1 and the end check refuses it.
    if (end != copy.c_str() + copy.size() || errno == ERANGE || !std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace

bool parseNumber(std::string_view text, double& out) {
    return parse<double, std::strtod>(text, out);
}
bool parseNumber(std::string_view text, float& out) { return parse<float, std::strtof>(text, out); }

}  // namespace engine
