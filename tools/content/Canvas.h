// Drawing helpers over cairo shared by every painter of the content tool:
// colours, a seeded random source, shaded fills, soft shadows, grain and
// PNG output. Everything here is deterministic for a given seed.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

#include "PngWriter.h"

namespace content {

struct Rgb {
    double r, g, b;
};

constexpr Rgb rgb(unsigned hex) {
    return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0};
}
Rgb mix(Rgb a, Rgb b, double t);
// f > 0 lightens towards white, f < 0 darkens towards black.
Rgb shade(Rgb c, double f);

// splitmix64: the same sequence on every machine, unlike the standard distributions.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    static Rng forName(const std::string& name);
    std::uint64_t next();
    double uniform();                       // [0, 1)
    double range(double lo, double hi);     // [lo, hi)
    int below(int n);                       // [0, n)

private:
    std::uint64_t state_;
};

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

Surface newSurface(int width, int height);
Context newContext(const Surface& surface);

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);

// Fills the current path with a light-to-dark diagonal gradient of the
// colour and keeps the path.
void fillShadedPreserve(cairo_t* cr, Rgb base, double contrast = 0.35);
// Shaded fill, then a darker outline of the given width; clears the path.
void fillAndOutline(cairo_t* cr, Rgb base, double outline, double contrast = 0.35);
// A vertical gradient over a rectangle, top colour to bottom colour.
void verticalGradient(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom,
                      double alpha = 1.0);

// Blurs a surface in place (three box passes approximate a gaussian).
void blur(cairo_surface_t* surface, int radius);
// Adds per-pixel luminance noise to opaque pixels.
void addGrain(cairo_surface_t* surface, Rng& rng, double amount);

// Paints src onto cr as a soft shadow: its alpha, blurred, in a dark tint.
void paintSoftShadow(cairo_t* cr, cairo_surface_t* src, double dx, double dy, int radius,
                     double opacity);

// The tight box of the pixels whose alpha is above zero; false when empty.
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
};
bool inkBox(cairo_surface_t* surface, PixelBox& box);
Surface cropTo(cairo_surface_t* surface, const PixelBox& box);

// Writes a picture of the pack (a palette PNG where that cannot be seen, see
// PngWriter.h); false (and a message on stderr) when it cannot.
bool savePng(cairo_surface_t* surface, const std::string& path, Finish finish = Finish::Smooth);

// Text in Liberation Sans (bold or not), centred on (cx, cy), with an outline.
void centredText(cairo_t* cr, const std::string& text, double cx, double cy, double size,
                 Rgb fill, Rgb outline, double outlineWidth, bool bold = true);
double textWidth(cairo_t* cr, const std::string& text, double size, bool bold = true);

}  // namespace content
