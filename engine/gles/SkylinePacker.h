// Finds room for rectangles on one atlas page: a skyline, lowest first, then
// where the least room is lost under the rectangle.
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
    // Places it against the page's right edge, as low as it goes there: for
    // small fixtures of a page, which then leave the whole width on the left to
    // the large pictures that come after.
    bool insertAtRight(int w, int h, int& x, int& y);
    void reset();

    int width() const { return width_; }
    int height() const { return height_; }
    // Share of the page's area handed out, 0 to 1.
    double occupancy() const;

private:
    struct Segment {
        int x, y, width;
    };
    // The skyline's height over [x, x + w), and the span raised to top.
    int heightOver(int x, int w) const;
    // The area between the skyline and height y over [x, x + w).
    int wasteUnder(int x, int w, int y) const;
    void raise(int x, int w, int top);

    int width_, height_;
    std::vector<Segment> skyline_;
    std::int64_t used_ = 0;
};

}  // namespace engine
