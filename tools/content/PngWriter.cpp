/*
 * Saves a cairo surface as PNG in the smallest form that stays close enough to it. The pixels are
 * first turned into straight RGBA. Unless full colour is asked for, a 256-colour palette is tried
 * and its error measured; if it is within the limits the palette picture is written, otherwise a
 * near-lossless one. Each picture that went through this choice leaves a report in a list shared
 * behind a mutex, so pictures may be written from several threads. The summary and the table read
 * that list and belong after the last picture.
 */
#include "PngWriter.h"

#include <libimagequant.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "NearLossless.h"
#include "PngEncoder.h"

// libimagequant parallelises with OpenMP, and its sums depend on how many
// threads share them: one thread a picture keeps the bytes the same on every
// machine (the pack is already spread over the cores, a picture a job).
extern "C" void omp_set_num_threads(int);

namespace content {
namespace {

// The form that the later steps work on. The flag opaque holds only if each pixel has alpha 255,
// and it decides whether a full-colour file gets three channels or four.
struct Rgba {
    std::vector<std::uint8_t> px;  // straight alpha, row after row
    int width = 0, height = 0;
    bool opaque = true;
};

// Cairo keeps premultiplied native-endian ARGB; PNG wants straight RGBA. The
// rounding is cairo's own, so a full-colour picture has the bytes cairo
// would have written.
Rgba straightRgba(cairo_surface_t* surface) {
    // Cairo asks for a flush before the pixels of a surface are read directly.
    cairo_surface_flush(surface);
    Rgba out;
    out.width = cairo_image_surface_get_width(surface);
    out.height = cairo_image_surface_get_height(surface);
    // The stride is in bytes and may be larger than width * 4, so rows are found through it and
    // not through the width.
    const int stride = cairo_image_surface_get_stride(surface);
    const std::uint8_t* data = cairo_image_surface_get_data(surface);
    out.px.resize(std::size_t(out.width) * out.height * 4);
    std::uint8_t* o = out.px.data();
    for (int y = 0; y < out.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < out.width; ++x, o += 4) {
            const std::uint32_t p = row[x];
            const unsigned a = p >> 24;
            if (a != 255) out.opaque = false;
            // A clear pixel has no colour to recover, and dividing by its alpha would be a
            // division by zero.
            if (a == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            const unsigned c[3] = {(p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff};
            // Adding a / 2 rounds to nearest. A premultiplied 64 at alpha 128 becomes (64 * 255 +
            // 64) / 128 = 128. A premultiplied channel is no larger than its alpha, which keeps
            // the result within 255.
            for (int k = 0; k < 3; ++k) o[k] = std::uint8_t((c[k] * 255 + a / 2) / a);
            o[3] = std::uint8_t(a);
        }
    }
    return out;
}

// The way back from straight alpha, rounded to nearest: 128 at alpha 128 gives (16384 + 127) / 255
// = 64.
std::uint8_t premultiplied(std::uint8_t c, std::uint8_t a) {
    return std::uint8_t((c * a + 127) / 255);
}

// The four premultiplied channels of a straight-alpha picture, as blending sees them.
std::vector<std::uint8_t> premultipliedOf(const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> out(rgba.size());
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const std::uint8_t a = rgba[i + 3];
        for (int k = 0; k < 3; ++k) out[i + k] = premultiplied(rgba[i + k], a);
        out[i + 3] = a;
    }
    return out;
}

// Mean SSIM of one channel over 8 x 8 windows, step 4, skipping windows with no ink.
double channelSsim(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int w,
                   int h, int channel) {
    // The usual SSIM constants for 8-bit values; they keep the quotient steady when a window is
    // dark or flat. Two flat windows of 100 and 110 score about 22006.5 / 22106.5 = 0.9955.
    constexpr double c1 = (0.01 * 255) * (0.01 * 255), c2 = (0.03 * 255) * (0.03 * 255);
    // A picture smaller than 8 pixels on a side gets a smaller window, so that it is still
    // measured.
    const int win = std::min({8, w, h});
    double sum = 0;
    long windows = 0;
    for (int y0 = 0; y0 + win <= h; y0 += 4)
        for (int x0 = 0; x0 + win <= w; x0 += 4) {
            double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
            bool ink = false;
            for (int y = y0; y < y0 + win; ++y)
                for (int x = x0; x < x0 + win; ++x) {
                    const std::size_t i = (std::size_t(y) * w + x) * 4;
                    // Ink in either picture counts, so a window where one of them gained or lost
                    // ink is still compared.
                    ink |= a[i + 3] != 0 || b[i + 3] != 0;
                    const double va = a[i + channel], vb = b[i + channel];
                    sa += va, sb += vb, saa += va * va, sbb += vb * vb, sab += va * vb;
                }
            // Windows that are clear in both would score a perfect 1 and hide errors elsewhere in
            // the mean.
            if (!ink) continue;
            const double n = double(win) * win;
            const double ma = sa / n, mb = sb / n;
            // Variances and covariance come from the running sums, as the mean of the products
            // less the product of the means, so one pass over the window is enough.
            const double va = saa / n - ma * ma, vb = sbb / n - mb * mb, cov = sab / n - ma * mb;
            sum +=
                ((2 * ma * mb + c1) * (2 * cov + c2)) / ((ma * ma + mb * mb + c1) * (va + vb + c2));
            ++windows;
        }
    // With no ink at all there is nothing to differ, which counts as equal.
    return windows ? sum / double(windows) : 1.0;
}

// Each channel averaged over the 3 x 3 pixels around (the edges use what is there).
std::vector<float> boxBlurred(const std::vector<std::uint8_t>& p, int w, int h) {
    std::vector<float> out(p.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 4; ++k) {
                int sum = 0, n = 0;
                for (int yy = std::max(0, y - 1); yy <= std::min(h - 1, y + 1); ++yy)
                    for (int xx = std::max(0, x - 1); xx <= std::min(w - 1, x + 1); ++xx)
                        sum += p[(std::size_t(yy) * w + xx) * 4 + k], ++n;
                // Divides by the pixels really summed: 9 inside, 6 along an edge and 4 in a corner
                // of a picture at least 2 pixels each way. Borders are therefore not darkened.
                out[(std::size_t(y) * w + x) * 4 + k] = float(sum) / float(n);
            }
    return out;
}

// Compares two straight-alpha pictures of the same size. The figures count channel samples, four
// to a pixel, not whole pixels.
PaletteError measure(const std::vector<std::uint8_t>& original,
                     const std::vector<std::uint8_t>& palette, int w, int h) {
    // Premultiplying first makes a colour error weigh as much as it shows: at alpha 10 even a full
    // swing of a channel differs by only 10.
    const std::vector<std::uint8_t> a = premultipliedOf(original), b = premultipliedOf(palette);
    PaletteError e;
    long histogram[256] = {};
    double total = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int d = std::abs(int(a[i]) - int(b[i]));
        ++histogram[d];
        total += d;
        e.max = std::max(e.max, d);
    }
    e.mean = a.empty() ? 0 : total / double(a.size());
    // The percentile is read from the histogram as the smallest difference that covers 99.9% of
    // the samples. Of 10,000 samples about ten may be larger without moving it, which keeps a few
    // stray pixels from deciding.
    const double rank = 0.999 * double(a.size());
    long seen = 0;
    for (int d = 0; d < 256; ++d)
        if ((seen += histogram[d]) >= rank) {
            e.p999 = d;
            break;
        }
    // Dithering trades a colour for a pattern that averages to it; what the eye
    // sees at a normal distance is the local mean, so that is compared too.
    const std::vector<float> ba = boxBlurred(a, w, h), bb = boxBlurred(b, w, h);
    double blurTotal = 0;
    for (std::size_t i = 0; i < ba.size(); ++i) {
        const double d = std::fabs(double(ba[i]) - double(bb[i]));
        blurTotal += d;
        e.blurMax = std::max(e.blurMax, d);
    }
    e.blurMean = ba.empty() ? 0 : blurTotal / double(ba.size());
    e.ssim = 1.0;
    // The worst of the four channels is kept, so damage to alpha or to one colour is not averaged
    // away.
    for (int k = 0; k < 4; ++k) e.ssim = std::min(e.ssim, channelSsim(a, b, w, h, k));
    return e;
}

// Entry i is bytes 3i to 3i + 2 of colours and, where it reaches that far, byte i of alpha;
// indices has one byte per pixel whatever the bit depth in the file. The rgba member exists for
// measuring and is not written.
struct Palette {
    std::vector<std::uint8_t> colours;  // RGB triples
    std::vector<std::uint8_t> alpha;    // tRNS: entries up to the last one that is not opaque
    std::vector<std::uint8_t> indices;
    std::vector<std::uint8_t> rgba;  // the picture as the palette gives it back
};

// A cut-out's outline stays where it was: a clear pixel stays clear and an
// inked one keeps some ink, whatever entry the remapping chose (dithering
// at the edge of a button can otherwise grow or eat its outline by a pixel).
// False when the palette has no clear entry for a clear pixel.
bool keepOutline(const Rgba& in, const liq_palette& p, std::vector<std::uint8_t>& indices) {
    // The first fully clear entry, or -1 when the palette has none.
    int clear = -1;
    for (unsigned i = 0; i < p.count && clear < 0; ++i)
        if (p.entries[i].a == 0) clear = int(i);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const std::uint8_t* want = &in.px[i * 4];
        const bool entryClear = p.entries[indices[i]].a == 0;
        // The source pixel's alpha decides, not its colour: only a mismatch between clear and
        // inked is corrected, and other indices stay as the remapping chose them.
        if (want[3] == 0 && !entryClear) {
            if (clear < 0) return false;
            indices[i] = std::uint8_t(clear);
        } else if (want[3] != 0 && entryClear) {
            // The nearest entry with ink, by premultiplied distance.
            int best = -1;
            long bestDistance = 0;
            for (unsigned e = 0; e < p.count; ++e) {
                const liq_color& c = p.entries[e];
                if (c.a == 0) continue;
                long d = 0;
                // Both sides are premultiplied with the same truncating division, so an exact
                // match has distance 0. Alpha is the fourth term, so a faint edge pixel prefers a
                // faint entry.
                const int pc[4] = {c.r * c.a / 255, c.g * c.a / 255, c.b * c.a / 255, c.a};
                for (int k = 0; k < 4; ++k) {
                    const int w = k == 3 ? want[3] : want[k] * want[3] / 255;
                    d += long(pc[k] - w) * (pc[k] - w);
                }
                // The strict comparison gives ties to the lowest entry.
                if (best < 0 || d < bestDistance) best = int(e), bestDistance = d;
            }
            // Reached when no entry has ink; the picture then cannot be kept as a palette.
            if (best < 0) return false;
            indices[i] = std::uint8_t(best);
        }
    }
    return true;
}

