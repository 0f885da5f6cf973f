// A picture's pixels as an atlas page takes them: premultiplied alpha, with
// its edge texels repeated one texel around it so that filtering never picks
// up a neighbour, and the largest wholly transparent box inside it (drawing
// there changes nothing). Pure CPU work on bytes, no GL and no texture: the
// renderer makes them for an upload on the game's thread, and the picture
// preparer (PicturePreparer.h) makes them ahead on its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/PageBuffer.h"

namespace engine {

// The border repeated around every picture on a page, in texels.
inline constexpr int kAtlasBorder = 1;

// A rectangle of a picture, in its pixels (row 0 at the top), half-open.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

struct AtlasPixels {
    // (width + 2) x (height + 2) texels of 4 bytes; empty when not made (no memory).
    PageBuffer padded;
    int width = 0, height = 0;  // the picture's own
    bool opaque = false;        // every alpha is 255
    // Where the picture is wholly transparent, a texel in from its rim, so that
    // filtering reads only transparent texels there; empty when not looked for.
    PixelBox clear;
};

// Made from width * height straight-alpha RGBA. findClear: look for the
// transparent box (pictures of 256 x 256 and more; not for texts).
AtlasPixels atlasPixels(const std::uint8_t* rgba, int width, int height, bool findClear);

}  // namespace engine
