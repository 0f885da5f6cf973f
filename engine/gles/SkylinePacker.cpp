/*
 * Packs rectangles on a page by remembering just the upper outline of what is placed: a list of
 * level segments, sorted by x, that together span the page's width. A new rectangle rests on the
 * highest segment under it, and the outline is then raised to its top; gaps left below are lost
 * until reset. Both insert methods find a position, call raise and add to the used area, in that
 * order, and change nothing when they fail.
 */
#include "SkylinePacker.h"

#include <algorithm>
#include <limits>

namespace engine {

SkylinePacker::SkylinePacker(int width, int height) : width_(width), height_(height) { reset(); }

void SkylinePacker::reset() {
    skyline_.assign(1, Segment{0, 0, width_});
    used_ = 0;
}

double SkylinePacker::occupancy() const {
    return width_ > 0 && height_ > 0 ? double(used_) / (double(width_) * double(height_)) : 0;
}

// Spans that merely touch at an end do not count, so a rectangle can stand right beside a taller
// one.
int SkylinePacker::heightOver(int x, int w) const {
    int y = 0;
    for (const Segment& s : skyline_)
        if (s.x < x + w && s.x + s.width > x) y = std::max(y, s.y);
    return y;
}

// Rebuilds the outline: what sticks out left and right of the span keeps its height, the rest is
// replaced. On a flat page 100 wide, raise(20, 30, 10) gives 0 to 20 at 0, 20 to 50 at 10 and 50
// to 100 at 0.
void SkylinePacker::raise(int x, int w, int top) {
    std::vector<Segment> out;
    for (const Segment& s : skyline_) {
        if (s.x < x) out.push_back({s.x, s.y, std::min(s.width, x - s.x)});
        if (s.x + s.width > x + w) {
            const int from = std::max(s.x, x + w);
            out.push_back({from, s.y, s.x + s.width - from});
        }
    }
    out.push_back({x, top, w});
    std::sort(out.begin(), out.end(), [](const Segment& a, const Segment& b) { return a.x < b.x; });
    skyline_.clear();
    for (const Segment& s : out) {
        // Neighbours of equal height are merged; otherwise a level stretch would be offered as
        // several narrow segments.
        if (!skyline_.empty() && skyline_.back().y == s.y)
            skyline_.back().width += s.width;
        else
            skyline_.push_back(s);
    }
}

bool SkylinePacker::insertAtRight(int w, int h, int& outX, int& outY) {
    if (w <= 0 || h <= 0 || w > width_ || h > height_) return false;
    const int x = width_ - w;
    const int y = heightOver(x, w);
    if (y + h > height_) return false;
    raise(x, w, y + h);
    outX = x;
    outY = y;
    used_ += std::int64_t(w) * h;
    return true;
}

// y must be at least the outline's height over the span, as heightOver gives it, or parts would
// count as negative.
int SkylinePacker::wasteUnder(int x, int w, int y) const {
    int waste = 0;
    for (const Segment& s : skyline_) {
        const int from = std::max(s.x, x), to = std::min(s.x + s.width, x + w);
        if (from < to) waste += (y - s.y) * (to - from);
    }
    return waste;
}

bool SkylinePacker::insert(int w, int h, int& outX, int& outY) {
    if (w <= 0 || h <= 0 || w > width_ || h > height_) return false;
    // Each segment offers its left end and, flush with its right end, a
    // second place. Lowest top first; then the least room left unusable under
    // the rectangle, which keeps large gaps whole (a large picture goes flush
    // against a neighbour or the page's edge, not into the middle of a row);
    // then the narrowest segment.
    int bestTop = std::numeric_limits<int>::max(), bestWaste = bestTop, bestWidth = bestTop;
    int bestX = -1;
    for (std::size_t i = 0; i < skyline_.size(); ++i) {
        const Segment& seg = skyline_[i];
        // For a segment narrower than w the second place starts left of it, perhaps off the page,
        // hence the range test.
        for (const int x : {seg.x, seg.x + seg.width - w}) {
            if (x < 0 || x + w > width_) continue;
            const int y = heightOver(x, w);
            if (y + h > height_) continue;
            const int waste = wasteUnder(x, w, y);
            if (y + h < bestTop || (y + h == bestTop && (waste < bestWaste || (waste == bestWaste && seg.width < bestWidth)))) {
                bestTop = y + h;
                bestWaste = waste;
                bestWidth = seg.width;
                bestX = x;
            }
        }
    }
    // bestX still at -1 means no place was high enough for h.
    if (bestX < 0) return false;
    outX = bestX;
    outY = bestTop - h;
    raise(bestX, w, bestTop);
    used_ += std::int64_t(w) * h;
    return true;
}

}  // namespace engine