// 256 colours at libimagequant's default speed, Floyd-Steinberg dithered.
bool quantise(const Rgba& in, Palette& out) {
    // The OpenMP setting belongs to the calling thread, so it is made here on each call and not
    // once at start-up.
    omp_set_num_threads(1);
    liq_attr* attr = liq_attr_create();
    if (!attr) return false;
    liq_set_max_colors(attr, 256);
    liq_set_speed(attr, 3);
    // The library reads the pixels from this buffer without copying them, so the input has to
    // outlive the image. The final 0 selects its default gamma.
    liq_image* image = liq_image_create_rgba(attr, in.px.data(), in.width, in.height, 0);
    liq_result* result = nullptr;
    bool ok = image && liq_image_quantize(image, attr, &result) == LIQ_OK;
    if (ok) {
        // Has to be set before the remapping, which does the dithering.
        liq_set_dithering_level(result, 1.0f);
        out.indices.resize(std::size_t(in.width) * in.height);
        ok = liq_write_remapped_image(result, image, out.indices.data(), out.indices.size()) ==
             LIQ_OK;
    }
    if (ok) {
        // Fetched after the remapping because that step may still refine the colours. The palette
        // belongs to result, so what is needed is copied before result is destroyed.
        const liq_palette* p = liq_get_palette(result);
        int lastClear = -1;
        for (unsigned i = 0; i < p->count; ++i) {
            const liq_color& c = p->entries[i];
            // A clear entry carries no colour, as clear pixels of the full-colour file.
            for (const unsigned char channel : {c.r, c.g, c.b})
                out.colours.push_back(c.a == 0 ? 0 : channel);
            if (p->entries[i].a != 255) lastClear = int(i);
        }
        // PNG takes entries beyond the end of the transparency list as opaque. Alphas 0, 128, 255,
        // 255 need only two bytes, and an opaque palette leaves the list empty, so no such chunk
        // is written.
        for (int i = 0; i <= lastClear; ++i) out.alpha.push_back(p->entries[i].a);
        // Must come before the picture is rebuilt below, so that the error is measured on the
        // corrected indices that go into the file.
        ok = keepOutline(in, *p, out.indices);
        out.rgba.resize(in.px.size());
        for (std::size_t i = 0; i < out.indices.size(); ++i) {
            const liq_color& c = p->entries[out.indices[i]];
            if (c.a == 0) continue;  // stays 0, 0, 0, 0
            out.rgba[i * 4] = c.r, out.rgba[i * 4 + 1] = c.g, out.rgba[i * 4 + 2] = c.b,
                         out.rgba[i * 4 + 3] = c.a;
        }
    }
    // Reached on success and failure alike; each object is released only if it was made, and attr
    // last because the others were made with it.
    if (result) liq_result_destroy(result);
    if (image) liq_image_destroy(image);
    liq_attr_destroy(attr);
    return ok;
}

