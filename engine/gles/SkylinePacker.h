// Finds room for rectangles on one atlas page: a skyline, bottom-left first.
// Pure arithmetic, no GL, so it is tested on its own.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class SkylinePacker {
public:
    SkylinePacker(int width, int height);

    // Places a w x h rectangle; false (and nothing changed) when it does not fit.
    bool insert(int w, int h, int& x, int& y);
    void reset();

    int width() const { return width_; }
    int height() const { return height_; }
    // Share of the page's area handed out, 0 to 1.
    double occupancy() const;

private:
    struct Segment {
        int x, y, width;
    };
    // The lowest y at which a rectangle w wide can stand from segment i, or -1.
    int fitAt(std::size_t i, int w, int h) const;

    int width_, height_;
    std::vector<Segment> skyline_;
    std::int64_t used_ = 0;
};

}  // namespace engine
