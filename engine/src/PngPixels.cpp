/*
 * Turns the filtered rows of a PNG into RGBA8. passesOf works out where the pixels of each pass go
 * and how long its rows are; toRgba walks those passes over one continuous buffer, undoes each
 * row's filter in place and hands the row to an Expander, which writes the pixels. The passes must
 * come in stream order with the sizes passesOf gives, because the row pointer advances by those
 * sizes alone. Filters are undone before expansion, since they work on the file's own bytes.
 */
#include "PngPixels.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine::png {
namespace {

// The same choice as the PNG rule (left, then up, then up-left on ties),
// written so that the compiler picks with conditional moves, not branches.
inline int paeth(int a, int b, int c) {
    // With p = a + b - c these are the distances |p - a|, |p - b| and |p - c|. For a = 10, b = 20,
    // c = 12 they are 8, 2 and 6, so b is the answer.
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    // Both comparisons are strict: on a tie the left wins over up, and either wins over up-left,
    // as the format demands.
    const int ab = pb < pa ? b : a;
    return pc < std::min(pa, pb) ? c : ab;
}

// Undoes one row's filter in place; up is the row above (zeros for the first).
bool unfilterRow(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* up,
                 std::size_t rowBytes, std::size_t bpp) {
    // The first pixel has no left neighbour, so its bytes are handled apart and the missing bytes
    // count as zero.
    const std::size_t first = std::min(bpp, rowBytes);
    switch (filter) {
        case 0:
            return true;
        case 1:
            // The bytes before bpp are already right, as zero would be added to them. Going left
            // to right matters: row[i - bpp] must be unfiltered by now.
            for (std::size_t i = bpp; i < rowBytes; ++i)
                row[i] = std::uint8_t(row[i] + row[i - bpp]);
            return true;
        case 2:
            for (std::size_t i = 0; i < rowBytes; ++i) row[i] = std::uint8_t(row[i] + up[i]);
            return true;
        case 3:
            for (std::size_t i = 0; i < first; ++i) row[i] = std::uint8_t(row[i] + (up[i] >> 1));
            // The sum is made in int and keeps its ninth bit: 200 and 100 average to 150.
            for (std::size_t i = bpp; i < rowBytes; ++i)
                row[i] = std::uint8_t(row[i] + ((row[i - bpp] + up[i]) >> 1));
            return true;
        case 4:
            // With left and up-left both zero, paeth gives the byte above, so it is added
            // directly.
            for (std::size_t i = 0; i < first; ++i) row[i] = std::uint8_t(row[i] + up[i]);
            for (std::size_t i = bpp; i < rowBytes; ++i)
                row[i] = std::uint8_t(row[i] + paeth(row[i - bpp], up[i], up[i - bpp]));
            return true;
        default:
            return false;
    }
}

// How a row's samples become RGBA, made once a picture.
struct Expander {
    // A reference: the layout must outlive the expander.
    const Layout& l;
    std::uint8_t lut[256][4] = {};  // palette (with its alpha), or grey levels at low depths

    explicit Expander(const Layout& layout) : l(layout) {
        if (l.colourType == 3) {
            for (int i = 0; i < 256; ++i)
                lut[i][3] = 255;  // an index past the palette is opaque black
            for (int i = 0; i < l.paletteEntries; ++i) std::memcpy(lut[i], l.palette + i * 3, 3);
            for (int i = 0; i < l.paletteAlphaCount; ++i) lut[i][3] = l.paletteAlpha[i];
        } else if (l.colourType == 0 && l.depth < 8) {
            // The scale spreads the levels over 0 to 255: depth 2 has 4 levels and a scale of 85,
            // giving 0, 85, 170 and 255.
            const int levels = 1 << l.depth, scale = 255 / (levels - 1);
            const int keyed = l.key[0] & (levels - 1);  // the key is read at the picture's depth
            for (int v = 0; v < levels; ++v) {
                lut[v][0] = lut[v][1] = lut[v][2] = std::uint8_t(v * scale);
                lut[v][3] = l.hasKey && v == keyed ? 0 : 255;
            }
        }
    }