// An opaque picture needs no alpha channel (cairo wrote it so too).
std::vector<std::uint8_t> packedPixels(const Rgba& in) {
    // Otherwise each pixel keeps its first three bytes, since its alpha is known to be 255.
    if (!in.opaque) return in.px;
    std::vector<std::uint8_t> rgb;
    rgb.reserve(in.px.size() / 4 * 3);
    for (std::size_t i = 0; i < in.px.size(); i += 4)
        rgb.insert(rgb.end(), &in.px[i], &in.px[i] + 3);
    return rgb;
}

// The header and the packed pixels both follow in.opaque, so the channel count and the row length
// agree. The filter given is a placeholder, as the adaptive mode picks one for each row.
bool writeFullColour(const Rgba& in, const std::string& path) {
    const png::Header header = png::Header::fullColour(in.width, in.height, in.opaque);
    const std::vector<std::uint8_t> pixels = packedPixels(in);
    return png::writeFile(
        path, {header, {}, {}, png::filteredRows(pixels.data(), header, png::Filter::None, true)});
}

// Uses the fewest bits that can number the entries, as PNG allows 1, 2, 4 or 8. With 5 entries the
// depth is 4, and a row 10 pixels wide takes 5 bytes instead of 10.
bool writePalette(const Rgba& in, const Palette& p, const std::string& path) {
    const int n = int(p.colours.size() / 3);
    const png::Header header{in.width, in.height, png::ColourType::Palette,
                             n <= 2    ? 1
                             : n <= 4  ? 2
                             : n <= 16 ? 4
                                       : 8};
    // Palette indices compress best unfiltered.
    const std::vector<std::uint8_t> packed = png::packedIndices(p.indices.data(), header);
    return png::writeFile(path,
                          {header, p.colours, p.alpha,
                           png::filteredRows(packed.data(), header, png::Filter::None, false)});
}

