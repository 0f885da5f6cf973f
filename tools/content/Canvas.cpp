/*
 * Drawing helpers on top of cairo: colour mixing, repeatable random numbers, paths, shaded fills,
 * blur, grain, shadows, cropping and text. Path functions only add to the current path, and a fill
 * helper then paints it, so the two are called in that order. Functions that touch pixels directly
 * work on premultiplied 32-bit ARGB, where no colour channel may exceed alpha. They flush the
 * surface before access, and those that write mark it dirty afterwards, so cairo does not draw
 * from stale data.
 */
#include "Canvas.h"

#include "PngWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace content {

Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Positive f moves towards white and negative towards black: a channel of 0.5 becomes 0.675 at f =
// 0.35 and 0.2 at f = -0.6.
Rgb shade(Rgb c, double f) {
    return f >= 0 ? mix(c, {1, 1, 1}, f) : mix(c, {0, 0, 0}, -f);
}

// Folds the name's bytes into the seed one by one, so their order counts and the same name gives
// the same sequence in each run.
Rng Rng::forName(const std::string& name) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char ch : name) h = (h ^ ch) * 1099511628211ull;
    return Rng(h);
}

// SplitMix64: the state advances by an odd constant, so it passes through all 2^64 values before
// repeating, and the shifts and multiplications scramble a copy of it.
std::uint64_t Rng::next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and scales by 2^-53. The result can be
// 0 but not 1.
double Rng::uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
double Rng::range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
// With n of zero or less the result is 0 and no number is drawn, so the sequence does not advance.
int Rng::below(int n) { return n <= 0 ? 0 : int(next() % std::uint64_t(n)); }

