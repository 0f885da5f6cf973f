/*
 * Finds the axis-aligned box around a transformed rectangle by mapping its four corners and taking
 * their extremes, so a mirroring or skewing transform still yields a width and height of zero or
 * more.
 */
#include "engine/Geometry.h"

#include <algorithm>

namespace engine {

Rect transformRect(const Affine& t, const Rect& r) {
    const Vec2 corners[4] = {
        t.apply({r.minX(), r.minY()}),
        t.apply({r.maxX(), r.minY()}),
        t.apply({r.minX(), r.maxY()}),
        t.apply({r.maxX(), r.maxY()}),
    };
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

}  // namespace engine
