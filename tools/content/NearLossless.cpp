/*
 * Turns straight RGBA pixels into filtered PNG scanlines whose colours may be slightly off,
 * together with the pixels those scanlines decode to. Rows run top to bottom and pixels left to
 * right, because each prediction reads neighbours that are already rounded, exactly as a decoder
 * will see them. This keeps errors from adding up along a row or down the picture.
 */
#include "NearLossless.h"

#include <algorithm>

namespace content {

NearLossless nearLossless(const std::vector<std::uint8_t>& rgba, int width, int height, bool opaque,
                          int step) {
    const png::Header header = png::Header::fullColour(width, height, opaque);
    const int n = header.channels();
    const std::size_t size = header.rowBytes();
    std::vector<std::uint8_t> rounded(size * std::size_t(height));
    NearLossless out;
    out.image.header = header;
    std::vector<std::uint8_t>& scanlines = out.image.scanlines;
    scanlines.resize((size + 1) * std::size_t(height));
    std::vector<std::uint8_t> row(size), residuals(size);
    png::RowCost cost;
    for (int y = 0; y < height; ++y) {
        // The row above is final by now: its winning trial was copied into rounded before this row
        // began.
        const std::uint8_t* above = y > 0 ? &rounded[std::size_t(y - 1) * size] : nullptr;
        std::size_t best = 0;
        for (png::Filter f : png::kPredictors) {
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* want =
                    &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
                for (int k = 0; k < n; ++k) {
                    const std::size_t i = std::size_t(x) * std::size_t(n) + std::size_t(k);
                    const int a = x > 0 ? row[i - std::size_t(n)] : 0, b = above ? above[i] : 0,
                              c = above && x > 0 ? above[i - std::size_t(n)] : 0;
                    const int predicted = png::predict(f, a, b, c);
                    const int d = want[k] - predicted;
                    // Rounds to the nearest multiple of step, halves away from zero. With step 4,
                    // d = 5 gives 4, d = 6 gives 8 and d = -6 gives -8. The step must be at least
                    // 1, since it divides.
                    int q = (d >= 0 ? (d + step / 2) / step : -((-d + step / 2) / step)) * step;
                    // With step 4, a prediction of 249 and a wanted 255 give d = 6 and q = 8,
                    // which would reach 257; the exact 6 is kept instead.
                    if (k == 3 || want[3] == 0 || predicted + q > 255 || predicted + q < 0) q = d;
                    row[i] = std::uint8_t(predicted + q);
                    // A negative residual wraps modulo 256, as PNG filtering expects: -3 is stored
                    // as 253.
                    residuals[i] = std::uint8_t(q);
                }
            }
            const std::size_t bytes = cost(residuals.data(), size);
            // Zero means no predictor has been kept yet. On a tie the earlier predictor stays.
            if (best == 0 || bytes < best) {
                best = bytes;
                std::uint8_t* line = &scanlines[std::size_t(y) * (size + 1)];
                line[0] = std::uint8_t(f);
                std::copy(residuals.begin(), residuals.end(), line + 1);
                std::copy(row.begin(), row.end(),
                          rounded.begin() + std::ptrdiff_t(std::size_t(y) * size));
            }
        }
    }
    // Prefilled with 255 so that an opaque picture, which copies three channels per pixel, ends up
    // with full alpha.
    out.rgba.assign(rgba.size(), 255);
    for (std::size_t i = 0, j = 0; i < rounded.size(); i += std::size_t(n), j += 4)
        std::copy_n(&rounded[i], n, &out.rgba[j]);
    return out;
}

}  // namespace content
