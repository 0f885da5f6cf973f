// The last stage of the engine's PNG reader: filtered rows to straight-alpha
// RGBA8, as libpng gives them with its expansions (palette and transparency
// to RGBA, grey to RGB, low depths scaled up), 16-bit samples cut to their
// high byte, the interlaced passes put in place, and no gamma.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "PngLayout.h"

namespace engine::png {

// One pass of the picture (the whole picture when it is not interlaced).
struct Pass {
    std::uint32_t x0, y0, dx, dy;  // where its first pixel goes and the steps between them
    std::uint32_t width, rows;
    std::size_t rowBytes;  // without the filter byte
};

// The passes that hold pixels, in the stream's order.
std::vector<Pass> passesOf(const Layout& layout);

// Undoes the filters in rows (in place) and writes width * height * 4 bytes
// to rgba; false on a filter type PNG does not have.
bool toRgba(const Layout& layout, const std::vector<Pass>& passes, std::uint8_t* rows,
            std::uint8_t* rgba);

}  // namespace engine::png
