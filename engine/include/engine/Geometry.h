// Small value types of the 2D engine: points, sizes, rectangles, colours and
// the affine transform of a node.
#pragma once

#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Size {
    float width = 0;
    float height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    Vec2 origin;  // bottom-left corner
    Size size;

    float minX() const { return origin.x; }
    float maxX() const { return origin.x + size.width; }
    float minY() const { return origin.y; }
    float maxY() const { return origin.y + size.height; }
    // Edges count as inside, so a zero-sized rectangle still holds its own corner.
    bool containsPoint(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
};

struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    friend bool operator==(const Color3B&, const Color3B&) = default;
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this after inner: (this * inner)(p) = this(inner(p))
    Affine operator*(const Affine& in) const {
        return {a * in.a + c * in.b,         b * in.a + d * in.b,         a * in.c + c * in.d,
                b * in.c + d * in.d,         a * in.tx + c * in.ty + tx, b * in.tx + d * in.ty + ty};
    }
};

// The axis-aligned box around a transformed rectangle.
Rect transformRect(const Affine& t, const Rect& r);

}  // namespace engine
