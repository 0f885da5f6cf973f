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

int SkylinePacker::fitAt(std::size_t i, int w, int h) const {
    const int x = skyline_[i].x;
    if (x + w > width_) return -1;
    int y = 0;
    int left = w;
    for (std::size_t j = i; left > 0; ++j) {
        if (j >= skyline_.size()) return -1;
        y = std::max(y, skyline_[j].y);
        if (y + h > height_) return -1;
        left -= skyline_[j].width;
    }
    return y;
}

bool SkylinePacker::insert(int w, int h, int& outX, int& outY) {
    if (w <= 0 || h <= 0 || w > width_ || h > height_) return false;
    int bestY = std::numeric_limits<int>::max(), bestWidth = std::numeric_limits<int>::max();
    std::size_t best = skyline_.size();
    for (std::size_t i = 0; i < skyline_.size(); ++i) {
        const int y = fitAt(i, w, h);
        if (y < 0) continue;
        // Lowest top first, then the narrowest segment, which leaves the widest gaps whole.
        if (y + h < bestY || (y + h == bestY && skyline_[i].width < bestWidth)) {
            bestY = y + h;
            bestWidth = skyline_[i].width;
            best = i;
        }
    }
    if (best == skyline_.size()) return false;
    outX = skyline_[best].x;
    outY = bestY - h;

    // The new segment covers [x, x + w) at the rectangle's top; shorten what lies under it.
    const Segment added{outX, bestY, w};
    skyline_.insert(skyline_.begin() + long(best), added);
    for (std::size_t i = best + 1; i < skyline_.size();) {
        Segment& s = skyline_[i];
        const int end = added.x + added.width;
        if (s.x >= end) break;
        const int cut = end - s.x;
        if (cut >= s.width) {
            skyline_.erase(skyline_.begin() + long(i));
            continue;
        }
        s.x += cut;
        s.width -= cut;
        break;
    }
    // Neighbours at the same height become one segment.
    for (std::size_t i = 0; i + 1 < skyline_.size();) {
        if (skyline_[i].y == skyline_[i + 1].y) {
            skyline_[i].width += skyline_[i + 1].width;
            skyline_.erase(skyline_.begin() + long(i) + 1);
        } else {
            ++i;
        }
    }
    used_ += std::int64_t(w) * h;
    return true;
}

}  // namespace engine
