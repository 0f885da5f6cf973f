// A picture file's bytes to straight-alpha RGBA: the checks made before any
// decoder sees them, then the decoder (PngDecoder.h). Work on bytes alone,
// no engine state, so any thread may call it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/PageBuffer.h"

namespace engine {

// The largest texture side every GL ES 2 phone takes; also bounds the decoder's allocation.
inline constexpr int kMaxImageSide = 4096;

// The checks of a file's size that a header read and a decode both make first.
bool pictureFileSizeFits(std::size_t fileSize, std::string& error);
// What a picture larger than kMaxImageSide is told.
std::string pictureTooLarge(std::uint32_t width, std::uint32_t height);
// Why a file that does not begin as a PNG is refused.
inline constexpr const char* kNotAPngPicture = "the file is not a PNG picture";

// Decodes a whole file into width * height * 4 bytes; false with why in error.
bool decodePicture(const std::uint8_t* bytes, std::size_t size, std::vector<std::uint8_t>& rgba,
                   int& width, int& height, std::string& error);
// The same into pages of their own (PageBuffer.h).
bool decodePicture(const std::uint8_t* bytes, std::size_t size, PageBuffer& rgba, int& width,
                   int& height, std::string& error);

}  // namespace engine
