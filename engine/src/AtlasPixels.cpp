#include "engine/AtlasPixels.h"

#include <cstring>
#include <vector>

namespace engine {
namespace {

std::uint8_t premultiplied(std::uint8_t c, std::uint8_t a) {
    return std::uint8_t((unsigned(c) * unsigned(a) + 127u) / 255u);
}

// Pictures smaller than this are drawn whole: the saving would not pay for the search.
constexpr std::size_t kLeastPixelsForAClearBox = 256 * 256;

// The largest rectangle of fully transparent pixels (histogram and stack, one
// pass over the rows), shrunk by one texel on every side; empty unless it is
// at least a quarter of the picture.
PixelBox largestClearBox(const std::uint8_t* rgba, int w, int h) {
    if (std::size_t(w) * std::size_t(h) < kLeastPixelsForAClearBox) return {};
    std::vector<int> run(std::size_t(w) + 1, 0);  // clear pixels straight up from the current row
    std::vector<int> stack;
    PixelBox best;
    long bestArea = 0;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = rgba + std::size_t(y) * std::size_t(w) * 4;
        for (int x = 0; x < w; ++x)
            run[std::size_t(x)] = row[std::size_t(x) * 4 + 3] == 0 ? run[std::size_t(x)] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= w; ++x) {
            const int height = run[std::size_t(x)];  // run[w] stays 0: empties the stack
            while (!stack.empty() && run[std::size_t(stack.back())] >= height) {
                const int top = run[std::size_t(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const long area = long(top) * long(x - left);
                if (area > bestArea) {
                    bestArea = area;
                    best = {left, y + 1 - top, x, y + 1};
                }
            }
            stack.push_back(x);
        }
    }
    best = {best.x0 + kAtlasBorder, best.y0 + kAtlasBorder, best.x1 - kAtlasBorder,
            best.y1 - kAtlasBorder};
    if (best.empty() || long(best.x1 - best.x0) * long(best.y1 - best.y0) * 4 < long(w) * long(h))
        return {};
    return best;
}

}  // namespace

AtlasPixels atlasPixels(const std::uint8_t* rgba, int w, int h, bool findClear) {
    AtlasPixels out;
    out.width = w;
    out.height = h;
    const int pw = w + 2 * kAtlasBorder, ph = h + 2 * kAtlasBorder;
    const std::size_t rowBytes = std::size_t(pw) * 4;
    out.padded = PageBuffer(rowBytes * std::size_t(ph));
    if (out.padded.empty()) return out;
    // Every byte is written: a row is made once and the border rows copy the first and last.
    std::uint8_t* const padded = out.padded.data();
    bool opaque = true;
    for (int sy = 0; sy < h; ++sy) {
        const std::uint8_t* s = rgba + std::size_t(sy) * std::size_t(w) * 4;
        std::uint8_t* d = padded + std::size_t(sy + kAtlasBorder) * rowBytes + kAtlasBorder * 4;
        for (int sx = 0; sx < w; ++sx, s += 4, d += 4) {
            const std::uint8_t a = s[3];
            if (a == 255) {
                std::memcpy(d, s, 4);  // premultiplied by one: the same bytes
            } else {
                opaque = false;
                d[0] = premultiplied(s[0], a);
                d[1] = premultiplied(s[1], a);
                d[2] = premultiplied(s[2], a);
                d[3] = a;
            }
        }
        std::uint8_t* row = padded + std::size_t(sy + kAtlasBorder) * rowBytes;
        for (int b = 0; b < kAtlasBorder; ++b) {
            std::memcpy(row + std::size_t(b) * 4, row + kAtlasBorder * 4, 4);
            std::memcpy(row + rowBytes - std::size_t(b + 1) * 4,
                        row + rowBytes - (kAtlasBorder + 1) * 4, 4);
        }
    }
    for (int b = 0; b < kAtlasBorder; ++b) {
        std::memcpy(padded + std::size_t(b) * rowBytes, padded + kAtlasBorder * rowBytes, rowBytes);
        std::memcpy(padded + std::size_t(ph - 1 - b) * rowBytes,
                    padded + std::size_t(ph - 1 - kAtlasBorder) * rowBytes, rowBytes);
    }
    out.opaque = opaque && w > 0 && h > 0;
    if (findClear && !out.opaque) out.clear = largestClearBox(rgba, w, h);
    return out;
}

}  // namespace engine
