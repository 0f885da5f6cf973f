// Building blocks of the level pictures: walls, floors, windows, shelves,
// skies, hills, trees, water, light and clutter. Each paints onto the
// picture's context in picture pixels (origin top left).
#pragma once

#include <string_view>
#include <vector>

#include "Canvas.h"
#include "Palette.h"

namespace content {

struct Box {
    double x, y, w, h;
};

void planksVertical(cairo_t* cr, Rng& rng, Box b, Rgb base, double plank);
void planksFloor(cairo_t* cr, Rng& rng, Box b, Rgb near, Rgb far);
void tiles(cairo_t* cr, Rng& rng, Box b, Rgb base, Rgb grout, double size);
void stones(cairo_t* cr, Rng& rng, Box b, Rgb base, double size);
void logs(cairo_t* cr, Rng& rng, Box b, Rgb base, double height);
void wallpaper(cairo_t* cr, Rng& rng, Box b, Rgb base, Rgb motif);

void sky(cairo_t* cr, Box b, Rgb top, Rgb bottom);
void clouds(cairo_t* cr, Rng& rng, Box b, int count, Rgb tint, double alpha);
void stars(cairo_t* cr, Rng& rng, Box b, int count);
void glowDisc(cairo_t* cr, double x, double y, double r, Rgb core, double glow);
void hills(cairo_t* cr, Rng& rng, double baseY, double amplitude, double width, Rgb color);
void tree(cairo_t* cr, Rng& rng, double x, double baseY, double height, Rgb trunk, Rgb leaves);
void bush(cairo_t* cr, Rng& rng, double x, double y, double r, Rgb leaves);
void water(cairo_t* cr, Rng& rng, Box b, Rgb far, Rgb near);
void grass(cairo_t* cr, Rng& rng, Box b, Rgb base, int blades);

void window(cairo_t* cr, Rng& rng, Box b, Rgb frame, Rgb outsideTop, Rgb outsideBottom, bool night);
void shelf(cairo_t* cr, double x, double y, double w, Rgb wood);
void bookRow(cairo_t* cr, Rng& rng, double x, double bottom, double w, const Palette& p);
void table(cairo_t* cr, Box top, Rgb wood);
void curtain(cairo_t* cr, Rng& rng, Box b, Rgb color);
void awning(cairo_t* cr, Box b, Rgb a, Rgb c, int stripes);
void beam(cairo_t* cr, double x0, double y0, double x1, double y1, double w, Rgb wood);
void rug(cairo_t* cr, Box b, Rgb a, Rgb c);
void pots(cairo_t* cr, Rng& rng, double x, double bottom, double w, const Palette& p);
void jars(cairo_t* cr, Rng& rng, double x, double bottom, double w, const Palette& p);

// Parts of the room that stand in front of a hidden thing, each filling the
// rectangle (1, 1, w - 2, h - 2) of its own surface exactly (the cover rules
// measure that shape): the front of a crate, boards between two corner posts
// and a light top edge; and the raised lip of a shelf or table, a light edge
// on top, the shadow gathering towards the plank it rises from.
void crateFront(cairo_t* cr, Rng& rng, int w, int h, Rgb wood);
void shelfLip(cairo_t* cr, Rng& rng, int w, int h, Rgb wood);

// Things the player is not looking for, scattered so that finding is a
// real search. The kinds of the level's own hidden objects are left out.
struct ClutterRecipe {
    Box area;
    int count;
    double minSize, maxSize;
    double maxAngle;  // radians
    double dim;       // how far the colours fade towards the scene
};
void clutter(cairo_t* cr, Rng& rng, const Palette& p, const ClutterRecipe& recipe,
             const std::vector<std::string_view>& avoid);

// Finishing: a warm pool of light, vignette, brush strokes and grain.
void lightPool(cairo_t* cr, double x, double y, double r, Rgb color, double alpha);
void vignette(cairo_t* cr, double w, double h, double strength);
void brushStrokes(cairo_t* cr, Rng& rng, double w, double h, const Palette& p, int count);

}  // namespace content