// All four limits must hold. The single largest difference is not among them, so one isolated
// pixel may be far off as long as the local means stay close.
bool withinLimits(const PaletteError& e) {
    return e.mean <= kPaletteLimits.maxMean && e.ssim >= kPaletteLimits.minSsim &&
           e.p999 <= kPaletteLimits.maxP999 && e.blurMax <= kPaletteLimits.maxBlurMax;
}

// Guards the list below. That function returns a plain reference, so callers must hold this lock
// for as long as they use it.
std::mutex reportsMutex;
std::vector<PictureReport>& reports() {
    static std::vector<PictureReport> all;
    return all;
}

}  // namespace

// Full-colour pictures return early and leave no report. For the others the result tells whether
// the file was written; falling back from the palette is not a failure.
bool writePng(cairo_surface_t* surface, const std::string& path, PngMode mode, Finish finish) {
    const Rgba in = straightRgba(surface);
    if (mode == PngMode::FullColour) return writeFullColour(in, path);
    // A new report must start with a format other than Palette: the branch below reads that field
    // to learn whether the palette passed.
    PictureReport report;
    report.file = std::filesystem::path(path).filename().string();
    report.width = in.width, report.height = in.height;
    bool ok;
    Palette palette;
    if (quantise(in, palette)) {
        // Kept even when the palette is refused, so that the reports can show what it would have
        // cost.
        report.paletteError = measure(in.px, palette.rgba, in.width, in.height);
        if (withinLimits(report.paletteError)) {
            report.format = PngFormat::Palette;
            report.colours = int(palette.colours.size());
            report.error = report.paletteError;
        }
    }
    if (report.format == PngFormat::Palette) {
        ok = writePalette(in, palette, path);
    } else {
        const NearLossless written =
            nearLossless(in.px, in.width, in.height, in.opaque, nearLosslessStep(finish));
        report.format = PngFormat::NearLossless;
        // Measured against the original pixels by the same yardstick as the palette, so the two
        // errors in a report can be compared.
        report.error = measure(in.px, written.rgba, in.width, in.height);
        ok = png::writeFile(path, written.image);
    }
    std::error_code ec;
    // The size is read from the disk, so this must follow the writing; the form with an error code
    // does not throw.
    report.bytes = std::size_t(std::filesystem::file_size(path, ec));
    // Locked only for the append, after the slow work, so threads do not wait for each other while
    // encoding.
    const std::lock_guard lock(reportsMutex);
    reports().push_back(std::move(report));
    return ok;
}

