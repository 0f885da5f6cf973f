// The frame's quads, grouped into as few draw calls as the picture allows.
// A quad joins an earlier group with the same texture when it overlaps none of
// the groups drawn after that one, so the painter's order on screen is kept
// while sprites of one atlas page go out together.
//
// A group is drawn with blending off when all its quads are opaque (an opaque
// picture at full opacity: what it writes does not depend on what is under
// it). An opaque quad may still join a blended group of its page: blending an
// opaque pixel gives that pixel, so only the saving is lost, not a draw call.
// A quad whose pixels all lie under an opaque quad added later is dropped
// before drawing (see cullHidden). Pure CPU, no GL.
#pragma once

#include <array>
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
    unsigned texture = 0;                          // the GL texture (atlas page) the quads sample
    bool opaque = false;                           // every quad opaque: drawn with blending off
    float minX = 0, minY = 0, maxX = 0, maxY = 0;  // the union of the quads' boxes
    std::vector<Vertex> vertices;                  // four per quad
    std::vector<std::uint32_t> order;              // each quad's place in the order of add()
    std::size_t quads() const { return vertices.size() / 4; }
};

// Window points to drawable pixels, and the drawable's size.
struct PixelGrid {
    float scaleX = 1, scaleY = 1;
    int width = 0, height = 0;
};

class SpriteBatch {
public:
    // How many groups back a quad may travel; bounds the cost per quad.
    static constexpr std::size_t kLookBack = 8;
    // How many opaque quads are kept as occluders (the largest); bounds the cost of culling.
    static constexpr std::size_t kMostOccluders = 4;

    void clear();
    // Corners in the order bottom-left, bottom-right, top-right, top-left. Opaque: the
    // quad writes only full-alpha pixels whatever lies under it.
    void add(unsigned texture, const Vertex (&corners)[4], bool opaque = false);

    // Drops every quad whose pixels all lie under one opaque, axis-aligned quad
    // added after it; returns how many. Edges are judged with a margin so that
    // no pixel a GPU may draw is lost to rounding.
    std::size_t cullHidden(const PixelGrid& grid);
    // Whether an opaque quad covers every pixel of the drawable (then nothing
    // needs clearing under it). Valid until the next add or cullHidden.
    bool coversDrawable(const PixelGrid& grid) const;

    // The groups in drawing order (only the first groupCount() are in use).
    const std::vector<QuadGroup>& groups() const { return groups_; }
    std::size_t groupCount() const { return used_; }
    std::size_t quadCount() const { return quads_; }

private:
    struct Occluder {
        float minX = 0, minY = 0, maxX = 0, maxY = 0;  // window points
        std::uint32_t order = 0;
        float area() const { return (maxX - minX) * (maxY - minY); }
    };
    void noteOccluder(const Vertex (&corners)[4], std::uint32_t order);

    std::vector<QuadGroup> groups_;  // kept between frames so their storage is reused
    std::size_t used_ = 0;
    std::size_t quads_ = 0;
    std::uint32_t added_ = 0;
    std::array<Occluder, kMostOccluders> occluders_{};
    std::size_t occluderCount_ = 0;
};

// The area in drawable pixels of a quad's corners, clipped to the drawable.
double coveredPixels(const Vertex* corners, const PixelGrid& grid);

}  // namespace engine
