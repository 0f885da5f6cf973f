// The engine's PNG decoder, on every platform.
// It takes exactly the files libpng 1.6 takes when it reads a whole file and
// gives the same pixels as libpng's expansions with no gamma: the chunks are
// checked by libpng's rules (PngLayout.h), the image data inflated by
// libdeflate, or by zlib read the way libpng reads it (PngInflate.h), the rows
// made RGBA (PngPixels.h). See docs/performance.md for its speed. Same
// contract as decodeImage in Texture.h: straight-alpha RGBA8 whatever the
// file's format, sides up to 4096, every chunk checked against the file
// before anything is sized from it, and a reason in the game's own words on
// failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/PageBuffer.h"

namespace engine {

// The largest side accepted: the largest texture every GL ES 2 phone takes.
inline constexpr int kMaxPngSide = 4096;

// Decodes a whole PNG into rgba (width * height * 4 bytes, straight alpha).
bool decodePng(const std::uint8_t* bytes, std::size_t size, std::vector<std::uint8_t>& rgba,
               int& width, int& height, std::string& error);
// The same into pages of their own (PageBuffer.h), as the engine decodes.
bool decodePng(const std::uint8_t* bytes, std::size_t size, PageBuffer& rgba, int& width,
               int& height, std::string& error);

// Reads only the picture's size, after the same checks of the chunks as
// decodePng makes before it inflates the image data.
bool readPngSize(const std::uint8_t* bytes, std::size_t size, int& width, int& height,
                 std::string& error);

}  // namespace engine
