// Feeds arbitrary bytes to the engine's PNG reader (engine/src/PngDecoder.cpp)
// and to its size-only reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "PngDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0, sw = 0, sh = 0;
    std::string why;
    const bool decoded = engine::decodePng(data, size, rgba, w, h, why);
    if (decoded && (w < 1 || h < 1 || w > engine::kMaxPngSide || h > engine::kMaxPngSide ||
                    rgba.size() != std::size_t(w) * std::size_t(h) * 4))
        __builtin_trap();
    if (!decoded && why.empty()) __builtin_trap();
    // What decodes has a size, and the same one.
    if (decoded && (!engine::readPngSize(data, size, sw, sh, why) || sw != w || sh != h)) __builtin_trap();
    return 0;
}
