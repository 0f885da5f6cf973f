/*
 * Paints the parts of rooms and landscapes with cairo: walls, floors, skies, plants, furniture and
 * finishing light. Each piece works straight on the caller's context from back to front, so the
 * order of fills inside it is part of the picture. Larger pieces are built from smaller ones: tree
 * and pots call bush, and window calls stars, glowDisc, clouds and hills. The varied pieces draw
 * from the caller's Rng, so an added or reordered draw also changes what is painted later from the
 * same generator. Only window clips, and line width, cap and source colour generally stay changed
 * after a call.
 */
#include "ScenePieces.h"

#include <algorithm>
#include <cmath>

#include "ObjectRender.h"

namespace content {

void planksVertical(cairo_t* cr, Rng& rng, Box b, Rgb base, double plank) {
    for (double x = b.x; x < b.x + b.w; x += plank) {
        const Rgb c = shade(base, rng.range(-0.12, 0.08));
        verticalGradient(cr, x, b.y, plank, b.h, shade(c, 0.05), shade(c, -0.15));
        setColor(cr, shade(base, -0.55), 0.6);
        cairo_rectangle(cr, x, b.y, 2, b.h);
        cairo_fill(cr);
        cairo_set_line_width(cr, 1);
        for (int g = 0; g < 4; ++g) {
            const double gx = x + rng.range(6, plank - 6);
            cairo_move_to(cr, gx, b.y);
            cairo_curve_to(cr, gx + rng.range(-4, 4), b.y + b.h / 3, gx + rng.range(-4, 4),
                           b.y + 2 * b.h / 3, gx + rng.range(-3, 3), b.y + b.h);
            setColor(cr, shade(c, -0.3), 0.25);
            cairo_stroke(cr);
        }
        // About two planks in five get a knot, kept out of the top and bottom tenth of the wall.
        if (rng.uniform() < 0.4) {
            ellipsePath(cr, x + plank / 2, b.y + rng.range(0.1, 0.9) * b.h, 4, 7);
            setColor(cr, shade(c, -0.4), 0.5);
            cairo_fill(cr);
        }
    }
}

// The boards run towards a vanishing point 2.5 heights above the area, and the short joints
// between them crowd together towards the far edge. b.h must not be zero, since the slope of the
// seams is found by dividing by a multiple of it.
void planksFloor(cairo_t* cr, Rng& rng, Box b, Rgb near, Rgb far) {
    verticalGradient(cr, b.x, b.y, b.w, b.h, far, near);
    const double vx = b.x + b.w / 2, vy = b.y - b.h * 2.5;  // vanishing point above
    cairo_set_line_width(cr, 1.6);
    // Seams are b.w / 12 apart at the near edge. Numbers -6 and 6 meet the bottom corners; the
    // ones beyond them lean inwards and fill the upper corners.
    for (int i = -14; i <= 14; ++i) {
        const double xb = vx + i * b.w / 12;
        // The share of the way from the near edge to the vanishing point at which the far edge
        // lies: h / 3.5h, about 0.286. A seam that is 120 from the centre at the bottom is
        // therefore about 86 from it at the top.
        const double t = b.h / (b.y + b.h - vy);
        const double xt = xb + (vx - xb) * (1 - t) * 0.0 + (vx - xb) * t;
        cairo_move_to(cr, xt, b.y);
        cairo_line_to(cr, xb, b.y + b.h);
        setColor(cr, shade(near, -0.5), 0.45);
        cairo_stroke(cr);
    }
    for (int row = 1; row < 7; ++row) {
        // The power bunches the rows at the far edge: row 1 lies about 4% of the way down and row
        // 6 about 78%. The joints grow with them, from 8 to 18 long.
        const double y = b.y + b.h * std::pow(row / 7.0, 1.6);
        for (double x = b.x + rng.range(0, 80); x < b.x + b.w; x += rng.range(90, 180)) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + 1, y + 6 + row * 2);
            setColor(cr, shade(near, -0.5), 0.3);
            cairo_stroke(cr);
        }
    }
}

