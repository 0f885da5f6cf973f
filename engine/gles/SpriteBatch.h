// The frame's quads, grouped into as few draw calls as the picture allows.
// A quad joins an earlier group with the same texture when it overlaps none of
// the groups drawn after that one, so the painter's order on screen is kept
// while sprites of one atlas page go out together. Pure CPU, no GL.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

// One corner: position in window points, atlas coordinates, premultiplied colour.
struct Vertex {
    float x, y;
    float u, v;
    std::uint8_t r, g, b, a;
};
static_assert(sizeof(Vertex) == 20, "the vertex layout is given to GL byte by byte");

struct QuadGroup {
    unsigned texture = 0;  // the GL texture (atlas page) the quads sample
    float minX = 0, minY = 0, maxX = 0, maxY = 0;  // the union of the quads' boxes
    std::vector<Vertex> vertices;                  // four per quad
    std::size_t quads() const { return vertices.size() / 4; }
};

class SpriteBatch {
public:
    // How many groups back a quad may travel; bounds the cost per quad.
    static constexpr std::size_t kLookBack = 8;

    void clear();
    // Corners in the order bottom-left, bottom-right, top-right, top-left.
    void add(unsigned texture, const Vertex (&corners)[4]);

    // The groups in drawing order (only the first groupCount() are in use).
    const std::vector<QuadGroup>& groups() const { return groups_; }
    std::size_t groupCount() const { return used_; }
    std::size_t quadCount() const { return quads_; }

private:
    std::vector<QuadGroup> groups_;  // kept between frames so their storage is reused
    std::size_t used_ = 0;
    std::size_t quads_ = 0;
};

}  // namespace engine
