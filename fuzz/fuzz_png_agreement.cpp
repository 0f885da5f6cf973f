// Feeds arbitrary bytes to the engine's PNG reader and to libpng (the
// reference of tests/png_decoder): both take the file or both refuse it, and
// what both take has the same pixels.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "LibpngReference.h"
#include "PngDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const png_reference::Bytes file(data, data + size);
    const png_reference::Verdict want = png_reference::readWithLibpng(file);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    std::string why;
    const bool read = engine::decodePng(data, size, rgba, w, h, why);
    // The one known difference (PngInflate.h): libdeflate reads the two length
    // codes deflate reserves as the longest length, where zlib refuses them.
    if (read && !want.read && want.why.find("invalid literal/length code") != std::string::npos)
        return 0;
    if (read != want.read) __builtin_trap();
    if (read && (w != want.width || h != want.height || rgba != want.rgba)) __builtin_trap();
    return 0;
}