void tiles(cairo_t* cr, Rng& rng, Box b, Rgb base, Rgb grout, double size) {
    setColor(cr, grout);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_fill(cr);
    for (double y = b.y; y < b.y + b.h; y += size)
        for (double x = b.x; x < b.x + b.w; x += size) {
            // An inset of 1.5 on each side leaves 3 of grout showing between neighbours.
            roundedRect(cr, x + 1.5, y + 1.5, size - 3, size - 3, 3);
            fillShadedPreserve(cr, shade(base, rng.range(-0.08, 0.08)), 0.15);
            // The fill leaves its path in place; without this the next tile would be added to it
            // and both would be painted again.
            cairo_new_path(cr);
        }
}

// The dark ground painted first shows between the stones as mortar. Stones vary in size but their
// grid does not, so the joints are uneven while the courses stay level.
void stones(cairo_t* cr, Rng& rng, Box b, Rgb base, double size) {
    setColor(cr, shade(base, -0.55));
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_fill(cr);
    int row = 0;
    for (double y = b.y; y < b.y + b.h; y += size * 0.62, ++row) {
        // Odd courses start half a stone to the left, which staggers the upright joints and leaves
        // no gap at the left edge. At size 50 the courses are 31 apart and every second one starts
        // at b.x - 25.
        for (double x = b.x - (row % 2) * size * 0.5; x < b.x + b.w; x += size) {
            const double w = size * rng.range(0.85, 0.97), h = size * 0.62 * rng.range(0.82, 0.95);
            roundedRect(cr, x + rng.range(1, 3), y + rng.range(1, 3), w, h, size * 0.12);
            fillAndOutline(cr, shade(base, rng.range(-0.15, 0.1)), 1.2, 0.3);
        }
    }
}

// Each log is shaded dark, light, dark down its height, with the light at 35% so that it seems to
// be lit from above. The logs run 10 past both sides to push their rounded ends outwards.
void logs(cairo_t* cr, Rng& rng, Box b, Rgb base, double height) {
    for (double y = b.y; y < b.y + b.h; y += height) {
        const Rgb c = shade(base, rng.range(-0.12, 0.06));
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + height);
        const Rgb hi = shade(c, 0.15), lo = shade(c, -0.45);
        cairo_pattern_add_color_stop_rgb(p, 0, lo.r, lo.g, lo.b);
        cairo_pattern_add_color_stop_rgb(p, 0.35, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
        roundedRect(cr, b.x - 10, y, b.w + 20, height, height / 2);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        // The context holds its own reference to a source pattern, so ours can be dropped once it
        // is set. The other gradients here are released the same way.
        cairo_pattern_destroy(p);
        for (int k = 0; k < 6; ++k) {
            const double x = b.x + rng.range(0, b.w);
            cairo_move_to(cr, x, y + height * 0.4);
            cairo_line_to(cr, x + rng.range(30, 90), y + height * 0.45);
            setColor(cr, shade(c, -0.35), 0.35);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
    }
}

void wallpaper(cairo_t* cr, Rng& rng, Box b, Rgb base, Rgb motif) {
    verticalGradient(cr, b.x, b.y, b.w, b.h, shade(base, 0.08), shade(base, -0.12));
    for (double x = b.x; x < b.x + b.w; x += 48) {
        cairo_rectangle(cr, x, b.y, 14, b.h);
        setColor(cr, shade(base, 0.12), 0.35);
        cairo_fill(cr);
    }
    for (double y = b.y + 24; y < b.y + b.h; y += 60)
        for (double x = b.x + 31 + (int((y - b.y) / 60) % 2) * 24; x < b.x + b.w; x += 48) {
            cairo_save(cr);
            cairo_translate(cr, x, y);
            for (int i = 0; i < 4; ++i) {
                // The quarter turns add up, so the same ellipse gives four petals meeting at the
                // centre. They form one path, filled once, and the restore undoes the turns and
                // the shift.
                cairo_rotate(cr, M_PI / 2);
                ellipsePath(cr, 0, -5, 2.5, 5);
            }
            setColor(cr, motif, 0.45 + rng.range(0, 0.1));
            cairo_fill(cr);
            cairo_restore(cr);
        }
}

void sky(cairo_t* cr, Box b, Rgb top, Rgb bottom) {
    verticalGradient(cr, b.x, b.y, b.w, b.h, top, bottom);
}

// A cloud is six overlapping puffs at half of alpha, so its middle grows denser than its rim: with
// alpha 0.8 one puff covers 0.4 and two together 0.64. Only the centres are kept inside b; puffs
// can reach about 160 sideways, so clip first where that matters.
void clouds(cairo_t* cr, Rng& rng, Box b, int count, Rgb tint, double alpha) {
    for (int i = 0; i < count; ++i) {
        const double cx = b.x + rng.range(0, b.w), cy = b.y + rng.range(0, b.h);
        const double s = rng.range(30, 70);
        for (int k = 0; k < 6; ++k) {
            ellipsePath(cr, cx + rng.range(-1.4, 1.4) * s, cy + rng.range(-0.3, 0.2) * s,
                        s * rng.range(0.5, 0.9), s * rng.range(0.3, 0.5));
            setColor(cr, tint, alpha * 0.5);
            cairo_fill(cr);
        }
    }
}

void stars(cairo_t* cr, Rng& rng, Box b, int count) {
    for (int i = 0; i < count; ++i) {
        const double r = rng.range(0.6, 1.8);
        ellipsePath(cr, b.x + rng.range(0, b.w), b.y + rng.range(0, b.h), r, r);
        cairo_set_source_rgba(cr, 1, 1, 0.9, rng.range(0.4, 0.95));
        cairo_fill(cr);
    }
}

void glowDisc(cairo_t* cr, double x, double y, double r, Rgb core, double glow) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, r * 0.2, x, y, r * glow);
    cairo_pattern_add_color_stop_rgba(p, 0, core.r, core.g, core.b, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, core.r, core.g, core.b, 0);
    cairo_set_source(cr, p);
    // This paints everything inside the clip, but the gradient's last stop is clear and carries on
    // outwards, so nothing beyond r * glow changes. The halo shows outside the disc only when glow
    // is above 1.
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    ellipsePath(cr, x, y, r, r);
    fillShadedPreserve(cr, shade(core, 0.3), 0.15);
    cairo_new_path(cr);
}

