// The engine's PNG decoder (not in the browser build, which keeps stb_image):
// libdeflate inflates the pack's pictures (8-bit and palette, not interlaced),
// libspng takes any other PNG; 0.69x stb_image's time on the pack (see
// docs/performance.md). Same contract as decodeImage in Texture.h:
// straight-alpha RGBA8 whatever the file's format, sides up to 4096, every
// chunk checked against the file before anything is sized from it, and a
// reason on failure.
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
bool decodePng(const std::uint8_t* bytes, std::size_t size, PageBuffer& rgba, int& width, int& height,
               std::string& error);

// Reads only the picture's size from its header (IHDR), with the same checks
// as decodePng makes before decoding; for running without a renderer.
bool readPngSize(const std::uint8_t* bytes, std::size_t size, int& width, int& height,
                 std::string& error);

}  // namespace engine