    // Writes width pixels to out, 4 bytes apart by step (4 for a whole row).
    void row(const std::uint8_t* in, std::uint32_t width, std::uint8_t* out,
             std::size_t step) const {
        const bool key = l.hasKey;
        if (l.depth < 8) {  // palette or grey, packed
            const int perByte = 8 / l.depth, mask = (1 << l.depth) - 1;
            for (std::uint32_t x = 0; x < width; ++x, out += step) {
                // The leftmost pixel sits in the highest bits. At depth 2, x = 5 is in byte 1 with
                // a shift of 8 - 2 * 2 = 4.
                const int shift = 8 - l.depth * (1 + int(x % perByte));
                std::memcpy(out, lut[(in[x / perByte] >> shift) & mask], 4);
            }
            return;
        }
        if (l.depth == 8) {
            switch (l.colourType) {
                case 3:
                    for (std::uint32_t x = 0; x < width; ++x, out += step)
                        std::memcpy(out, lut[in[x]], 4);
                    return;
                case 6:
                    // Adjacent RGBA pixels already have the output's layout; an interlaced pass
                    // with wider steps has to place them one by one.
                    if (step == 4) {
                        std::memcpy(out, in, std::size_t(width) * 4);
                        return;
                    }
                    for (std::uint32_t x = 0; x < width; ++x, out += step)
                        std::memcpy(out, in + x * 4, 4);
                    return;
                case 2: {
                    // The key's fields are 16 bits wide, but at this depth only the low byte can
                    // match a sample.
                    const int r = l.key[0] & 0xff, g = l.key[1] & 0xff, b = l.key[2] & 0xff;
                    for (std::uint32_t x = 0; x < width; ++x, out += step, in += 3) {
                        out[0] = in[0], out[1] = in[1], out[2] = in[2];
                        out[3] = key && in[0] == r && in[1] == g && in[2] == b ? 0 : 255;
                    }
                    return;
                }
                case 0: {
                    const int grey = l.key[0] & 0xff;
                    for (std::uint32_t x = 0; x < width; ++x, out += step)
                        out[0] = out[1] = out[2] = in[x], out[3] = key && in[x] == grey ? 0 : 255;
                    return;
                }
                case 4:
                    for (std::uint32_t x = 0; x < width; ++x, out += step, in += 2)
                        out[0] = out[1] = out[2] = in[0], out[3] = in[1];
                    return;
            }
            return;
        }
        // 16 bits: the key is matched on the whole sample, the high byte kept.
        auto sample = [](const std::uint8_t* p) { return std::uint16_t(p[0] << 8 | p[1]); };
        for (std::uint32_t x = 0; x < width; ++x, out += step) {
            switch (l.colourType) {
                case 0:
                    // Samples 0x1234 and 0x1235 both come out as 0x12, yet only the one equal to
                    // the key becomes transparent.
                    out[0] = out[1] = out[2] = in[0];
                    out[3] = key && sample(in) == l.key[0] ? 0 : 255;
                    in += 2;
                    break;
                case 2:
                    out[0] = in[0], out[1] = in[2], out[2] = in[4];
                    out[3] = key && sample(in) == l.key[0] && sample(in + 2) == l.key[1] &&
                                     sample(in + 4) == l.key[2]
                                 ? 0
                                 : 255;
                    in += 6;
                    break;
                case 4:
                    out[0] = out[1] = out[2] = in[0], out[3] = in[2];
                    in += 4;
                    break;
                case 6:
                    out[0] = in[0], out[1] = in[2], out[2] = in[4], out[3] = in[6];
                    in += 8;
                    break;
            }
        }
    }
};

}  // namespace

std::vector<Pass> passesOf(const Layout& l) {
    const int bits = channelsOf(l.colourType) * l.depth;
    auto pass = [&](std::uint32_t x0, std::uint32_t y0, std::uint32_t dx, std::uint32_t dy) {
        // Rounds up, so a partly covered tile still counts: width 10 with x0 = 4 and dx = 8 gives
        // 13 / 8 = 1 pixel. The test before it keeps the unsigned subtraction from wrapping when
        // the picture ends before x0.
        const std::uint32_t w = l.width > x0 ? (l.width - x0 + dx - 1) / dx : 0;
        const std::uint32_t h = l.height > y0 ? (l.height - y0 + dy - 1) / dy : 0;
        return Pass{x0, y0, dx, dy, w, h, (std::size_t(w) * bits + 7) / 8};
    };
    if (!l.interlaced) return {pass(0, 0, 1, 1)};
    // Adam7: seven passes over 8 x 8 tiles.
    static const std::uint32_t adam7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8},
                                              {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2},
                                              {0, 1, 1, 2}};
    // A pass without pixels has no rows in the stream, not even filter bytes, so keeping it would
    // shift all that follows. A 1 x 1 picture keeps only the first pass.
    std::vector<Pass> passes;
    for (const auto& a : adam7)
        if (const Pass p = pass(a[0], a[1], a[2], a[3]); p.width > 0 && p.rows > 0)
            passes.push_back(p);
    return passes;
}

// On false, rows is already partly unfiltered and rgba partly written, so neither can be used.
bool toRgba(const Layout& l, const std::vector<Pass>& passes, std::uint8_t* rows,
            std::uint8_t* rgba) {
    // Filters look back whole bytes, at least one: 1-bit grey gives 1, 16-bit RGB gives 6.
    const std::size_t bpp =
        std::max<std::size_t>(1, std::size_t(channelsOf(l.colourType)) * l.depth / 8);
    const Expander expand(l);
    std::size_t widest = 0;
    for (const Pass& p : passes) widest = std::max(widest, p.rowBytes);
    // As long as the longest row, so that it can stand above the first row of each pass.
    const std::vector<std::uint8_t> zeros(widest);
    for (const Pass& p : passes) {
        // Each pass is filtered as a picture of its own, so its first row must not see the last
        // row of the pass before.
        const std::uint8_t* up = zeros.data();
        for (std::uint32_t y = 0; y < p.rows; ++y, rows += p.rowBytes + 1) {
            std::uint8_t* row = rows + 1;
            if (!unfilterRow(rows[0], row, up, p.rowBytes, bpp)) return false;
            up = row;
            // For the pass with x0 = 4, dx = 8 and dy = 8 in a picture 10 wide, row 1 starts at
            // pixel 8 * 10 + 4 = 84, byte 336.
            std::uint8_t* out = rgba + ((std::size_t(p.y0) + y * p.dy) * l.width + p.x0) * 4;
            expand.row(row, p.width, out, std::size_t(p.dx) * 4);
        }
    }
    return true;
}

}  // namespace engine::png