// The ridge runs from x = -10 to just past width, measured from the context's origin and not from
// a box. The body below it goes down to 400 under baseY + 3 * amplitude, so whatever lies in front
// must be painted afterwards.
void hills(cairo_t* cr, Rng& rng, double baseY, double amplitude, double width, Rgb color) {
    cairo_move_to(cr, -10, baseY + amplitude * 3);
    double phase = rng.range(0, 6.28), phase2 = rng.range(0, 6.28);
    for (double x = -10; x <= width + 10; x += 8) {
        // The weights add up to 1, so the ridge stays within amplitude of baseY. Two waves of
        // different length keep it from repeating visibly.
        const double y =
            baseY - amplitude * (0.6 * std::sin(x / 130 + phase) + 0.4 * std::sin(x / 53 + phase2));
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, width + 10, baseY + amplitude * 3 + 400);
    cairo_line_to(cr, -10, baseY + amplitude * 3 + 400);
    cairo_close_path(cr);
    cairo_pattern_t* p =
        cairo_pattern_create_linear(0, baseY - amplitude, 0, baseY + amplitude * 4);
    const Rgb lo = shade(color, -0.25);
    cairo_pattern_add_color_stop_rgb(p, 0, color.r, color.g, color.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Nine leafy discs are scattered round the centre, squashed vertically. A bush can reach 1.2 r to
// each side and about 0.87 r up or down, which callers need to allow for.
void bush(cairo_t* cr, Rng& rng, double x, double y, double r, Rgb leaves) {
    for (int i = 0; i < 9; ++i) {
        const double a = rng.range(0, 6.28), d = rng.range(0, r * 0.6);
        const double rr = r * rng.range(0.35, 0.6);
        ellipsePath(cr, x + std::cos(a) * d, y + std::sin(a) * d * 0.6, rr, rr * 0.85);
        fillShadedPreserve(cr, shade(leaves, rng.range(-0.15, 0.1)), 0.3);
        cairo_new_path(cr);
    }
}

// The trunk narrows from 8% of the height on each side at the ground to 2.4% at its top, 70% of
// the way up. The crown is drawn over that top and may rise above height: for 200, a bush centred
// 180 up with radius 64 reaches about 236.
void tree(cairo_t* cr, Rng& rng, double x, double baseY, double height, Rgb trunk, Rgb leaves) {
    const double tw = height * 0.08;
    cairo_move_to(cr, x - tw, baseY);
    cairo_curve_to(cr, x - tw * 0.6, baseY - height * 0.4, x - tw * 0.4, baseY - height * 0.6,
                   x - tw * 0.3, baseY - height * 0.7);
    cairo_line_to(cr, x + tw * 0.3, baseY - height * 0.7);
    cairo_curve_to(cr, x + tw * 0.4, baseY - height * 0.6, x + tw * 0.6, baseY - height * 0.4,
                   x + tw, baseY);
    cairo_close_path(cr);
    fillAndOutline(cr, trunk, 1.5, 0.4);
    for (int i = 0; i < 5; ++i)
        bush(cr, rng, x + rng.range(-0.25, 0.25) * height, baseY - height * rng.range(0.6, 0.9),
             height * rng.range(0.22, 0.32), leaves);
}

void water(cairo_t* cr, Rng& rng, Box b, Rgb far, Rgb near) {
    verticalGradient(cr, b.x, b.y, b.w, b.h, far, near);
    cairo_set_line_width(cr, 1.6);
    for (int i = 0; i < 160; ++i) {
        const double t = rng.uniform();
        // Squaring t gathers the ripples towards the far edge, where they are also shorter. At t =
        // 0.5 a ripple lies a quarter of the way down and is 21 long, so half of them fall in the
        // top quarter.
        const double y = b.y + b.h * t * t;
        const double x = b.x + rng.range(0, b.w), len = 6 + 30 * t;
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + len * 0.3, y - 2 - 2 * t, x + len * 0.7, y - 2 - 2 * t, x + len, y);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.15 + 0.25 * rng.uniform());
        cairo_stroke(cr);
    }
}

