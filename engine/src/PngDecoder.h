// PNG decoding with libspng, the decoder the engine is to use instead of
// stb_image (see docs/performance.md: about twice as fast on the pack). Same
// contract as decodeImage in Texture.h: straight-alpha RGBA8 whatever the
// file's format, sides up to 4096, every chunk checked against the file
// before anything is sized from it, and a reason on failure.
//
// Staged here until the texture cache's move is done; to use it, move both
// files to engine/src and link libspng (see docs/performance.md).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The largest side accepted: the largest texture every GL ES 2 phone takes.
inline constexpr int kMaxPngSide = 4096;

// Decodes a whole PNG into rgba (width * height * 4 bytes, straight alpha).
bool decodePng(const std::uint8_t* bytes, std::size_t size, std::vector<std::uint8_t>& rgba,
               int& width, int& height, std::string& error);

// Reads only the picture's size from its header (IHDR), with the same checks
// as decodePng makes before decoding; for running without a renderer.
bool readPngSize(const std::uint8_t* bytes, std::size_t size, int& width, int& height,
                 std::string& error);

}  // namespace engine