Surface newSurface(int width, int height) {
    return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

Context newContext(const Surface& surface) { return Context(cairo_create(surface.get())); }

void setColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// The radius is cut to half the shorter side: 100 x 40 with r = 30 is drawn with 20. The new
// sub-path keeps cairo from joining an earlier point to the first arc, and the straight sides are
// the lines cairo adds between arcs.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// A zero scale would put the context into an error state, hence the early return. The stretch is
// undone before anyone strokes the path, so an outline has the same width all round.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void fillShadedPreserve(cairo_t* cr, Rgb base, double contrast) {
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    const Rgb hi = shade(base, contrast * 0.8), lo = shade(base, -contrast);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.45, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void fillAndOutline(cairo_t* cr, Rgb base, double outline, double contrast) {
    fillShadedPreserve(cr, base, contrast);
    if (outline > 0) {
        setColor(cr, shade(base, -0.6), 0.9);
        cairo_set_line_width(cr, outline);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        // The shaded fill left the path in place; without this it would become part of the next
        // shape.
        cairo_new_path(cr);
    }
}

void verticalGradient(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom,
                      double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

namespace {

// One horizontal and one vertical running-sum pass over premultiplied ARGB.
void boxPass(std::uint32_t* px, int w, int h, int stride, int r, std::vector<std::uint32_t>& line) {
    const int span = 2 * r + 1;
    for (int pass = 0; pass < 2; ++pass) {
        const int n = pass == 0 ? w : h, lines = pass == 0 ? h : w;
        line.resize(std::size_t(n));
        for (int l = 0; l < lines; ++l) {
            auto at = [&](int i) -> std::uint32_t& {
                return pass == 0 ? px[l * stride + i] : px[i * stride + l];
            };
            // Results overwrite the pixels in place, so the window has to read from a copy of the
            // originals.
            for (int i = 0; i < n; ++i) line[std::size_t(i)] = at(i);
            unsigned sum[4] = {0, 0, 0, 0};
            auto add = [&](std::uint32_t v, int sign) {
                // A sign of -1 becomes the largest unsigned value, and multiplying by it wraps
                // round to a subtraction.
                for (int c = 0; c < 4; ++c) sum[c] += unsigned(sign) * ((v >> (8 * c)) & 0xff);
            };
            // Fills the window for pixel 0, repeating the edge pixel beyond the border: with r = 1
            // it holds p0, p0, p1. The clamps below treat both ends the same way.
            for (int i = -r; i <= r; ++i) add(line[std::size_t(std::clamp(i, 0, n - 1))], 1);
            for (int i = 0; i < n; ++i) {
                std::uint32_t v = 0;
                for (int c = 0; c < 4; ++c) v |= std::uint32_t(sum[c] / unsigned(span)) << (8 * c);
                at(i) = v;
                add(line[std::size_t(std::clamp(i + r + 1, 0, n - 1))], 1);
                add(line[std::size_t(std::clamp(i - r, 0, n - 1))], -1);
            }
        }
    }
}

}  // namespace

void blur(cairo_surface_t* surface, int radius) {
    if (radius <= 0) return;
    cairo_surface_flush(surface);
    auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    std::vector<std::uint32_t> line;
    // Three box averages in a row come close to a Gaussian. Radius 8 gives r = 4 and spreads ink
    // up to 12 pixels; radius 1 still blurs with r = 1.
    const int r = std::max(1, radius / 2);
    for (int i = 0; i < 3; ++i) boxPass(px, w, h, stride, r, line);
    cairo_surface_mark_dirty(surface);
}

void addGrain(cairo_surface_t* surface, Rng& rng, double amount) {
    cairo_surface_flush(surface);
    auto* data = cairo_image_surface_get_data(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t v = row[x];
            const int a = int(v >> 24);
            if (a == 0) continue;
            // One offset serves all three channels, so grain changes brightness more than hue. It
            // scales with alpha: amount 0.04 gives at most 10 either way at alpha 255 and 5 at
            // alpha 128. The clamp to alpha keeps the pixel validly premultiplied.
            const int d = int((rng.uniform() - 0.5) * 2 * amount * a);
            std::uint32_t out = v & 0xff000000u;
            for (int c = 0; c < 3; ++c) {
                const int ch = std::clamp(int((v >> (8 * c)) & 0xff) + d, 0, a);
                out |= std::uint32_t(ch) << (8 * c);
            }
            row[x] = out;
        }
    }
    cairo_surface_mark_dirty(surface);
}

void paintSoftShadow(cairo_t* cr, cairo_surface_t* src, double dx, double dy, int radius,
                     double opacity) {
    const int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    // Leaves room for the blur to spread: radius 8 pads by 16 and the blur reaches 12. The same
    // pad is taken off again when the shadow is placed.
    const int pad = radius * 2;
    Surface shadow = newSurface(w + 2 * pad, h + 2 * pad);
    {
        Context sc = newContext(shadow);
        cairo_set_source_rgba(sc.get(), 0.05, 0.03, 0.02, 1);
        // Only the alpha of src counts here, so the shadow has its outline in one dark colour,
        // whatever its own colours are.
        cairo_mask_surface(sc.get(), src, pad, pad);
    }
    blur(shadow.get(), radius);
    cairo_save(cr);
    cairo_set_source_surface(cr, shadow.get(), dx - pad, dy - pad);
    cairo_paint_with_alpha(cr, opacity);
    cairo_restore(cr);
}

// Finds the smallest box around pixels with any alpha at all. On an empty surface it returns false
// and leaves box untouched.
bool inkBox(cairo_surface_t* surface, PixelBox& box) {
    cairo_surface_flush(surface);
    const auto* data = cairo_image_surface_get_data(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return false;
    // Both ends are inclusive, hence the 1: ink in columns 3 to 7 is 5 wide.
    box = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return true;
}

Surface cropTo(cairo_surface_t* surface, const PixelBox& box) {
    Surface out = newSurface(box.w, box.h);
    Context cr = newContext(out);
    // The negative offset brings the box's top left corner to (0, 0) of the new surface.
    cairo_set_source_surface(cr.get(), surface, -box.x, -box.y);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
    return out;
}

bool savePng(cairo_surface_t* surface, const std::string& path, Finish finish) {
    return writePng(surface, path, PngMode::PaletteWhereInvisible, finish);
}

namespace {
void selectFont(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}
}  // namespace

double textWidth(cairo_t* cr, const std::string& text, double size, bool bold) {
    cairo_save(cr);
    selectFont(cr, size, bold);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_restore(cr);
    // The advance includes spaces at the ends, unlike the ink's width, and is the measure
    // centredText centres by.
    return e.x_advance;
}

void centredText(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgb fill,
                 Rgb outline, double outlineWidth, bool bold) {
    cairo_save(cr);
    selectFont(cr, size, bold);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    const double x = cx - e.x_advance / 2;
    // Places the baseline from the font's metrics, not the text's ink, so labels with and without
    // descenders line up. Ascent 18 and descent 4 put it 7 - 0.4 = 6.6 below cy.
    const double y = cy + (fe.ascent - fe.descent) / 2 - fe.descent * 0.1;
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    if (outlineWidth > 0) {
        setColor(cr, outline, 0.95);
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The outline goes first and the fill then covers its inner half, so about half of
        // outlineWidth shows around the letters.
        cairo_stroke_preserve(cr);
    }
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - size / 2, 0, cy + size / 2);
    const Rgb hi = shade(fill, 0.35), lo = shade(fill, -0.15);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

}  // namespace content