void grass(cairo_t* cr, Rng& rng, Box b, Rgb base, int blades) {
    verticalGradient(cr, b.x, b.y, b.w, b.h, shade(base, 0.1), shade(base, -0.25));
    cairo_set_line_width(cr, 1.4);
    // The round cap stays set on the context after the return.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < blades; ++i) {
        const double x = b.x + rng.range(0, b.w), y = b.y + rng.range(0, b.h);
        // Blades grow from 5 at the far edge to 15 at the near one, which gives the lawn its
        // depth. b.h must not be zero here.
        const double h = 5 + 10 * (y - b.y) / b.h;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + rng.range(-3, 3), y - h);
        setColor(cr, shade(base, rng.range(-0.3, 0.25)), 0.7);
        cairo_stroke(cr);
    }
}

// The frame reaches 10 beyond b on each side, and b itself is the opening. The view is painted
// inside a clip, then the glazing bars go over it.
void window(cairo_t* cr, Rng& rng, Box b, Rgb frame, Rgb outsideTop, Rgb outsideBottom,
            bool night) {
    roundedRect(cr, b.x - 10, b.y - 10, b.w + 20, b.h + 20, 6);
    fillAndOutline(cr, frame, 2, 0.3);
    verticalGradient(cr, b.x, b.y, b.w, b.h, outsideTop, outsideBottom);
    cairo_save(cr);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    // Clouds spill over their box, and hills starts at the context's left edge and runs far down,
    // so without the clip the view would cover the wall.
    cairo_clip(cr);
    if (night) {
        // One star for each 400 units of area: an opening of 200 by 150 gets 75.
        stars(cr, rng, b, int(b.w * b.h / 400));
        glowDisc(cr, b.x + b.w * 0.7, b.y + b.h * 0.3, std::min(b.w, b.h) * 0.1, rgb(0xf4f0d0), 3);
    } else {
        clouds(cr, rng, {b.x, b.y, b.w, b.h * 0.5}, 3, {1, 1, 1}, 0.8);
        // hills takes a right end counted from the origin, hence b.x + b.w and not just the width.
        hills(cr, rng, b.y + b.h * 0.8, 12, b.x + b.w + 20, mix(outsideBottom, rgb(0x5a8a4a), 0.6));
    }
    // A slanting band of reflected light across the upper left of the pane; the fill closes the
    // path by itself.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
    cairo_move_to(cr, b.x, b.y + b.h * 0.6);
    cairo_line_to(cr, b.x + b.w * 0.4, b.y);
    cairo_line_to(cr, b.x + b.w * 0.55, b.y);
    cairo_line_to(cr, b.x, b.y + b.h * 0.85);
    cairo_fill(cr);
    // The clip has to go before the bars are drawn, and the restore also brings back the older
    // source, so the colour is set again.
    cairo_restore(cr);
    setColor(cr, frame);
    cairo_rectangle(cr, b.x + b.w / 2 - 4, b.y, 8, b.h);
    cairo_rectangle(cr, b.x, b.y + b.h / 2 - 4, b.w, 8);
    cairo_fill(cr);
}