// Returns a copy, so callers can go through it without the lock. Sorting by file name gives a
// steady order although pictures may finish in any.
std::vector<PictureReport> pictureReports() {
    const std::lock_guard lock(reportsMutex);
    std::vector<PictureReport> all = reports();
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.file < b.file; });
    return all;
}

namespace {
const char* formatName(PngFormat f) {
    return f == PngFormat::Palette ? "palette" : "near-lossless";
}
}  // namespace

void printPictureSummary(std::FILE* out) {
    const std::vector<PictureReport> all = pictureReports();
    // The quantiles below read the first and last values of their lists, which needs at least one
    // report.
    if (all.empty()) return;
    std::fprintf(out, "content: %zu pictures:", all.size());
    for (PngFormat f : {PngFormat::Palette, PngFormat::NearLossless}) {
        std::size_t bytes = 0, count = 0;
        for (const PictureReport& r : all)
            if (r.format == f) bytes += r.bytes, ++count;
        std::fprintf(out, " %zu %s (%.2f MB)", count, formatName(f), double(bytes) / 1e6);
    }
    std::fprintf(out, "\n");
    // Takes one figure from each report through value, sorts the figures and prints a line of
    // them. It serves both the palette's error and the error of what was written.
    auto quantiles = [&](const char* what, auto value) {
        std::vector<double> v;
        for (const PictureReport& r : all) v.push_back(value(r));
        std::sort(v.begin(), v.end());
        // Picks the nearest rank without interpolating: for 11 values q = 0.9 gives 9 + 0.5, cut
        // to index 9, the tenth value. For an even count the median is the upper of the middle
        // two.
        auto at = [&](double q) { return v[std::size_t(q * double(v.size() - 1) + 0.5)]; };
        std::fprintf(out, "content:   %-22s min %7.4f  median %7.4f  p90 %7.4f  max %7.4f\n", what,
                     v.front(), at(0.5), at(0.9), v.back());
    };
    std::fprintf(out,
                 "content: error of a 256-colour palette, every picture (premultiplied channels, "
                 "0..255):\n");
    quantiles("mean", [](const PictureReport& r) { return r.paletteError.mean; });
    quantiles("99.9th percentile", [](const PictureReport& r) { return r.paletteError.p999; });
    quantiles("max", [](const PictureReport& r) { return double(r.paletteError.max); });
    quantiles("3x3 local means, max",
              [](const PictureReport& r) { return r.paletteError.blurMax; });
    quantiles("SSIM (worst channel)", [](const PictureReport& r) { return r.paletteError.ssim; });
    std::fprintf(out, "content: error of what was written:\n");
    quantiles("mean", [](const PictureReport& r) { return r.error.mean; });
    quantiles("max", [](const PictureReport& r) { return double(r.error.max); });
    quantiles("3x3 local means, max", [](const PictureReport& r) { return r.error.blurMax; });
    // Names the pictures that did not become palettes, with the figures the palette would have
    // had, to show which limit ruled it out.
    for (const PictureReport& r : all)
        if (r.format != PngFormat::Palette)
            std::fprintf(
                out,
                "content:   %s as %s: a palette would give mean %.3f, p99.9 %.0f, local max %.1f\n",
                r.file.c_str(), formatName(r.format), r.paletteError.mean, r.paletteError.p999,
                r.paletteError.blurMax);
}

// Writes a tab-separated table, one row a picture in file name order. The heading and the row
// format list the same 15 columns, so a new column has to go into both at the same place.
bool writePictureReport(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "content: cannot write %s\n", path.c_str());
        return false;
    }
    // The error of the 256-colour palette (palette_*), then of what was written.
    std::fprintf(
        f,
        "file\twidth\theight\tformat\tcolours\tbytes\tpalette_mean\tpalette_p999\tpalette_max\t"
        "palette_ssim\tpalette_local_max\tmean\tmax\tssim\tlocal_max\n");
    for (const PictureReport& r : pictureReports()) {
        const PaletteError &p = r.paletteError, &e = r.error;
        std::fprintf(f,
                     "%s\t%d\t%d\t%s\t%d\t%zu\t%.4f\t%.0f\t%d\t%.5f\t%.2f\t%.4f\t%d\t%.5f\t%.2f\n",
                     r.file.c_str(), r.width, r.height, formatName(r.format), r.colours, r.bytes,
                     p.mean, p.p999, p.max, p.ssim, p.blurMax, e.mean, e.max, e.ssim, e.blurMax);
    }
    // Output is buffered, so a full disk may come to light only when the file is closed; this
    // result is the one check made on the writing.
    return std::fclose(f) == 0;
}

}  // namespace content
