/*
 * Gathers quads into groups that can be drawn together, sharing a texture and a blending mode, and
 * works out which quads need no drawing. A quad may join an earlier group if that does not change
 * what lies over what, so each keeps a number for the order it was added in. Large opaque quads
 * are remembered as occluders, which cullHidden and coversDrawable compare with the pixel grid.
 * The groups are read after culling, and clear then empties them but keeps their storage for the
 * next round.
 */
#include "SpriteBatch.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// GL ES 2 promises only 4 bits of sub-pixel precision: a vertex may move by up
// to 1/16 pixel on its way to the rasteriser. Coverage is judged with twice that.
constexpr float kEdgeMargin = 0.125f;

struct PixelRange {
    int first = 0, last = -1;  // inclusive; empty when last < first
};

// Pixels whose centres lie inside [lo, hi] (in pixels) shrunk by the margin: surely drawn.
PixelRange surelyDrawn(float lo, float hi) {
    // Shrinking the covering side and growing the covered side makes errors fall towards drawing
    // too much. A left edge at 10.5 runs through the centre of pixel 10: here the range starts at
    // 11, in maybeDrawn at 10.
    return {int(std::ceil(lo + kEdgeMargin - 0.5f)), int(std::floor(hi - kEdgeMargin - 0.5f))};
}

// Pixels whose centres lie inside [lo, hi] grown by the margin, within [0, size): maybe drawn.
PixelRange maybeDrawn(float lo, float hi, int size) {
    return {std::max(0, int(std::ceil(lo - kEdgeMargin - 0.5f))),
            std::min(size - 1, int(std::floor(hi + kEdgeMargin - 0.5f)))};
}

// An empty inner range counts as inside: a quad that reaches no pixel centre has nothing to show.
bool inside(PixelRange inner, PixelRange outer) {
    return inner.last < inner.first || (inner.first >= outer.first && inner.last <= outer.last);
}

bool overlaps(float minX, float minY, float maxX, float maxY, const QuadGroup& g) {
    // Touching edges do not count.
    return minX < g.maxX && g.minX < maxX && minY < g.maxY && g.minY < maxY;
}

}  // namespace

void SpriteBatch::clear() {
    // Only the first used_ groups are live; those beyond are kept empty for reuse.
    for (std::size_t i = 0; i < used_; ++i) {
        groups_[i].vertices.clear();
        groups_[i].order.clear();
    }
    used_ = 0;
    quads_ = 0;
    added_ = 0;
    occluderCount_ = 0;
}

void SpriteBatch::add(unsigned texture, const Vertex (&c)[4], bool opaque) {
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vertex& v : c) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    // Walk back over the groups drawn later than a candidate: the quad may
    // only move before them if it overlaps none. A candidate shares the page
    // and takes the quad's blending: a blended group takes any quad, an opaque
    // one only opaque quads.
    std::size_t target = used_;
    // Looks back over at most kLookBack groups, which bounds the cost of each add; stopping early
    // costs a draw call at worst.
    const std::size_t stop = used_ > kLookBack ? used_ - kLookBack : 0;
    for (std::size_t i = used_; i-- > stop;) {
        const QuadGroup& g = groups_[i];
        // Tested before the overlap, because joining a group puts the quad after that group's own
        // quads, so overlapping them does no harm.
        if (g.texture == texture && (opaque || !g.opaque)) {
            target = i;
            break;
        }
        // Moving past this group would put the quad underneath something it should cover.
        if (overlaps(minX, minY, maxX, maxY, g)) break;
    }
    if (target == used_) {
        if (used_ == groups_.size()) groups_.emplace_back();
        QuadGroup& g = groups_[used_++];
        g.texture = texture;
        g.opaque = opaque;
        g.minX = minX;
        g.minY = minY;
        g.maxX = maxX;
        g.maxY = maxY;
    }
    QuadGroup& g = groups_[target];
    // One box bounds the whole group, gaps included. It can report an overlap where there is none,
    // which prevents a merge but never spoils the order.
    g.minX = std::min(g.minX, minX);
    g.minY = std::min(g.minY, minY);
    g.maxX = std::max(g.maxX, maxX);
    g.maxY = std::max(g.maxY, maxY);
    g.vertices.insert(g.vertices.end(), c, c + 4);
    g.order.push_back(added_);
    // Noted even when the quad joins a blended group: with full alpha, blending replaces the pixel
    // just the same.
    if (opaque) noteOccluder(c, added_);
    ++added_;
    ++quads_;
}

void SpriteBatch::noteOccluder(const Vertex (&c)[4], std::uint32_t order) {
    // Only a quad with its edges along the axes is an occluder (unrotated, or a quarter turn).
    const bool upright =
        c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x;
    const bool turned =
        c[0].x == c[1].x && c[2].x == c[3].x && c[0].y == c[3].y && c[1].y == c[2].y;
    if (!upright && !turned) return;
    Occluder o{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
               std::max(c[0].y, c[2].y), order};
    if (o.area() <= 0) return;
    if (occluderCount_ < kMostOccluders) {
        occluders_[occluderCount_++] = o;
        return;
    }
    // With the table full, the smallest occluder gives way to a larger one. Forgetting one merely
    // lets hidden quads be drawn.
    auto smallest =
        std::min_element(occluders_.begin(), occluders_.end(),
                         [](const Occluder& a, const Occluder& b) { return a.area() < b.area(); });
    if (smallest->area() < o.area()) *smallest = o;
}