void shelf(cairo_t* cr, double x, double y, double w, Rgb wood) {
    cairo_rectangle(cr, x, y + 12, w, 12);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_fill(cr);
    cairo_rectangle(cr, x, y, w, 12);
    fillAndOutline(cr, wood, 1.5, 0.3);
    // Brackets are 10 wide, so these starts leave 20 free at both ends of the board.
    for (double bx : {x + 20, x + w - 30}) {
        cairo_move_to(cr, bx, y + 12);
        cairo_line_to(cr, bx + 10, y + 12);
        cairo_line_to(cr, bx + 10, y + 34);
        cairo_close_path(cr);
        fillAndOutline(cr, shade(wood, -0.2), 1.2, 0.3);
    }
}

// Books are added until fewer than 8 units remain. The last is not trimmed: at 18 wide it can
// stand up to 10 past x + w. Colours come from the first four entries of p.things, so the palette
// needs at least that many.
void bookRow(cairo_t* cr, Rng& rng, double x, double bottom, double w, const Palette& p) {
    double cx = x;
    while (cx < x + w - 8) {
        const double bw = rng.range(9, 18), bh = rng.range(38, 62);
        const Rgb c = shade(p.things[std::size_t(rng.below(4))], rng.range(-0.25, 0.1));
        // The chance is drawn before the room is tested, so the number of draws for a book does
        // not depend on where it stands.
        const bool lean = rng.uniform() < 0.12 && cx + bw + 20 < x + w;
        cairo_save(cr);
        cairo_translate(cr, cx, bottom);
        // The book turns about its bottom left corner and its top moves right, by about 15 for one
        // 62 high. The extra 12 added to cx below makes room for most of that.
        if (lean) cairo_rotate(cr, 0.25);
        cairo_rectangle(cr, 0, -bh, bw, bh);
        fillAndOutline(cr, c, 1, 0.3);
        cairo_rectangle(cr, 0, -bh + 6, bw, 3);
        cairo_rectangle(cr, 0, -12, bw, 3);
        setColor(cr, shade(p.metal, 0.2), 0.7);
        cairo_fill(cr);
        cairo_restore(cr);
        cx += bw + (lean ? 12 : 0.5);
    }
}

namespace {

// The outline both room parts share: the cover rules were measured on it.
void roomPartOutline(cairo_t* cr, int w, int h, Rgb wood) {
    cairo_rectangle(cr, 1, 1, w - 2, h - 2);
    fillAndOutline(cr, wood, 1.4, 0.3);
}

// A few fine grain lines along a board, kept inside it.
void grain(cairo_t* cr, Rng& rng, Box b, Rgb wood, int lines) {
    cairo_set_line_width(cr, 0.8);
    setColor(cr, shade(wood, -0.3), 0.45);
    for (int i = 0; i < lines; ++i) {
        const double y = b.y + rng.range(0.25, 0.75) * b.h, x0 = b.x + rng.range(0, b.w * 0.3),
                     x1 = b.x + b.w - rng.range(0, b.w * 0.3), bend = rng.range(-1.5, 1.5);
        cairo_move_to(cr, x0, y);
        cairo_curve_to(cr, x0 + (x1 - x0) / 3, y + bend, x1 - (x1 - x0) / 3, y - bend, x1, y);
        cairo_stroke(cr);
    }
}

}  // namespace

