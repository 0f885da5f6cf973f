#include "engine/Presentation.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Whether a rectangle of exactly this shape (across:down) rounds to the
// surface's whole pixels: its width and height each within half a pixel.
// 1366x768 is 16:9 to the pixel (a 16:9 rectangle 1365.5 to 1366.5 wide is
// 768.09 to 768.66 high); a bar one pixel wide would be rounding, not shape.
// Compared in integers (both sides doubled): exact for every surface size.
bool roundsToShape(long long width, long long height, long long across, long long down) {
    // The rectangle's scale lies in [(width - 1/2) / across, (width + 1/2) / across)
    // and in [(height - 1/2) / down, (height + 1/2) / down): the two must meet.
    return (2 * width - 1) * down < (2 * height + 1) * across &&
           (2 * height - 1) * across < (2 * width + 1) * down;
}

}  // namespace

Size frameForSurface(int width, int height) {
    const auto w = double(width), h = double(height);
    // Compared as products: exact for every surface size.
    const bool wider = w * 9 > h * 16 && !roundsToShape(width, height, 16, 9);
    const bool taller = w * 3 < h * 4 && !roundsToShape(width, height, 4, 3);
    if (wider) return {float(std::lround(h * 16 / 9)), float(height)};
    if (taller) return {float(width), float(std::lround(w * 3 / 4))};
    return {float(width), float(height)};
}

Presentation Presentation::of(Size frame, int surfaceWidth, int surfaceHeight) {
    Presentation p;
    p.frame = frame;
    const int fw = std::max(1, int(std::lround(frame.width)));
    const int fh = std::max(1, int(std::lround(frame.height)));
    if (surfaceWidth < 1 || surfaceHeight < 1) {
        p.surfaceWidth = p.width = fw;
        p.surfaceHeight = p.height = fh;
        return p;
    }
    p.surfaceWidth = surfaceWidth;
    p.surfaceHeight = surfaceHeight;
    if (fw == surfaceWidth && fh == surfaceHeight) {
        p.width = fw;
        p.height = fh;
        return p;
    }
    // One scale for both axes: the frame keeps its shape.
    const double scale = std::min(double(surfaceWidth) / fw, double(surfaceHeight) / fh);
    p.width = std::clamp(int(std::lround(fw * scale)), 1, surfaceWidth);
    p.height = std::clamp(int(std::lround(fh * scale)), 1, surfaceHeight);
    p.left = (surfaceWidth - p.width) / 2;
    p.top = (surfaceHeight - p.height) / 2;
    return p;
}

// The factors are frame/place, exactly 1 when the frame is drawn pixel for
// pixel, so such a surface hands touches on unchanged to the last bit.
Vec2 Presentation::toFrame(Vec2 view) const {
    return {(view.x - float(left)) * (frame.width / float(width)),
            (view.y - float(top)) * (frame.height / float(height))};
}

Vec2 Presentation::toSurface(Vec2 inFrame) const {
    return {inFrame.x * (float(width) / frame.width) + float(left),
            inFrame.y * (float(height) / frame.height) + float(top)};
}

bool Presentation::inFrame(Vec2 view) const {
    // Half-open on every side: the first pixel past the frame is the bar's.
    return view.x >= float(left) && view.x < float(left + width) && view.y >= float(top) &&
           view.y < float(top + height);
}

}  // namespace engine