// Removes quads that a single later occluder covers, closing the gaps in place and keeping the
// drawing order. Two occluders side by side do not count as one cover.
std::size_t SpriteBatch::cullHidden(const PixelGrid& grid) {
    if (occluderCount_ == 0 || grid.width <= 0 || grid.height <= 0) return 0;
    struct Cover {
        PixelRange cols, rows;
        std::uint32_t order;
    };
    std::array<Cover, kMostOccluders> covers{};
    for (std::size_t k = 0; k < occluderCount_; ++k) {
        const Occluder& o = occluders_[k];
        covers[k] = {surelyDrawn(o.minX * grid.scaleX, o.maxX * grid.scaleX),
                     surelyDrawn(o.minY * grid.scaleY, o.maxY * grid.scaleY), o.order};
    }
    std::size_t dropped = 0, keptGroups = 0;
    for (std::size_t gi = 0; gi < used_; ++gi) {
        QuadGroup& g = groups_[gi];
        std::size_t kept = 0;
        for (std::size_t q = 0; q < g.order.size(); ++q) {
            const Vertex* v = &g.vertices[q * 4];
            float minX = v[0].x, maxX = v[0].x, minY = v[0].y, maxY = v[0].y;
            for (int k = 1; k < 4; ++k) {
                minX = std::min(minX, v[k].x);
                maxX = std::max(maxX, v[k].x);
                minY = std::min(minY, v[k].y);
                maxY = std::max(maxY, v[k].y);
            }
            const PixelRange cols = maybeDrawn(minX * grid.scaleX, maxX * grid.scaleX, grid.width);
            const PixelRange rows = maybeDrawn(minY * grid.scaleY, maxY * grid.scaleY, grid.height);
            bool hidden = false;
            for (std::size_t k = 0; k < occluderCount_ && !hidden; ++k)
                hidden = covers[k].order > g.order[q] && inside(cols, covers[k].cols) &&
                         inside(rows, covers[k].rows);
            if (hidden) {
                ++dropped;
                continue;
            }
            // kept never exceeds q, so quads move towards the front and none is overwritten before
            // it is read.
            if (kept != q) {
                std::copy(v, v + 4, g.vertices.begin() + long(kept * 4));
                g.order[kept] = g.order[q];
            }
            ++kept;
        }
        g.vertices.resize(kept * 4);
        g.order.resize(kept);
        if (kept == 0) {
            g.vertices.clear();
            continue;
        }
        // Swapping moves the emptied group behind the live ones, where its storage can be reused,
        // and the remaining groups stay in sequence.
        if (keptGroups != gi) std::swap(groups_[keptGroups], g);
        ++keptGroups;
    }
    used_ = keptGroups;
    quads_ -= dropped;
    return dropped;
}

// True when one occluder alone surely reaches all pixels, such as columns 0 to 99 of a grid 100
// wide. It need not be drawn first: whatever is under it, even uncleared contents, gets
// overwritten.
bool SpriteBatch::coversDrawable(const PixelGrid& grid) const {
    for (std::size_t k = 0; k < occluderCount_; ++k) {
        const Occluder& o = occluders_[k];
        const PixelRange cols = surelyDrawn(o.minX * grid.scaleX, o.maxX * grid.scaleX);
        const PixelRange rows = surelyDrawn(o.minY * grid.scaleY, o.maxY * grid.scaleY);
        if (cols.first <= 0 && cols.last >= grid.width - 1 && rows.first <= 0 &&
            rows.last >= grid.height - 1)
            return true;
    }
    return false;
}

// Area in pixels of a quad's visible part, for the statistics. A 10 x 10 pixel quad with half its
// width off the drawable gives 50.
double coveredPixels(const Vertex* corners, const PixelGrid& grid) {
    // Sutherland-Hodgman against the drawable's four edges, then the shoelace formula.
    std::array<Vec2, 8> a{}, b{};
    std::size_t n = 4;
    for (int k = 0; k < 4; ++k)
        a[std::size_t(k)] = {corners[k].x * grid.scaleX, corners[k].y * grid.scaleY};
    const float W = float(grid.width), H = float(grid.height);
    auto clip = [&](auto inside, auto cross) {
        std::size_t m = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const Vec2 p = a[i], q = a[(i + 1) % n];
            const bool pin = inside(p), qin = inside(q);
            if (pin && m < b.size()) b[m++] = p;
            // cross is called just when the two ends lie on different sides of the edge, so its
            // divisor is not zero.
            if (pin != qin && m < b.size()) b[m++] = cross(p, q);
        }
        n = m;
        a = b;
    };
    auto atX = [](float x) {
        return [x](Vec2 p, Vec2 q) { return Vec2{x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)}; };
    };
    auto atY = [](float y) {
        return [y](Vec2 p, Vec2 q) { return Vec2{p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y}; };
    };
    clip([](Vec2 p) { return p.x >= 0; }, atX(0));
    clip([W](Vec2 p) { return p.x <= W; }, atX(W));
    clip([](Vec2 p) { return p.y >= 0; }, atY(0));
    clip([H](Vec2 p) { return p.y <= H; }, atY(H));
    double twice = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 p = a[i], q = a[(i + 1) % n];
        twice += double(p.x) * q.y - double(q.x) * p.y;
    }
    // The sum is negative for corners running clockwise, as in a mirrored picture, hence the
    // absolute value.
    return std::abs(twice) / 2;
}

}  // namespace engine