// The outline goes first, then boards between the posts, then the posts over the board ends, and
// last the light and shadow across the full width. w must be above 12, or no width is left for the
// boards.
void crateFront(cairo_t* cr, Rng& rng, int w, int h, Rgb wood) {
    roomPartOutline(cr, w, h, wood);
    const double post = std::clamp(w * 0.08, 5.0, 8.0), inner = w - 2 - 2 * post;
    // Boards are as near to 13 high as a whole number allows, and never fewer than two: h = 54
    // gives four of 13, while h = 20 rounds to one and is raised to two of 9.
    const int boards = std::max(2, int(std::lround((h - 2) / 13.0)));
    const double board = (h - 2.0) / boards;
    for (int i = 0; i < boards; ++i) {
        const Box b{1 + post, 1 + i * board, inner, board};
        const Rgb c = shade(wood, i % 2 ? -0.06 : 0.03);
        verticalGradient(cr, b.x, b.y, b.w, b.h, shade(c, 0.08), shade(c, -0.1));
        grain(cr, rng, b, c, 2);
        // Drawn with the lower board, because that board's own gradient would cover half of a gap
        // painted earlier.
        if (i > 0) {  // the gap between two boards
            cairo_rectangle(cr, b.x, b.y - 0.8, b.w, 1.6);
            setColor(cr, shade(wood, -0.55), 0.85);
            cairo_fill(cr);
        }
    }
    // Corner posts standing proud of the boards, a nail through each board.
    for (double x : {1.0, w - 1.0 - post}) {
        verticalGradient(cr, x, 1, post, h - 2, shade(wood, -0.05), shade(wood, -0.25));
        cairo_rectangle(cr, x + 0.5, 1.5, post - 1, h - 3);
        setColor(cr, shade(wood, -0.5), 0.7);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        for (int i = 0; i < boards; ++i) {
            ellipsePath(cr, x + post / 2, 1 + (i + 0.5) * board, 1.1, 1.1);
            setColor(cr, shade(wood, -0.65));
            cairo_fill(cr);
        }
    }
    // Light along the top edge, shadow where the crate meets the floor.
    cairo_rectangle(cr, 1.5, 1.5, w - 3, 2);
    setColor(cr, shade(wood, 0.35), 0.9);
    cairo_fill(cr);
    verticalGradient(cr, 1.5, h - 6, w - 3, 4.5, shade(wood, -0.2), shade(wood, -0.5));
}

// The edge strips are laid over the grain so that they stay unbroken. The grain's box takes 10 off
// the height, so h must be greater than that.
void shelfLip(cairo_t* cr, Rng& rng, int w, int h, Rgb wood) {
    roomPartOutline(cr, w, h, wood);
    verticalGradient(cr, 1.5, 1.5, w - 3, h - 3, shade(wood, 0.05), shade(wood, -0.3));
    grain(cr, rng, {3, 5, w - 6.0, h - 10.0}, wood, std::max(2, h / 8));
    // The light edge along the top, a dark line under it where it turns.
    cairo_rectangle(cr, 1.5, 1.5, w - 3, 3);
    setColor(cr, shade(wood, 0.4));
    cairo_fill(cr);
    cairo_rectangle(cr, 1.5, 4.5, w - 3, 1);
    setColor(cr, shade(wood, -0.35), 0.7);
    cairo_fill(cr);
    // Its rounded ends catch a little light too.
    for (double x : {1.5, w - 3.5}) {
        cairo_rectangle(cr, x, 5.5, 2, h - 7);
        // x < 2 picks out the left strip, which starts at 1.5. That one is lightened and the right
        // one darkened, as if the light came from the left.
        setColor(cr, shade(wood, x < 2 ? 0.15 : -0.4), 0.6);
        cairo_fill(cr);
    }
    // The shadow it casts where it meets the plank below.
    verticalGradient(cr, 1.5, h - 5.5, w - 3, 4, shade(wood, -0.3), shade(wood, -0.55));
}

// The top is a trapezoid whose back edge is 20 shorter at each side, so it seems to be seen from
// above. The legs are drawn first so that the front board hides their upper ends; they reach 120
// below top.
void table(cairo_t* cr, Box top, Rgb wood) {
    for (double lx : {top.x + 20, top.x + top.w - 40}) {
        cairo_rectangle(cr, lx, top.y + top.h, 20, 120);
        fillAndOutline(cr, shade(wood, -0.25), 1.5, 0.3);
    }
    cairo_move_to(cr, top.x + 20, top.y);
    cairo_line_to(cr, top.x + top.w - 20, top.y);
    cairo_line_to(cr, top.x + top.w, top.y + top.h);
    cairo_line_to(cr, top.x, top.y + top.h);
    cairo_close_path(cr);
    fillAndOutline(cr, wood, 1.5, 0.25);
    cairo_rectangle(cr, top.x, top.y + top.h, top.w, 14);
    fillAndOutline(cr, shade(wood, -0.2), 1.5, 0.2);
}

