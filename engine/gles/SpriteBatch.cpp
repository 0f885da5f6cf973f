#include "SpriteBatch.h"

#include <algorithm>

namespace engine {

void SpriteBatch::clear() {
    for (std::size_t i = 0; i < used_; ++i) groups_[i].vertices.clear();
    used_ = 0;
    quads_ = 0;
}

void SpriteBatch::add(unsigned texture, const Vertex (&c)[4]) {
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vertex& v : c) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    // Walk back over the groups drawn later than a candidate: the quad may
    // only move before them if it overlaps none (touching edges do not count).
    std::size_t target = used_;
    const std::size_t stop = used_ > kLookBack ? used_ - kLookBack : 0;
    for (std::size_t i = used_; i-- > stop;) {
        const QuadGroup& g = groups_[i];
        if (g.texture == texture) {
            target = i;
            break;
        }
        if (minX < g.maxX && g.minX < maxX && minY < g.maxY && g.minY < maxY) break;
    }
    if (target == used_) {
        if (used_ == groups_.size()) groups_.emplace_back();
        QuadGroup& g = groups_[used_++];
        g.texture = texture;
        g.minX = minX;
        g.minY = minY;
        g.maxX = maxX;
        g.maxY = maxY;
    }
    QuadGroup& g = groups_[target];
    g.minX = std::min(g.minX, minX);
    g.minY = std::min(g.minY, minY);
    g.maxX = std::max(g.maxX, maxX);
    g.maxY = std::max(g.maxY, maxY);
    g.vertices.insert(g.vertices.end(), c, c + 4);
    ++quads_;
}

}  // namespace engine