void curtain(cairo_t* cr, Rng& rng, Box b, Rgb color) {
    // Folds are about 22 wide, with at least three: a width of 100 gives four of 25, and 50 gives
    // three instead of two.
    const int folds = std::max(3, int(b.w / 22));
    for (int i = 0; i < folds; ++i) {
        const double x = b.x + i * b.w / folds, fw = b.w / folds;
        cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + fw, 0);
        const Rgb lo = shade(color, -0.35), hi = shade(color, 0.15 + rng.range(0, 0.05));
        cairo_pattern_add_color_stop_rgb(p, 0, lo.r, lo.g, lo.b);
        cairo_pattern_add_color_stop_rgb(p, 0.5, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
        // The extra 0.5 lets each fold overlap the next, so no hairline of background shows
        // between them.
        cairo_rectangle(cr, x, b.y, fw + 0.5, b.h);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    cairo_rectangle(cr, b.x - 6, b.y - 8, b.w + 12, 12);
    fillAndOutline(cr, shade(color, -0.4), 1.2, 0.3);
}

void awning(cairo_t* cr, Box b, Rgb a, Rgb c, int stripes) {
    const double sw = b.w / stripes;
    for (int i = 0; i < stripes; ++i) {
        const double x = b.x + i * sw;
        cairo_move_to(cr, x, b.y);
        cairo_line_to(cr, x + sw, b.y);
        cairo_line_to(cr, x + sw, b.y + b.h);
        // The arc runs from the right corner through the lowest point to the left one, giving a
        // scallop that hangs half a stripe below b. With b.w = 300 and 6 stripes that is 25 lower.
        cairo_arc(cr, x + sw / 2, b.y + b.h, sw / 2, 0, M_PI);
        cairo_close_path(cr);
        fillAndOutline(cr, i % 2 ? a : c, 1.2, 0.3);
    }
}

void beam(cairo_t* cr, double x0, double y0, double x1, double y1, double w, Rgb wood) {
    // grass and brushStrokes leave a round cap behind, which would lengthen the beam at both ends.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    setColor(cr, shade(wood, -0.55));
    cairo_set_line_width(cr, w + 4);
    // One path is stroked three times, each stroke narrower than the last: 4 wider than w for a
    // dark edge of 2 on either side, then the wood, then a light streak along the middle.
    cairo_stroke_preserve(cr);
    setColor(cr, wood);
    cairo_set_line_width(cr, w);
    cairo_stroke_preserve(cr);
    setColor(cr, shade(wood, 0.15), 0.5);
    cairo_set_line_width(cr, w * 0.3);
    cairo_stroke(cr);
}

void rug(cairo_t* cr, Box b, Rgb a, Rgb c) {
    ellipsePath(cr, b.x + b.w / 2, b.y + b.h / 2, b.w / 2, b.h / 2);
    fillAndOutline(cr, a, 2, 0.2);
    // The ring lies 14 in from the sides and 8 from top and bottom, so b has to be larger than 28
    // by 16.
    ellipsePath(cr, b.x + b.w / 2, b.y + b.h / 2, b.w / 2 - 14, b.h / 2 - 8);
    setColor(cr, c, 0.8);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    ellipsePath(cr, b.x + b.w / 2, b.y + b.h / 2, b.w / 4, b.h / 4);
    setColor(cr, c, 0.5);
    cairo_fill(cr);
}

void pots(cairo_t* cr, Rng& rng, double x, double bottom, double w, const Palette& p) {
    // The widest pot is 40, so a start at x + 20 and a stop before x + w - 20 keep the pots within
    // the row, and steps of at least 50 keep them apart. A row of 40 or less stays empty.
    for (double cx = x + 20; cx < x + w - 20; cx += rng.range(50, 80)) {
        const double pw = rng.range(26, 40), ph = rng.range(24, 36);
        // The plant comes first so that the pot hides its lower leaves.
        bush(cr, rng, cx, bottom - ph - pw * 0.3, pw * 0.8, mix(p.accent2, rgb(0x3f7a2a), 0.6));
        cairo_move_to(cr, cx - pw / 2, bottom - ph);
        cairo_line_to(cr, cx + pw / 2, bottom - ph);
        cairo_line_to(cr, cx + pw * 0.38, bottom);
        cairo_line_to(cr, cx - pw * 0.38, bottom);
        cairo_close_path(cr);
        fillAndOutline(cr, mix(p.wood, rgb(0xb05a30), 0.5), 1.4, 0.3);
    }
}

void jars(cairo_t* cr, Rng& rng, double x, double bottom, double w, const Palette& p) {
    // Lids are up to 34 wide, equal to the smallest step, so neighbours can touch but not overlap.
    for (double cx = x + 16; cx < x + w - 16; cx += rng.range(34, 52)) {
        const double jw = rng.range(22, 32), jh = rng.range(30, 48);
        roundedRect(cr, cx - jw / 2, bottom - jh, jw, jh, 6);
        fillShadedPreserve(cr, mix(p.things[std::size_t(rng.below(4))], rgb(0xd0e0e0), 0.4), 0.3);
        setColor(cr, shade(p.shadow, -0.2), 0.7);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_rectangle(cr, cx - jw / 2 - 1, bottom - jh - 5, jw + 2, 7);
        fillAndOutline(cr, p.metal, 1, 0.3);
        cairo_rectangle(cr, cx - jw / 2 + 3, bottom - jh * 0.6, jw - 6, jh * 0.3);
        setColor(cr, rgb(0xf4ecd8), 0.85);
        cairo_fill(cr);
    }
}

// Scatters cut-out objects over recipe.area, dimmed towards the room's darker colours. Only their
// centres are held inside the area, so pictures may stick out by half their size. avoid must leave
// at least one kind whenever count is above zero, since each item picks from what remains.
void clutter(cairo_t* cr, Rng& rng, const Palette& p, const ClutterRecipe& recipe,
             const std::vector<std::string_view>& avoid) {
    std::vector<const ObjectKind*> kinds;
    for (int i = 0; i < objectKindCount(); ++i) {
        const ObjectKind& k = objectKind(i);
        if (std::find(avoid.begin(), avoid.end(), k.name) == avoid.end()) kinds.push_back(&k);
    }
    for (int i = 0; i < recipe.count; ++i) {
        CutOutRequest r;
        r.kind = kinds[std::size_t(rng.below(int(kinds.size())))];
        r.ink = p.ink(rng.below(8));
        r.size = rng.range(recipe.minSize, recipe.maxSize);
        r.angle = rng.range(-recipe.maxAngle, recipe.maxAngle);
        // With recipe.dim = 0.5 the items range from 0.3 to 0.6, so some recede more than others.
        r.dim = recipe.dim * rng.range(0.6, 1.2);
        r.dimTowards = mix(p.shadow, p.bottom, 0.5);
        r.shadow = 0.45;
        Surface s = renderCutOut(r);
        const double x = recipe.area.x + rng.range(0, recipe.area.w);
        const double y = recipe.area.y + rng.range(0, recipe.area.h);
        cairo_set_source_surface(cr, s.get(), x - cairo_image_surface_get_width(s.get()) / 2.0,
                                 y - cairo_image_surface_get_height(s.get()) / 2.0);
        cairo_paint(cr);
    }
}

void lightPool(cairo_t* cr, double x, double y, double r, Rgb color, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, color.r, color.g, color.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, color.r, color.g, color.b, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// The middle stays clear out to 35% of the shorter side. The outer radius lies beyond the corners,
// so they do not get the full strength: at 800 by 600 the fade runs from 210 to 600, and a corner,
// 500 away, gets about 74% of it.
void vignette(cairo_t* cr, double w, double h, double strength) {
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, std::min(w, h) * 0.35, w / 2,
                                                     h / 2, std::hypot(w, h) * 0.6);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.05, 0.02, 0, strength);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// Strokes are very faint, 3 to 8% opaque, so the texture comes from many of them overlapping.
// Light and shadow tones are equally likely, which keeps the overall brightness roughly balanced.
// The round cap stays set afterwards.
void brushStrokes(cairo_t* cr, Rng& rng, double w, double h, const Palette& p, int count) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < count; ++i) {
        const double x = rng.range(0, w), y = rng.range(0, h), a = rng.range(-0.6, 0.6);
        const double len = rng.range(10, 40);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + len * 0.3, y + len * a * 0.3 - 2, x + len * 0.7,
                       y + len * a * 0.7 + 2, x + len, y + len * a);
        const Rgb c = rng.uniform() < 0.5 ? p.light : p.shadow;
        setColor(cr, c, rng.range(0.03, 0.08));
        cairo_set_line_width(cr, rng.range(2, 6));
        cairo_stroke(cr);
    }
}

}  // namespace content
