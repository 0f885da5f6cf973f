/*
 * Draws every kind of object the tool knows as vector paint around the origin, y downwards, and
 * finds the painters by name or by index. A painter receives a cairo context and an Ink, lays its
 * parts from back to front so that later ones hide the joints of earlier ones, and leaves filling
 * and outlining largely to a few shared helpers. Two tables pair names with painters: a search by
 * name goes through both, while the index and the count see the first alone. Painters keep no data
 * between calls, but line width, cap, join and colour stay set on the context, and those that
 * rotate it save and restore around their work.
 */
#include "Objects.h"

#include <array>
#include <cmath>
#include <string>

namespace content {
namespace {

// A full turn in radians. Rings below are built from an outer arc run from 0 to kTau and an inner
// one run back from kTau to 0: the opposite directions cancel under cairo's default winding rule
// and leave the hole open.
constexpr double kTau = 2 * M_PI;

// Finishes the current path in the given colour with the ink's outline width. Painters begin their
// next shape straight afterwards without cairo_new_path, so this call has to use the path up, or
// shapes would pile up in one path. Parts that should look soft pass a contrast below the default
// 0.35, down to 0.1 for rims and the surface of a drink.
void body(cairo_t* cr, Rgb c, const Ink& ink, double contrast = 0.35) {
    fillAndOutline(cr, c, ink.outline, contrast);
}

// A thick rounded stroke with a darker rim, for handles, stems and wires.
void stick(cairo_t* cr, double x0, double y0, double x1, double y1, double w, Rgb c,
           const Ink& ink) {
    // Round caps carry each end half a line width past its end point, which helps a stick run into
    // the part it joins. The cap stays set on the context after the call.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    setColor(cr, shade(c, -0.6), 0.9);
    // The dark stroke is wider by 1.6 outlines, so 0.8 of an outline shows on each side once the
    // colour covers its middle: with w 4 and an outline of 2 it is 7.2 wide and leaves 1.6 a side.
    cairo_set_line_width(cr, w + ink.outline * 1.6);
    // The path is kept for the second, narrower stroke. The dark one has to come first, or it
    // would bury the colour.
    cairo_stroke_preserve(cr);
    setColor(cr, c);
    cairo_set_line_width(cr, w);
    cairo_stroke(cr);
}

// The same two strokes as stick, along a cubic curve. The middle two points only pull the curve,
// which does not pass through them in general: a handle with ends at y -38 and control points at y
// -58 rises to y -53, three quarters of the way.
void curveStick(cairo_t* cr, double x0, double y0, double cx1, double cy1, double cx2, double cy2,
                double x1, double y1, double w, Rgb c, const Ink& ink) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, cx1, cy1, cx2, cy2, x1, y1);
    setColor(cr, shade(c, -0.6), 0.9);
    cairo_set_line_width(cr, w + ink.outline * 1.6);
    cairo_stroke_preserve(cr);
    setColor(cr, c);
    cairo_set_line_width(cr, w);
    cairo_stroke(cr);
}

// A see-through white ellipse with no outline, for a highlight. It has to follow the part it
// lights, since a later fill would cover it.
void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.45) {
    ellipsePath(cr, cx, cy, rx, ry);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_fill(cr);
}

// A circle with the ink's outline; dot is the plain one for marks too small to carry a rim.
void disc(cairo_t* cr, double cx, double cy, double r, Rgb c, const Ink& ink) {
    ellipsePath(cr, cx, cy, r, r);
    body(cr, c, ink);
}

// A filled circle without an outline, so its size is exactly r whatever the ink's outline width.
void dot(cairo_t* cr, double cx, double cy, double r, Rgb c, double a = 1) {
    ellipsePath(cr, cx, cy, r, r);
    setColor(cr, c, a);
    cairo_fill(cr);
}

// Blends the ink's metal with a fixed yellow, so that gold things read as gold yet still lean
// towards the colours they are drawn with.
Rgb gold(const Ink& ink) { return mix(ink.metal, rgb(0xd8a830), 0.6); }

// Bow, shaft and teeth form one path, so they are filled and outlined together. The bow ends at x
// -11 and the shaft starts at -12, and the teeth start at y 4 inside a shaft that reaches 5; these
// overlaps leave no gaps. They fill solid only under the winding rule, as all the overlapping
// parts run clockwise.
void drawKey(cairo_t* cr, const Ink& ink) {
    const Rgb c = gold(ink);
    // A new sub-path keeps cairo from drawing a line from the current point to the start of the
    // arc; every ring needs it before its inner circle at least.
    cairo_new_sub_path(cr);
    cairo_arc(cr, -30, 0, 19, 0, kTau);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, -30, 0, 8, kTau, 0);
    cairo_rectangle(cr, -12, -5, 60, 10);
    cairo_rectangle(cr, 30, 4, 7, 15);
    cairo_rectangle(cr, 41, 4, 7, 11);
    body(cr, c, ink);
    gloss(cr, -36, -8, 6, 3);
}

// Saucer, handle, bowl, then the drink. The handle is a whole ring from x 23 to 49, and the bowl
// painted over it hides the left part, so only the loop outside the wall remains.
void drawCup(cairo_t* cr, const Ink& ink) {
    ellipsePath(cr, 0, 30, 50, 10);
    body(cr, ink.second, ink);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 36, -2, 13, 0, kTau);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 36, -2, 7, kTau, 0);
    body(cr, ink.main, ink);
    cairo_move_to(cr, -36, -22);
    cairo_line_to(cr, 36, -22);
    cairo_curve_to(cr, 36, 10, 22, 26, 0, 26);
    cairo_curve_to(cr, -22, 26, -36, 10, -36, -22);
    cairo_close_path(cr);
    body(cr, ink.main, ink);
    ellipsePath(cr, 0, -22, 36, 6);
    body(cr, shade(ink.wood, -0.3), ink, 0.1);
    cairo_move_to(cr, -30, -6);
    cairo_line_to(cr, 30, -6);
    setColor(cr, ink.accent, 0.9);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// The clapper is painted before the bell. Its dot spans y 27 to 45 and the rim ellipse reaches
// down to 37, so only the lowest 8 units show beneath.
void drawBell(cairo_t* cr, const Ink& ink) {
    const Rgb c = gold(ink);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -40, 8, 0, kTau);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 0, -40, 4, kTau, 0);
    body(cr, c, ink);
    dot(cr, 0, 36, 9, shade(c, -0.3));
    cairo_move_to(cr, -40, 30);
    cairo_curve_to(cr, -30, 20, -30, 0, -26, -14);
    cairo_curve_to(cr, -22, -34, 22, -34, 26, -14);
    cairo_curve_to(cr, 30, 0, 30, 20, 40, 30);
    cairo_close_path(cr);
    body(cr, c, ink);
    ellipsePath(cr, 0, 30, 40, 7);
    body(cr, shade(c, -0.15), ink);
    gloss(cr, -12, -12, 5, 12, 0.4);
}

// The feather is built lying along the x axis, where its barbs are easy to space, and the rotation
// of -0.7 radians, about 40 degrees anticlockwise, tilts the whole. Restoring at the end keeps the
// tilt from reaching whatever is drawn next.
void drawFeather(cairo_t* cr, const Ink& ink) {
    cairo_save(cr);
    cairo_rotate(cr, -0.7);
    cairo_move_to(cr, -50, 0);
    cairo_curve_to(cr, -30, -18, 20, -20, 50, -2);
    cairo_curve_to(cr, 20, 16, -25, 14, -50, 0);
    cairo_close_path(cr);
    body(cr, ink.main, ink);
    cairo_set_line_width(cr, 1.6);
    setColor(cr, shade(ink.main, -0.4), 0.8);
    // Nine pairs of barbs, 10 units apart, shorten towards both ends as the vane narrows: the
    // upper tip lies at y -11 in the middle and at -11 + 4 * 1.2 = -6.2 for the outermost.
    for (int i = -4; i <= 4; ++i) {
        const double x = i * 10.0;
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 8, -11 + std::abs(i) * 1.2);
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 8, 10 - std::abs(i) * 1.1);
    }
    // All barbs are stroked in one go, so the 0.8 opacity is applied once and lines that touch do
    // not darken each other.
    cairo_stroke(cr);
    // The shaft comes last to cover the roots of the barbs. It starts at x -60, 10 units before
    // the vane, and so leaves a bare quill.
    stick(cr, -60, 2, 48, -1, 2.5, shade(ink.second, 0.5), ink);
    cairo_restore(cr);
}

// Built upwards from the dish: wax from y 42 to -20, its lighter top, a short wick to -28, and the
// flame from there to -52. The flame is filled with a gradient directly, without body, so it has
// no outline and looks lit.
void drawCandle(cairo_t* cr, const Ink& ink) {
    ellipsePath(cr, 0, 42, 34, 8);
    body(cr, ink.metal, ink);
    cairo_rectangle(cr, -14, -20, 28, 62);
    body(cr, shade(ink.second, 0.45), ink);
    ellipsePath(cr, 0, -20, 14, 4);
    body(cr, shade(ink.second, 0.6), ink, 0.1);
    stick(cr, 0, -22, 0, -28, 1.5, rgb(0x302010), ink);
    cairo_move_to(cr, 0, -52);
    cairo_curve_to(cr, 10, -40, 8, -28, 0, -28);
    cairo_curve_to(cr, -8, -28, -10, -40, 0, -52);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, -34, 1, 0, -36, 12);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgb(p, 1, 1, 0.55, 0.1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference while the pattern is its source, so this one can be
    // released at once; leaving it out would leak a pattern with every candle.
    cairo_pattern_destroy(p);
}

// The page block goes under the cover and is shifted from it: pages reach x 34 and y 44, the cover
// only x 32 and y 42, which leaves 2 units of paper showing at the right and the bottom.
void drawBook(cairo_t* cr, const Ink& ink) {
    cairo_save(cr);
    cairo_rotate(cr, -0.12);
    roundedRect(cr, -34, -44, 68, 88, 4);
    body(cr, rgb(0xf4ead0), ink, 0.15);
    roundedRect(cr, -40, -46, 72, 88, 5);
    body(cr, ink.main, ink);
    cairo_rectangle(cr, -40, -46, 12, 88);
    body(cr, shade(ink.main, -0.25), ink, 0.2);
    cairo_rectangle(cr, -18, -28, 38, 14);
    body(cr, gold(ink), ink, 0.2);
    // Two gilt bands cross the spine, which is 12 wide from x -40 to -28; the rotation still in
    // force tilts them with the book.
    cairo_move_to(cr, -40, 30);
    cairo_line_to(cr, -28, 30);
    cairo_move_to(cr, -40, -30);
    cairo_line_to(cr, -28, -30);
    setColor(cr, gold(ink));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The outline goes down the right side and back up the left with mirrored control points, and both
// halves meet in the dip at (0, -26). The stalk starts at y -24, just inside the dip, so it must
// be painted after the fruit.
void drawApple(cairo_t* cr, const Ink& ink) {
    // A fixed red is mixed into the accent so that the fruit stays an apple in any palette. Other
    // things with a colour of their own, such as the pear, lemon, carrot and crab, are handled the
    // same way.
    const Rgb c = mix(ink.accent, rgb(0xc02820), 0.6);
    cairo_move_to(cr, 0, -26);
    cairo_curve_to(cr, 20, -44, 50, -30, 44, 2);
    cairo_curve_to(cr, 40, 30, 18, 48, 0, 38);
    cairo_curve_to(cr, -18, 48, -40, 30, -44, 2);
    cairo_curve_to(cr, -50, -30, -20, -44, 0, -26);
    cairo_close_path(cr);
    body(cr, c, ink);
    gloss(cr, -20, -10, 7, 12, 0.35);
    stick(cr, 0, -24, 4, -46, 4, shade(ink.wood, -0.2), ink);
    cairo_move_to(cr, 6, -38);
    cairo_curve_to(cr, 14, -52, 30, -50, 34, -44);
    cairo_curve_to(cr, 26, -34, 14, -34, 6, -38);
    body(cr, mix(ink.second, rgb(0x4a9a30), 0.6), ink);
}

// Two curves a side, a narrow one for the neck and a wide one for the belly, join at (20, -6) and
// its mirror point. A change to one side has to be mirrored in the other, since nothing here
// derives one from the other.
void drawPear(cairo_t* cr, const Ink& ink) {
    const Rgb c = mix(ink.main, rgb(0xb8c040), 0.65);
    cairo_move_to(cr, 0, -40);
    cairo_curve_to(cr, 14, -40, 14, -18, 20, -6);
    cairo_curve_to(cr, 40, 14, 36, 46, 0, 46);
    cairo_curve_to(cr, -36, 46, -40, 14, -20, -6);
    cairo_curve_to(cr, -14, -18, -14, -40, 0, -40);
    cairo_close_path(cr);
    body(cr, c, ink);
    gloss(cr, -14, 14, 6, 12, 0.3);
    stick(cr, 0, -38, 6, -52, 3.5, shade(ink.wood, -0.3), ink);
}

// The cork spans y -58 to -46 and is painted over the neck, which starts at -50, so the two
// overlap by 4 units. The label takes the full width of 48 between the straight walls, and the
// gloss comes after it to run across its top edge.
void drawBottle(cairo_t* cr, const Ink& ink) {
    const Rgb glass = mix(ink.second, rgb(0x3a7a50), 0.5);
    cairo_move_to(cr, -8, -50);
    cairo_line_to(cr, 8, -50);
    cairo_line_to(cr, 8, -26);
    cairo_curve_to(cr, 24, -20, 24, -14, 24, -6);
    cairo_line_to(cr, 24, 44);
    cairo_curve_to(cr, 24, 50, -24, 50, -24, 44);
    cairo_line_to(cr, -24, -6);
    cairo_curve_to(cr, -24, -14, -24, -20, -8, -26);
    cairo_close_path(cr);
    body(cr, glass, ink);
    cairo_rectangle(cr, -7, -58, 14, 12);
    body(cr, ink.wood, ink);
    cairo_rectangle(cr, -24, 4, 48, 24);
    body(cr, shade(ink.accent, 0.4), ink, 0.15);
    gloss(cr, -14, -2, 4, 14, 0.35);
}

// Each half is drawn once per sign s. For s = 1 the blade's tip is at y -9 while its finger ring
// is at y 16, so the halves cross at the origin, where the rivet sits.
void drawScissors(cairo_t* cr, const Ink& ink) {
    cairo_save(cr);
    cairo_rotate(cr, -0.5);
    for (int s : {-1, 1}) {
        cairo_move_to(cr, -4, 0);
        cairo_line_to(cr, 56, s * -9);
        cairo_line_to(cr, 58, s * -5);
        cairo_line_to(cr, 4, s * 6);
        cairo_close_path(cr);
        body(cr, ink.metal, ink);
    }
    // The rings need a loop of their own: both blades are finished first, so that the arms of the
    // handles lie over both blade roots.
    for (int s : {-1, 1}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, -30, s * 16, 14, 0, kTau);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, -30, s * 16, 8, kTau, 0);
        body(cr, ink.accent, ink);
        stick(cr, -18, s * 10, -2, s * 2, 6, ink.accent, ink);
    }
    dot(cr, 0, 0, 3.5, shade(ink.metal, -0.5));
    cairo_restore(cr);
}

// The handle runs up to y -30, and the head, painted second, covers it down to y -20, so 10 units
// of wood are hidden and the head looks fitted on. The head tapers to the left: its edge is 18
// units high at x -34 and 16 at x 36 between cut corners.
void drawHammer(cairo_t* cr, const Ink& ink) {
    cairo_save(cr);
    cairo_rotate(cr, 0.6);
    roundedRect(cr, -6, -30, 12, 82, 5);
    body(cr, ink.wood, ink);
    cairo_move_to(cr, -34, -46);
    cairo_line_to(cr, 30, -46);
    cairo_line_to(cr, 36, -40);
    cairo_line_to(cr, 36, -24);
    cairo_line_to(cr, 30, -20);
    cairo_line_to(cr, -20, -20);
    cairo_line_to(cr, -34, -28);
    cairo_close_path(cr);
    body(cr, ink.metal, ink);
    gloss(cr, 0, -40, 18, 2.5, 0.4);
    cairo_restore(cr);
}

// A bar and two round ends are filled as one shape, and the jaws are then cut out of the finished
// paint. The bar reaches x 34 on both sides and the circles start at 24, so the overlap holds the
// three together.
void drawWrench(cairo_t* cr, const Ink& ink) {
    cairo_save(cr);
    cairo_rotate(cr, -0.7);
    cairo_rectangle(cr, -34, -6, 68, 12);
    cairo_new_sub_path(cr);
    cairo_arc(cr, -40, 0, 16, 0, kTau);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 40, 0, 16, 0, kTau);
    body(cr, ink.metal, ink);
    cairo_rectangle(cr, 38, -6, 20, 12);
    cairo_rectangle(cr, -58, -6, 14, 12);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    // The clear operator erases whatever lies beneath, paint and alpha alike, and takes no notice
    // of the source colour. The painter therefore needs a surface that holds only this object; on
    // a finished scene it would cut through the background too.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    // Normal painting has to be back before the gloss, which would otherwise erase a strip instead
    // of lighting it.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    gloss(cr, 0, -2, 26, 2, 0.4);
    cairo_restore(cr);
}

// The pole and crook are painted first, and the canopy hides the upper pole. Its lower edge is
// worked from right to left, because the top curve ends at the right-hand corner.
void drawUmbrella(cairo_t* cr, const Ink& ink) {
    stick(cr, 0, -30, 0, 38, 3.5, shade(ink.metal, -0.2), ink);
    curveStick(cr, 0, 38, 0, 50, -14, 50, -14, 40, 4, ink.wood, ink);
    cairo_move_to(cr, -50, 0);
    cairo_curve_to(cr, -48, -34, 48, -34, 50, 0);
    // Five scallops, each 20 wide: i = 4 runs from x 50 to 30 with control points at 46 and 34,
    // and i = 0 ends at -50, where the outline started.
    for (int i = 4; i >= 0; --i) {
        const double x1 = -50 + i * 20.0;
        cairo_curve_to(cr, x1 + 16, -8, x1 + 4, -8, x1, 0);
    }
    cairo_close_path(cr);
    body(cr, ink.main, ink);
    cairo_set_line_width(cr, 1.8);
    setColor(cr, shade(ink.main, -0.45), 0.8);
    // Ribs go to the four inner points of the scallops, x -30, -10, 10 and 30; the two corners are
    // part of the outline already.
    for (int i = 1; i < 5; ++i) {
        cairo_move_to(cr, 0, -26);
        cairo_line_to(cr, -50 + i * 20.0, 0);
    }
    cairo_stroke(cr);
    dot(cr, 0, -30, 3.5, ink.metal);
}

// Loop, stem, case and dial are stacked so that each hides the joint before it: the stem spans y
// -38 to -30 and the case reaches up to -32. Case, dial, marks and hands all share the centre (0,
// 6), so moving the watch means changing that 6 everywhere.
void drawPocketWatch(cairo_t* cr, const Ink& ink) {
    const Rgb c = gold(ink);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -44, 8, 0, kTau);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 0, -44, 4, kTau, 0);
    body(cr, c, ink);
    cairo_rectangle(cr, -5, -38, 10, 8);
    body(cr, c, ink);
    disc(cr, 0, 6, 38, c, ink);
    disc(cr, 0, 6, 31, rgb(0xf6efdc), ink);
    cairo_set_line_width(cr, 2);
    setColor(cr, rgb(0x3a2a1a));
    // Twelve marks, 30 degrees apart, run from radius 25 to 29, inside the dial's 31. With y
    // downwards i = 0 lies at the right and i = 3 at the bottom, from (0, 31) to (0, 35).
    for (int i = 0; i < 12; ++i) {
        const double a = i * kTau / 12;
        cairo_move_to(cr, std::cos(a) * 25, 6 + std::sin(a) * 25);
        cairo_line_to(cr, std::cos(a) * 29, 6 + std::sin(a) * 29);
    }
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3);
    // The two hands are separate lines from the centre, one 20 units long and straight up, the
    // other about 15 long, down to the right.
    cairo_move_to(cr, 0, 6);
    cairo_line_to(cr, 0, -14);
    cairo_move_to(cr, 0, 6);
    cairo_line_to(cr, 14, 12);
    cairo_stroke(cr);
    gloss(cr, -12, -8, 10, 5, 0.3);
}

// The hollow of the bowl is a smaller, darker ellipse, set 2 units lower than the outer one and
// given a stronger contrast of 0.4, so that its edge reads as depth.
void drawSpoon(cairo_t* cr, const Ink& ink) {
    cairo_save(cr);
    cairo_rotate(cr, -0.8);
    roundedRect(cr, -4, -2, 8, 58, 4);
    body(cr, ink.metal, ink);
    ellipsePath(cr, 0, -28, 16, 24);
    body(cr, ink.metal, ink);
    ellipsePath(cr, 0, -26, 10, 16);
    body(cr, shade(ink.metal, -0.2), ink, 0.4);
    gloss(cr, -4, -34, 3, 8, 0.5);
    cairo_restore(cr);
}

// Handle, head and tines share one path and one body call, which gives them one colour and one
// outline width.
void drawFork(cairo_t* cr, const Ink& ink) {
    cairo_save(cr);
    cairo_rotate(cr, 0.7);
    roundedRect(cr, -4, -6, 8, 62, 4);
    cairo_move_to(cr, -14, -30);
    cairo_curve_to(cr, -14, -10, -8, -4, 0, -4);
    cairo_curve_to(cr, 8, -4, 14, -10, 14, -30);
    cairo_close_path(cr);
    // Tines start at x -14, -5.8, 2.4 and 10.6; with a width of 3.6 the last ends at 14.2, level
    // with the head's right side at 14, and gaps of 4.6 stay open between them.
    for (int i = 0; i < 4; ++i) cairo_rectangle(cr, -14 + i * 8.2, -56, 3.6, 28);
    body(cr, ink.metal, ink);
    cairo_restore(cr);
}

// Each side is a ring from radius 15 to 20 with a pane of the same inner radius. The pane is a
// pale blue at 0.35 opacity, so what lies behind the glasses shows through.
void drawGlasses(cairo_t* cr, const Ink& ink) {
    for (int s : {-1, 1}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, s * 24, 6, 20, 0, kTau);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, s * 24, 6, 15, kTau, 0);
        body(cr, ink.main, ink);
        ellipsePath(cr, s * 24, 6, 15, 15);
        cairo_set_source_rgba(cr, 0.75, 0.88, 1, 0.35);
        cairo_fill(cr);
        // The offset of -5 is not multiplied by s, so both highlights sit to the left of their
        // lens, as from a single light.
        gloss(cr, s * 24 - 5, 0, 5, 3, 0.6);
    }
    // The bridge ends at x -8 and 8, on the rims, which span 4 to 9 on each side at that height or
    // close to it; it is painted last to lie over them.
    curveStick(cr, -8, 2, -4, -6, 4, -6, 8, 2, 3.5, ink.main, ink);
    stick(cr, -43, 2, -52, -8, 3, ink.main, ink);
    stick(cr, 43, 2, 52, -8, 3, ink.main, ink);
}

// The brim is a full ellipse, and the crown painted over it hides its middle, which leaves the
// front and the sides of the brim in view.
void drawTopHat(cairo_t* cr, const Ink& ink) {
    ellipsePath(cr, 0, 34, 50, 12);
    body(cr, ink.main, ink);
    cairo_move_to(cr, -30, 34);
    cairo_line_to(cr, -26, -40);
    cairo_curve_to(cr, -10, -46, 10, -46, 26, -40);
    cairo_line_to(cr, 30, 34);
    cairo_curve_to(cr, 10, 40, -10, 40, -30, 34);
    cairo_close_path(cr);
    body(cr, ink.main, ink);
    // The band follows the slanting sides of the crown, which widen from 26 at y -40 to 30 at y
    // 34: that gives 28.9 at y 14 and 29.7 at y 28, hence the corners at 29 and 30.
    cairo_move_to(cr, -29, 14);
    cairo_line_to(cr, 29, 14);
    cairo_line_to(cr, 30, 28);
    cairo_curve_to(cr, 10, 34, -10, 34, -30, 28);
    cairo_close_path(cr);
    body(cr, ink.accent, ink);
    gloss(cr, -14, -14, 4, 18, 0.2);
}

// One outline gives the leather; the sole and the cuff are laid over it. The sole runs from x -31
// to 51, one unit past the leather at both ends, and covers its lower edge at y 44.
void drawBoot(cairo_t* cr, const Ink& ink) {
    cairo_move_to(cr, -26, -50);
    cairo_line_to(cr, 8, -50);
    cairo_line_to(cr, 10, 8);
    cairo_curve_to(cr, 30, 12, 50, 18, 50, 34);
    cairo_line_to(cr, 50, 44);
    cairo_line_to(cr, -30, 44);
    cairo_line_to(cr, -30, 10);
    cairo_close_path(cr);
    body(cr, ink.wood, ink);
    cairo_rectangle(cr, -31, 36, 82, 9);
    body(cr, shade(ink.wood, -0.5), ink, 0.2);
    cairo_rectangle(cr, -27, -50, 36, 10);
    body(cr, shade(ink.wood, -0.25), ink, 0.2);
    // Four eyelets at y -30, -20, -10 and 0 start below the cuff, which ends at y -40.
    for (int i = 0; i < 4; ++i) dot(cr, 6, -30 + i * 10.0, 2, ink.metal);
}

// Drawn along the x axis and tilted by the rotation. The midrib starts at x -56, 10 units before
// the blade, and that bare piece is the stalk.
void drawLeaf(cairo_t* cr, const Ink& ink) {
    const Rgb c = mix(ink.second, rgb(0x5a9a2a), 0.5);
    cairo_save(cr);
    cairo_rotate(cr, -0.6);
    cairo_move_to(cr, -46, 0);
    cairo_curve_to(cr, -20, -34, 30, -30, 46, 0);
    cairo_curve_to(cr, 30, 30, -20, 34, -46, 0);
    cairo_close_path(cr);
    body(cr, c, ink);
    cairo_set_line_width(cr, 2.2);
    setColor(cr, shade(c, -0.45));
    cairo_move_to(cr, -56, 0);
    cairo_line_to(cr, 40, 0);
    // Seven pairs of veins, 11 units apart, rise 14 units in the middle and 14 - 3 * 2 = 8 at the
    // ends, so they shorten as the blade narrows.
    for (int i = -3; i <= 3; ++i) {
        cairo_move_to(cr, i * 11.0, 0);
        cairo_line_to(cr, i * 11.0 + 10, -14 + std::abs(i) * 2.0);
        cairo_move_to(cr, i * 11.0, 0);
        cairo_line_to(cr, i * 11.0 + 10, 14 - std::abs(i) * 2.0);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Lays a closed star around the origin and leaves painting to the caller. Corners alternate
// between the two radii, M_PI / points apart, starting with an outer one at angle rot: for 5
// points, radii 50 and 20 and rot -M_PI / 2, the first is (0, -50), straight up, and the next
// about (11.8, -16.2).
void starPath(cairo_t* cr, int points, double outer, double inner, double rot) {
    for (int i = 0; i < points * 2; ++i) {
        const double a = rot + i * M_PI / points;
        const double r = i % 2 ? inner : outer;
        // The first corner moves instead of drawing, so the star is not tied to a point left over
        // from an earlier path.
        if (i == 0)
            cairo_move_to(cr, std::cos(a) * r, std::sin(a) * r);
        else
            cairo_line_to(cr, std::cos(a) * r, std::sin(a) * r);
    }
    cairo_close_path(cr);
}

void drawStarfish(cairo_t* cr, const Ink& ink) {
    const Rgb c = mix(ink.accent, rgb(0xe07040), 0.6);
    starPath(cr, 5, 50, 20, -M_PI / 2);
    // Round joins are set before the outline, as mitred ones would stretch the five tips into
    // spikes. The join stays on the context, since nothing is restored here.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    body(cr, c, ink);
    // Three dots at 11, 22 and 33 units along each arm of 50. The angles start at -M_PI / 2 like
    // the star itself; if one start changes the other must too, or the dots leave the arms.
    for (int i = 0; i < 5; ++i) {
        const double a = -M_PI / 2 + i * kTau / 5;
        for (int j = 1; j <= 3; ++j)
            dot(cr, std::cos(a) * j * 11, std::sin(a) * j * 11, 2.2, shade(c, 0.5));
    }
}

// The fish looks left. The tail begins at x 30 and the body, painted after it, reaches 36, so the
// joint is covered.
void drawFish(cairo_t* cr, const Ink& ink) {
    cairo_move_to(cr, 30, 0);
    cairo_line_to(cr, 52, -20);
    cairo_line_to(cr, 48, 0);
    cairo_line_to(cr, 52, 20);
    cairo_close_path(cr);
    body(cr, shade(ink.main, -0.1), ink);
    cairo_move_to(cr, -48, 0);
    cairo_curve_to(cr, -30, -30, 20, -28, 36, 0);
    cairo_curve_to(cr, 20, 28, -30, 30, -48, 0);
    cairo_close_path(cr);
    body(cr, ink.main, ink);
    // The fin is an open curve; the fill closes it with a straight line between its ends, which
    // lies within the body.
    cairo_move_to(cr, -4, -20);
    cairo_curve_to(cr, 4, -32, 16, -30, 20, -18);
    body(cr, ink.accent, ink);
    cairo_set_line_width(cr, 2);
    setColor(cr, shade(ink.main, -0.45));
    cairo_move_to(cr, -22, -14);
    cairo_curve_to(cr, -16, -6, -16, 6, -22, 14);
    cairo_stroke(cr);
    // White first, then the smaller black pupil over it; the other way round the pupil would
    // vanish.
    dot(cr, -34, -4, 4.5, rgb(0xffffff));
    dot(cr, -34, -4, 2.5, rgb(0x101010));
}

// A fan of nine corners on the upper half of an ellipse, joined to a hinge at (0, 42). i = 0 gives
// (-48, 6), i = 4 the top at (0, -40) and i = 8 gives (48, 6); the edges between them are
// straight.
void drawShell(cairo_t* cr, const Ink& ink) {
    const Rgb c = mix(ink.second, rgb(0xf0c8b0), 0.6);
    cairo_move_to(cr, 0, 42);
    for (int i = 0; i <= 8; ++i) {
        const double a = M_PI + i * M_PI / 8;
        cairo_line_to(cr, std::cos(a) * 48, 6 + std::sin(a) * 46);
    }
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    body(cr, c, ink);
    cairo_set_line_width(cr, 2.2);
    setColor(cr, shade(c, -0.45));
    // Ribs skip i = 0 and 8, which are the sides of the fan, and use radii 4 units smaller, so
    // they end short of the edge.
    for (int i = 1; i < 8; ++i) {
        const double a = M_PI + i * M_PI / 8;
        cairo_move_to(cr, 0, 42);
        cairo_line_to(cr, std::cos(a) * 44, 6 + std::sin(a) * 42);
    }
    cairo_stroke(cr);
    // The hinge plate is painted after the ribs and hides the spot at (0, 42) where all seven run
    // together.
    cairo_rectangle(cr, -12, 38, 24, 10);
    body(cr, c, ink);
}

// Ring, crossbar, shank, arms and flukes, all in one metal. The shank starts at y -34, within the
// ring, whose lower edge is at -33.
void drawAnchor(cairo_t* cr, const Ink& ink) {
    const Rgb c = ink.metal;
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -42, 9, 0, kTau);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 0, -42, 4.5, kTau, 0);
    body(cr, c, ink);
    stick(cr, -22, -24, 22, -24, 6, c, ink);
    stick(cr, 0, -34, 0, 40, 8, c, ink);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Going backwards from 0.95 to 0.05 of a half turn passes through the bottom, because y points
    // down: the arc dips to (0, 48). It is stroked twice, like a stick, since the helpers draw no
    // arcs.
    cairo_arc_negative(cr, 0, 8, 40, M_PI * 0.95, M_PI * 0.05);
    setColor(cr, shade(c, -0.6), 0.9);
    cairo_set_line_width(cr, 8 + ink.outline * 1.6);
    cairo_stroke_preserve(cr);
    setColor(cr, c);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    // One fluke a side, mirrored by s, is set over the ends of the arc, which lie at about x 39.5
    // and y 14.
    for (int s : {-1, 1}) {
        cairo_move_to(cr, s * 40, 0);
        cairo_line_to(cr, s * 50, 18);
        cairo_line_to(cr, s * 34, 16);
        cairo_close_path(cr);
        body(cr, c, ink);
    }
}

// The carrying loop goes first, so that the roof covers its feet at y -38. The glass takes a warm
// gradient instead of a flat colour and so cannot go through body.
void drawLantern(cairo_t* cr, const Ink& ink) {
    const Rgb frame = shade(ink.metal, -0.3);
    curveStick(cr, -14, -38, -14, -58, 14, -58, 14, -38, 3.5, frame, ink);
    cairo_move_to(cr, -24, -30);
    cairo_line_to(cr, 0, -44);
    cairo_line_to(cr, 24, -30);
    cairo_close_path(cr);
    body(cr, frame, ink);
    roundedRect(cr, -20, -30, 40, 58, 4);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 2, 0, 0, 30);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.95, 0.6);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.95, 0.6, 0.2);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    // The outline that body would have added is stroked by hand here, at the ink's own width, on
    // the path kept by the fill.
    setColor(cr, shade(frame, -0.4));
    cairo_set_line_width(cr, ink.outline);
    cairo_stroke(cr);
    // Three bars at the two edges and the middle of the glass are painted over its glow, and the
    // base then covers their lower ends at y 28.
    for (int x : {-20, 0, 20}) stick(cr, x, -30, x, 28, 3, frame, ink);
    cairo_rectangle(cr, -26, 28, 52, 10);
    body(cr, frame, ink);
}

// Handle and spout are painted before the belly, which is an ellipse 68 wide. The root of the
// spout, at x -28 and -24, lies inside it and is hidden, so the spout seems to grow out of the
// side.
void drawTeapot(cairo_t* cr, const Ink& ink) {
    curveStick(cr, 28, -14, 52, -18, 52, 20, 28, 18, 6, ink.main, ink);
    cairo_move_to(cr, -28, 8);
    cairo_curve_to(cr, -40, 0, -44, -22, -54, -26);
    cairo_line_to(cr, -50, -32);
    cairo_curve_to(cr, -40, -26, -34, -10, -24, -6);
    cairo_close_path(cr);
    body(cr, ink.main, ink);
    ellipsePath(cr, 0, 8, 34, 28);
    body(cr, ink.main, ink);
    ellipsePath(cr, 0, -18, 20, 6);
    body(cr, shade(ink.main, -0.1), ink);
    dot(cr, 0, -26, 6, ink.accent);
    // A band of see-through accent, flat and narrower than the belly at 52 units, so it stays
    // clear of the outline.
    ellipsePath(cr, 0, 10, 26, 5);
    setColor(cr, ink.accent, 0.8);
    cairo_fill(cr);
    gloss(cr, -14, -2, 6, 10, 0.35);
}

// The handle is a ring around x 30, and the body, painted next, ends at x 24. The hole spans x 20
// to 40, so from 24 to 40 it stays open to the background.
void drawMug(cairo_t* cr, const Ink& ink) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, 30, 2, 18, 0, kTau);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 30, 2, 10, kTau, 0);
    body(cr, ink.main, ink);
    roundedRect(cr, -32, -36, 56, 76, 7);
    body(cr, ink.main, ink);
    ellipsePath(cr, -4, -34, 26, 5);
    body(cr, shade(ink.wood, -0.4), ink, 0.1);
    cairo_rectangle(cr, -32, -4, 56, 12);
    body(cr, ink.accent, ink, 0.15);
}

// The band lies between radii 28 and 36 around (0, 12), so its top spans y -24 to -16. The stone
// reaches from y -46 down to -16 and is painted over the band, which makes it look set into the
// ring.
void drawRing(cairo_t* cr, const Ink& ink) {
    const Rgb c = gold(ink);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 12, 36, 0, kTau);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 0, 12, 28, kTau, 0);
    body(cr, c, ink);
    cairo_move_to(cr, 0, -46);
    cairo_line_to(cr, 16, -30);
    cairo_line_to(cr, 0, -16);
    cairo_line_to(cr, -16, -30);
    cairo_close_path(cr);
    body(cr, mix(ink.accent, rgb(0x60c0ff), 0.5), ink);
    gloss(cr, -4, -32, 4, 3, 0.7);
}

void drawCoin(cairo_t* cr, const Ink& ink) {
    const Rgb c = gold(ink);
    // The same circle in a darker gold, moved 3 units right and down, shows as a crescent beside
    // the face and gives the coin its thickness.
    ellipsePath(cr, 3, 3, 44, 44);
    setColor(cr, shade(c, -0.45));
    cairo_fill(cr);
    disc(cr, 0, 0, 44, c, ink);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 36, 0, kTau);
    setColor(cr, shade(c, -0.35));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The raised star reaches radius 22, well inside the groove at 36. It starts at -M_PI / 2 to
    // stand on two points.
    starPath(cr, 5, 22, 9, -M_PI / 2);
    body(cr, shade(c, 0.2), ink, 0.3);
}

// The zigzag gives five upper corners, three of them tips. The lower edge at y 30 disappears under
// the band, which spans y 22 to 36.
void drawCrown(cairo_t* cr, const Ink& ink) {
    const Rgb c = gold(ink);
    cairo_move_to(cr, -46, 30);
    cairo_line_to(cr, -50, -26);
    cairo_line_to(cr, -24, 0);
    cairo_line_to(cr, 0, -36);
    cairo_line_to(cr, 24, 0);
    cairo_line_to(cr, 50, -26);
    cairo_line_to(cr, 46, 30);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    body(cr, c, ink);
    cairo_rectangle(cr, -46, 22, 92, 14);
    body(cr, shade(c, -0.1), ink);
    // Each ball sits 2 units above its tip: -38 over the middle one at -36, and -28 over the outer
    // ones at -26.
    for (int x : {-50, 0, 50}) dot(cr, x, x == 0 ? -38 : -28, 5.5, shade(c, 0.3));
    for (int i = -1; i <= 1; ++i) {
        ellipsePath(cr, i * 28, 29, 5, 4);
        body(cr, i == 0 ? rgb(0xc02030) : mix(ink.accent, rgb(0x2050c0), 0.5), ink, 0.3);
    }
}

// Built upright and turned clockwise by an eighth of a turn. The tip at (0, -72) therefore ends
// near (51, -51), which keeps so long a thing about as wide and high as the others.
void drawSword(cairo_t* cr, const Ink& ink) {
    cairo_save(cr);
    cairo_rotate(cr, M_PI / 4);
    cairo_move_to(cr, -5, -20);
    cairo_line_to(cr, -5, -62);
    cairo_line_to(cr, 0, -72);
    cairo_line_to(cr, 5, -62);
    cairo_line_to(cr, 5, -20);
    cairo_close_path(cr);
    body(cr, shade(ink.metal, 0.2), ink);
    // Guard, grip and pommel follow the blade in that order. The blade ends at y -20, under the
    // guard around y -18, and the pommel covers the end of the grip at y 8.
    stick(cr, -20, -18, 20, -18, 6, gold(ink), ink);
    roundedRect(cr, -4, -16, 8, 24, 3);
    body(cr, ink.wood, ink);
    disc(cr, 0, 12, 7, gold(ink), ink);
    cairo_restore(cr);
}

// The right wall runs downwards and the left one comes back up with mirrored points. The mouth is
// an ellipse around y -48, 15 units to a side, and hides the flat top edge, which has 14.
void drawVase(cairo_t* cr, const Ink& ink) {
    cairo_move_to(cr, -14, -48);
    cairo_line_to(cr, 14, -48);
    cairo_curve_to(cr, 10, -34, 10, -28, 14, -22);
    cairo_curve_to(cr, 44, 0, 40, 38, 16, 48);
    cairo_line_to(cr, -16, 48);
    cairo_curve_to(cr, -40, 38, -44, 0, -14, -22);
    cairo_curve_to(cr, -10, -28, -10, -34, -14, -48);
    cairo_close_path(cr);
    body(cr, ink.main, ink);
    // Both stripes sag in the middle, the upper from y 4 to 8.5, so that they seem to run around a
    // round belly.
    cairo_move_to(cr, -32, 4);
    cairo_curve_to(cr, -10, 10, 10, 10, 32, 4);
    cairo_move_to(cr, -30, 18);
    cairo_curve_to(cr, -10, 24, 10, 24, 30, 18);
    setColor(cr, ink.accent, 0.9);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    ellipsePath(cr, 0, -48, 15, 4);
    body(cr, shade(ink.main, -0.3), ink, 0.1);
    gloss(cr, -18, 4, 4, 14, 0.3);
}

// The stalk starts at y 0 and the cap reaches lower, to about y 8 in the middle, so the stalk's
// flat top is hidden as long as the cap comes second.
void drawMushroom(cairo_t* cr, const Ink& ink) {
    cairo_move_to(cr, -12, 0);
    cairo_curve_to(cr, -14, 24, -16, 36, -20, 44);
    cairo_line_to(cr, 20, 44);
    cairo_curve_to(cr, 16, 36, 14, 24, 12, 0);
    cairo_close_path(cr);
    body(cr, rgb(0xf2e6cc), ink, 0.2);
    cairo_move_to(cr, -50, 4);
    cairo_curve_to(cr, -50, -50, 50, -50, 50, 4);
    cairo_curve_to(cr, 20, 10, -20, 10, -50, 4);
    cairo_close_path(cr);
    body(cr, mix(ink.accent, rgb(0xc83020), 0.5), ink);
    // Spots are listed as x, y and radius, and are kept within the cap; the smallest one sits near
    // the right edge, where there is least room.
    for (auto [x, y, r] : std::array<std::array<double, 3>, 5>{
             {{-26, -12, 6}, {0, -28, 7}, {24, -14, 6}, {-8, -6, 4}, {36, -2, 3.5}}})
        dot(cr, x, y, r, rgb(0xfff6e8), 0.95);
}

// The stem and its one leaf go under the bloom, whose centre is at (0, -14).
void drawFlower(cairo_t* cr, const Ink& ink) {
    stick(cr, 0, 0, 0, 52, 4, mix(ink.second, rgb(0x4a8a2a), 0.6), ink);
    cairo_move_to(cr, 0, 34);
    cairo_curve_to(cr, 10, 20, 26, 22, 30, 26);
    cairo_curve_to(cr, 22, 36, 8, 38, 0, 34);
    body(cr, mix(ink.second, rgb(0x4a8a2a), 0.6), ink);
    for (int i = 0; i < 6; ++i) {
        cairo_save(cr);
        // Moving before turning makes each petal swing around the centre of the bloom; in the
        // other order the centre itself would circle the origin. Save and restore within the loop
        // keep the six turns from adding up.
        cairo_translate(cr, 0, -14);
        cairo_rotate(cr, i * kTau / 6);
        // A petal covers 1 to 37 units from the centre, and the disc of radius 11 painted
        // afterwards hides the crowded roots.
        ellipsePath(cr, 0, -19, 11, 18);
        body(cr, ink.accent, ink);
        cairo_restore(cr);
    }
    disc(cr, 0, -14, 11, rgb(0xf0c030), ink);
}

// Both sides come from one set of numbers mirrored by s. The wings touch or nearly touch the
// middle line, at x 0 and 2, and the body, 5 units to a side, goes on last to cover the seam.
void drawButterfly(cairo_t* cr, const Ink& ink) {
    for (int s : {-1, 1}) {
        ellipsePath(cr, s * 24, -14, 24, 20);
        body(cr, ink.accent, ink);
        ellipsePath(cr, s * 18, 18, 16, 14);
        body(cr, shade(ink.accent, -0.15), ink);
        dot(cr, s * 26, -16, 6, shade(ink.main, 0.5), 0.9);
        curveStick(cr, s * 2, -28, s * 6, -40, s * 12, -46, s * 16, -48, 1.5, rgb(0x2a2018), ink);
    }
    ellipsePath(cr, 0, 2, 5, 28);
    body(cr, rgb(0x3a2a20), ink);
}

// A sheet with seams drawn on it. The flap is the V from the upper corners to (0, 8), and the wax
// seal of radius 9 around (0, 6) hides its point.
void drawEnvelope(cairo_t* cr, const Ink& ink) {
    cairo_rectangle(cr, -48, -30, 96, 62);
    body(cr, shade(ink.second, 0.55), ink, 0.15);
    cairo_move_to(cr, -48, -30);
    cairo_line_to(cr, 0, 8);
    cairo_line_to(cr, 48, -30);
    setColor(cr, shade(ink.second, -0.3));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    // The lower seams stop at x -10 and 10 on y 0, where they meet the flap: its edge there is at
    // 8 - 38 * 10 / 48, about 0.1. They reuse the colour and the width set for the flap.
    cairo_move_to(cr, -48, 32);
    cairo_line_to(cr, -10, 0);
    cairo_move_to(cr, 48, 32);
    cairo_line_to(cr, 10, 0);
    cairo_stroke(cr);
    disc(cr, 0, 6, 9, mix(ink.accent, rgb(0xb02020), 0.6), ink);
}

// Laid out along the x axis from rubber to point and tilted at the end. Each part overlaps the one
// before or meets it exactly: the sleeve spans x -48 to -38 over a shaft from -40, and the rubber
// covers the sleeve's first 2 units.
void drawPencil(cairo_t* cr, const Ink& ink) {
    cairo_save(cr);
    cairo_rotate(cr, -0.6);
    cairo_rectangle(cr, -40, -8, 66, 16);
    body(cr, mix(ink.accent, rgb(0xe8b020), 0.5), ink);
    cairo_move_to(cr, 26, -8);
    cairo_line_to(cr, 50, 0);
    cairo_line_to(cr, 26, 8);
    cairo_close_path(cr);
    body(cr, rgb(0xe8c8a0), ink, 0.2);
    // The lead is the last 8 of the cone's 24 units, so its half width is 8 * 8 / 24, about 2.7;
    // with any other value its corners would leave the cone's edges.
    cairo_move_to(cr, 42, -2.7);
    cairo_line_to(cr, 50, 0);
    cairo_line_to(cr, 42, 2.7);
    cairo_close_path(cr);
    setColor(cr, rgb(0x302820));
    cairo_fill(cr);
    cairo_rectangle(cr, -48, -8, 10, 16);
    body(cr, ink.metal, ink);
    roundedRect(cr, -58, -8, 12, 16, 4);
    body(cr, rgb(0xe89090), ink);
    cairo_restore(cr);
}

// The handle is painted first. Its end point (16, 16) is about 36.8 from the lens centre, just
// outside the rim's 34, but the round cap reaches 5 further in and the rim covers it, so no gap
// shows.
void drawMagnifier(cairo_t* cr, const Ink& ink) {
    stick(cr, 16, 16, 46, 46, 10, ink.wood, ink);
    cairo_new_sub_path(cr);
    cairo_arc(cr, -10, -10, 34, 0, kTau);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, -10, -10, 27, kTau, 0);
    body(cr, gold(ink), ink);
    ellipsePath(cr, -10, -10, 27, 27);
    // The glass is only tinted, at 0.3 opacity, so that what lies beneath stays visible.
    cairo_set_source_rgba(cr, 0.8, 0.92, 1, 0.3);
    cairo_fill(cr);
    gloss(cr, -20, -20, 9, 5, 0.55);
}

// One closed band: over the top along the outer radius, down the left leg, back over the top along
// the inner radius, and down the right leg. The second arc must run the opposite way, or the path
// would cross itself. The gap between the legs, from x -28 to 28, stays open at the bottom.
void drawHorseshoe(cairo_t* cr, const Ink& ink) {
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 0, 0, 44, M_PI * 0.02, M_PI * 0.98);
    cairo_line_to(cr, -44, 46);
    cairo_line_to(cr, -28, 46);
    cairo_arc(cr, 0, 0, 28, M_PI * 0.98, M_PI * 0.02);
    cairo_line_to(cr, 28, 46);
    cairo_line_to(cr, 44, 46);
    cairo_close_path(cr);
    body(cr, ink.metal, ink);
    // Seven nail holes lie on radius 36, midway between 28 and 44. The added half step centres
    // them: i = 3 falls exactly at the top, (0, -36).
    for (int i = 0; i < 7; ++i) {
        const double a = M_PI + (i + 0.5) * M_PI / 7;
        dot(cr, std::cos(a) * 36, std::sin(a) * 36, 2.6, shade(ink.metal, -0.6));
    }
}

// A shaft and four knobs in one path, so that the outline belongs to a single shape. The knobs of
// one end are 18 apart with radius 11 and so overlap by 4.
void drawBone(cairo_t* cr, const Ink& ink) {
    cairo_save(cr);
    cairo_rotate(cr, -0.4);
    const Rgb c = rgb(0xf0e6d0);
    cairo_rectangle(cr, -36, -8, 72, 16);
    for (int sx : {-1, 1})
        for (int sy : {-1, 1}) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, sx * 40, sy * 9, 11, 0, kTau);
        }
    // The winding rule is asked for by name because the parts overlap; under the even-odd rule the
    // shared areas would turn into holes. The restore below puts the earlier rule back.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    body(cr, mix(c, ink.second, 0.15), ink, 0.25);
    cairo_restore(cr);
}

// Always shows five: four pips 20 units out from the centre in both directions and one in the
// middle, painted after the face and turned with it by about 14 degrees.
void drawDie(cairo_t* cr, const Ink& ink) {
    cairo_save(cr);
    cairo_rotate(cr, 0.25);
    roundedRect(cr, -40, -40, 80, 80, 14);
    body(cr, rgb(0xf6f0e4), ink, 0.25);
    for (auto [x, y] :
         std::array<std::array<double, 2>, 5>{{{-20, -20}, {20, -20}, {0, 0}, {-20, 20}, {20, 20}}})
        dot(cr, x, y, 7, mix(ink.main, rgb(0x201010), 0.6));
    cairo_restore(cr);
}

// Three tufts of green go first, and the root, whose top edge bulges up to y -34.5, covers their
// feet at y -30.
void drawCarrot(cairo_t* cr, const Ink& ink) {
    cairo_save(cr);
    cairo_rotate(cr, 0.6);
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, i * 5.0, -30);
        cairo_curve_to(cr, i * 18.0 - 6, -50, i * 18.0 + 6, -58, i * 16.0, -60);
        cairo_curve_to(cr, i * 8.0 + 4, -50, i * 4.0 + 4, -40, i * 5.0 + 6, -30);
        body(cr, mix(ink.second, rgb(0x4a9a2a), 0.6), ink);
    }
    cairo_move_to(cr, -16, -30);
    cairo_curve_to(cr, -16, -36, 16, -36, 16, -30);
    cairo_line_to(cr, 2, 50);
    cairo_line_to(cr, -2, 50);
    cairo_close_path(cr);
    body(cr, mix(ink.accent, rgb(0xe87820), 0.65), ink);
    cairo_set_line_width(cr, 1.8);
    setColor(cr, rgb(0x8a4010), 0.7);
    // Four short creases, each 14 lower and 1.5 further right than the one before, the first from
    // (-12, -14) to (-4, -12).
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, -12 + i * 1.5, -14 + i * 14.0);
        cairo_line_to(cr, -4 + i * 1.5, -12 + i * 14.0);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Both stalks end at (10, -46), where the leaf starts too, so the three have to move together. The
// stalks' lower ends lie within the two fruits, which are painted over them.
void drawCherry(cairo_t* cr, const Ink& ink) {
    const Rgb stem = mix(ink.second, rgb(0x4a7a2a), 0.6);
    curveStick(cr, -20, 16, -16, -14, 0, -34, 10, -46, 3, stem, ink);
    curveStick(cr, 22, 20, 20, -10, 14, -30, 10, -46, 3, stem, ink);
    const Rgb red = mix(ink.accent, rgb(0xb01828), 0.65);
    disc(cr, -22, 26, 20, red, ink);
    disc(cr, 22, 30, 20, shade(red, -0.1), ink);
    gloss(cr, -28, 18, 5, 4, 0.5);
    gloss(cr, 16, 22, 5, 4, 0.5);
    cairo_move_to(cr, 10, -46);
    cairo_curve_to(cr, 20, -58, 38, -56, 44, -48);
    cairo_curve_to(cr, 34, -38, 20, -38, 10, -46);
    body(cr, stem, ink);
}

// The nut's flat top at y -6 is hidden by the cap, whose lower edge bulges down to about y 0.5.
void drawAcorn(cairo_t* cr, const Ink& ink) {
    cairo_move_to(cr, -26, -6);
    cairo_curve_to(cr, -28, 26, -10, 44, 0, 50);
    cairo_curve_to(cr, 10, 44, 28, 26, 26, -6);
    cairo_close_path(cr);
    body(cr, mix(ink.wood, rgb(0xb07838), 0.5), ink);
    cairo_move_to(cr, -34, -4);
    cairo_curve_to(cr, -34, -40, 34, -40, 34, -4);
    cairo_curve_to(cr, 10, 2, -10, 2, -34, -4);
    cairo_close_path(cr);
    body(cr, shade(ink.wood, -0.35), ink);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, shade(ink.wood, -0.7), 0.7);
    // Five crosses, 12 wide and 12 apart, touch side by side from x -30 to 30 and make the scales
    // of the cap.
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, i * 12.0 - 6, -22);
        cairo_line_to(cr, i * 12.0 + 6, -6);
        cairo_move_to(cr, i * 12.0 + 6, -22);
        cairo_line_to(cr, i * 12.0 - 6, -6);
    }
    cairo_stroke(cr);
    stick(cr, 0, -30, 4, -44, 4, shade(ink.wood, -0.4), ink);
}

// The bird looks left. Tail, body and head are stacked first; the beak's base at x -43 lies just
// inside the head, which ends at -44, so it leaves no gap.
void drawBird(cairo_t* cr, const Ink& ink) {
    cairo_move_to(cr, 30, -6);
    cairo_line_to(cr, 52, -14);
    cairo_line_to(cr, 48, 4);
    cairo_close_path(cr);
    body(cr, shade(ink.main, -0.2), ink);
    ellipsePath(cr, 4, 4, 32, 22);
    body(cr, ink.main, ink);
    disc(cr, -28, -14, 16, ink.main, ink);
    cairo_move_to(cr, -43, -16);
    cairo_line_to(cr, -56, -12);
    cairo_line_to(cr, -43, -8);
    cairo_close_path(cr);
    body(cr, rgb(0xe8a020), ink);
    // The wing is left open and closes along its last point, which is the first one again. The
    // pale breast patch after it has no outline, so it reads as plumage and not as a part.
    cairo_move_to(cr, -10, -4);
    cairo_curve_to(cr, 4, -14, 26, -10, 34, 4);
    cairo_curve_to(cr, 18, 12, 0, 10, -10, -4);
    body(cr, shade(ink.main, -0.25), ink);
    ellipsePath(cr, -14, 14, 14, 8);
    setColor(cr, shade(ink.accent, 0.3), 0.8);
    cairo_fill(cr);
    dot(cr, -32, -17, 3, rgb(0x101010));
    stick(cr, -2, 24, -4, 36, 2, rgb(0x6a4a20), ink);
    stick(cr, 10, 24, 10, 36, 2, rgb(0x6a4a20), ink);
}

// Each side has two curves meeting at y 16, below the middle: 64 units lie above that point and 32
// below, which makes the top slender and the bottom blunt.
void drawEgg(cairo_t* cr, const Ink& ink) {
    cairo_move_to(cr, 0, -48);
    cairo_curve_to(cr, 30, -48, 36, 10, 34, 16);
    cairo_curve_to(cr, 32, 40, 16, 48, 0, 48);
    cairo_curve_to(cr, -16, 48, -32, 40, -34, 16);
    cairo_curve_to(cr, -36, 10, -30, -48, 0, -48);
    cairo_close_path(cr);
    body(cr, mix(ink.second, rgb(0xf4e4c8), 0.7), ink, 0.3);
    gloss(cr, -12, -18, 6, 12, 0.35);
}

// Four mirrored curves meet at the two tips. The control points next to a tip, 10 in and 8 up or
// down, keep it pointed; moving them straight above the tip would round it into an ellipse.
void drawLemon(cairo_t* cr, const Ink& ink) {
    cairo_move_to(cr, -50, 0);
    cairo_curve_to(cr, -40, -8, -40, -32, 0, -32);
    cairo_curve_to(cr, 40, -32, 40, -8, 50, 0);
    cairo_curve_to(cr, 40, 8, 40, 32, 0, 32);
    cairo_curve_to(cr, -40, 32, -40, 8, -50, 0);
    cairo_close_path(cr);
    body(cr, mix(ink.accent, rgb(0xf0d030), 0.7), ink);
    gloss(cr, -10, -14, 14, 5, 0.35);
}

// The glass narrows to a neck 8 wide at y 0. It is see-through at 0.55 opacity, so it is filled
// and outlined by hand instead of with body.
void drawHourglass(cairo_t* cr, const Ink& ink) {
    cairo_move_to(cr, -26, -40);
    cairo_line_to(cr, 26, -40);
    cairo_curve_to(cr, 26, -14, 4, -8, 4, 0);
    cairo_curve_to(cr, 4, 8, 26, 14, 26, 40);
    cairo_line_to(cr, -26, 40);
    cairo_curve_to(cr, -26, 14, -4, 8, -4, 0);
    cairo_curve_to(cr, -4, -8, -26, -14, -26, -40);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.85, 0.92, 0.95, 0.55);
    cairo_fill_preserve(cr);
    setColor(cr, shade(ink.metal, -0.4));
    cairo_set_line_width(cr, ink.outline);
    cairo_stroke(cr);
    // The heap below and the wedge above share one path and one fill. They are painted after the
    // glass and opaque, so the sand keeps its full colour.
    cairo_move_to(cr, -18, 38);
    cairo_curve_to(cr, -14, 22, 14, 22, 18, 38);
    cairo_close_path(cr);
    cairo_move_to(cr, -14, -24);
    cairo_line_to(cr, 14, -24);
    cairo_line_to(cr, 0, -4);
    cairo_close_path(cr);
    setColor(cr, rgb(0xe0b860));
    cairo_fill(cr);
    // Plates 10 high are centred on y -46 and 46, just beyond the glass, which ends at 40 on both
    // sides; the two posts then join them.
    for (int y : {-46, 46}) {
        roundedRect(cr, -36, y - 5, 72, 10, 3);
        body(cr, ink.wood, ink);
    }
    stick(cr, -32, -40, -32, 40, 4, ink.wood, ink);
    stick(cr, 32, -40, 32, 40, 4, ink.wood, ink);
}

// The outline climbs the left side, rounds the fingertips, and returns over the thumb on the
// right. The cuff is painted over the lower edge at y 44 and reaches y 48.
void drawMitten(cairo_t* cr, const Ink& ink) {
    cairo_move_to(cr, -26, 44);
    cairo_line_to(cr, -28, -16);
    cairo_curve_to(cr, -30, -50, 24, -54, 26, -14);
    cairo_line_to(cr, 26, 0);
    cairo_curve_to(cr, 34, -12, 50, -6, 40, 8);
    cairo_curve_to(cr, 32, 20, 28, 28, 24, 44);
    cairo_close_path(cr);
    body(cr, ink.main, ink);
    roundedRect(cr, -30, 30, 58, 18, 5);
    body(cr, shade(ink.main, 0.5), ink, 0.2);
    cairo_set_line_width(cr, 3);
    setColor(cr, ink.accent, 0.9);
    // Three zigzags 12 units apart, at y -18, -6 and 6. Each begins with a move, so they remain
    // separate lines within one stroke.
    for (int i = 0; i < 3; ++i) {
        const double y = -18 + i * 12.0;
        cairo_move_to(cr, -22, y);
        cairo_line_to(cr, -12, y - 6);
        cairo_line_to(cr, -2, y);
        cairo_line_to(cr, 8, y - 6);
        cairo_line_to(cr, 18, y);
    }
    cairo_stroke(cr);
}

// The leg is straight from y -46 to 10, x -20 to 14, so cuff and stripe can be plain rectangles 34
// wide; a stripe lower than y 10 would no longer fit the curve of the foot.
void drawSock(cairo_t* cr, const Ink& ink) {
    cairo_move_to(cr, -20, -46);
    cairo_line_to(cr, 14, -46);
    cairo_line_to(cr, 14, 10);
    cairo_curve_to(cr, 40, 12, 50, 24, 46, 36);
    cairo_curve_to(cr, 42, 50, 10, 48, -4, 40);
    cairo_curve_to(cr, -16, 34, -20, 24, -20, 10);
    cairo_close_path(cr);
    body(cr, ink.second, ink);
    cairo_rectangle(cr, -20, -46, 34, 12);
    body(cr, ink.accent, ink, 0.2);
    cairo_rectangle(cr, -20, -22, 34, 8);
    body(cr, ink.accent, ink, 0.2);
}

// Neck and head go first, and the body, which starts at y -20, covers the last 8 units of a neck
// that ends at -12.
void drawGuitar(cairo_t* cr, const Ink& ink) {
    cairo_save(cr);
    cairo_rotate(cr, 0.7);
    roundedRect(cr, -5, -62, 10, 50, 2);
    body(cr, shade(ink.wood, -0.4), ink);
    roundedRect(cr, -8, -72, 16, 14, 3);
    body(cr, shade(ink.wood, -0.5), ink);
    cairo_move_to(cr, 0, -20);
    cairo_curve_to(cr, 24, -22, 24, 0, 14, 6);
    cairo_curve_to(cr, 34, 14, 30, 44, 0, 44);
    cairo_curve_to(cr, -30, 44, -34, 14, -14, 6);
    cairo_curve_to(cr, -24, 0, -24, -22, 0, -20);
    cairo_close_path(cr);
    body(cr, ink.wood, ink);
    disc(cr, 0, 8, 7, rgb(0x201008), ink);
    cairo_rectangle(cr, -9, 24, 18, 4);
    setColor(cr, rgb(0x201008));
    cairo_fill(cr);
    cairo_set_line_width(cr, 0.8);
    setColor(cr, rgb(0xf0f0e0));
    // Three strings, 2.5 apart, run from the head at y -62 to the bridge at y 26. They are last
    // because they pass over the neck, the body and the sound hole.
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, i * 2.5, -62);
        cairo_line_to(cr, i * 2.5, 26);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Handle, sleeve and bristles lie along the x axis. The sleeve covers the handle's last 2 units,
// and the bristles start exactly where it ends, at x 20, with the same height of 14.
void drawPaintbrush(cairo_t* cr, const Ink& ink) {
    cairo_save(cr);
    cairo_rotate(cr, -0.8);
    roundedRect(cr, -58, -5, 64, 10, 5);
    body(cr, ink.wood, ink);
    cairo_rectangle(cr, 4, -7, 16, 14);
    body(cr, ink.metal, ink);
    cairo_move_to(cr, 20, -7);
    cairo_curve_to(cr, 40, -9, 50, -2, 56, 0);
    cairo_curve_to(cr, 50, 2, 40, 9, 20, 7);
    cairo_close_path(cr);
    body(cr, ink.accent, ink);
    cairo_restore(cr);
}

// Legs, arms and claws of both sides are finished before the shell, which hides the roots of the
// legs: the lowest, at x 20 and y 22, still lies inside its ellipse.
void drawCrab(cairo_t* cr, const Ink& ink) {
    const Rgb c = mix(ink.accent, rgb(0xd04020), 0.6);
    for (int s : {-1, 1}) {
        // The roots are 7 apart and the feet 10, so the three legs fan out.
        for (int i = 0; i < 3; ++i)
            stick(cr, s * 20, 8 + i * 7.0, s * 44, 18 + i * 10.0, 3, c, ink);
        stick(cr, s * 22, -6, s * 36, -24, 4, c, ink);
        cairo_move_to(cr, s * 36, -24);
        cairo_curve_to(cr, s * 24, -40, s * 40, -52, s * 50, -40);
        // The inward corner at 38, between tips at 50 and 48, is the gap of the open claw.
        cairo_line_to(cr, s * 38, -34);
        cairo_line_to(cr, s * 48, -28);
        cairo_curve_to(cr, s * 44, -20, s * 38, -20, s * 36, -24);
        body(cr, c, ink);
    }
    ellipsePath(cr, 0, 8, 30, 20);
    body(cr, c, ink);
    // The eyes have a loop of their own after the shell, because their stalks start on top of it.
    for (int s : {-1, 1}) {
        stick(cr, s * 8, -8, s * 10, -18, 2, c, ink);
        dot(cr, s * 10, -20, 3.5, rgb(0x101010));
    }
}

// Handle and spout come before the tank, whose right side at x 28 covers the spout's upper corner
// at x 26. The small block at the spout's end is centred near its tip.
void drawWateringCan(cairo_t* cr, const Ink& ink) {
    curveStick(cr, -24, -20, -20, -46, 18, -46, 20, -20, 5, ink.metal, ink);
    cairo_move_to(cr, 26, 10);
    cairo_line_to(cr, 52, -24);
    cairo_line_to(cr, 56, -20);
    cairo_line_to(cr, 30, 24);
    cairo_close_path(cr);
    body(cr, ink.metal, ink);
    roundedRect(cr, 48, -30, 10, 10, 3);
    body(cr, ink.metal, ink);
    roundedRect(cr, -36, -20, 64, 62, 8);
    body(cr, ink.main, ink);
    gloss(cr, -22, 0, 4, 14, 0.3);
}

// Things of particular rooms: found by name for a room's clutter, never
// drawn as the general junk every room gets a little of.
void drawScroll(cairo_t* cr, const Ink& ink) {
    const Rgb paper = mix(rgb(0xf0e2c0), ink.second, 0.12);
    cairo_save(cr);
    cairo_rotate(cr, -0.2);
    cairo_rectangle(cr, -34, -22, 68, 44);
    body(cr, paper, ink, 0.2);
    // Lines of writing at y -10, -2, 6 and 14 end at x 20 and 10 in turn, which looks like ragged
    // text.
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, -24, -10 + i * 8.0);
        cairo_line_to(cr, 20 - (i % 2) * 10.0, -10 + i * 8.0);
    }
    setColor(cr, shade(paper, -0.5), 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // At each end a roll of paper 56 high overlaps the sheet by 1 unit, and the rod laid over it
    // is 68 high, so 6 units of wood stand out above and below.
    for (double x : {-40.0, 40.0}) {
        roundedRect(cr, x - 7, -28, 14, 56, 6);
        body(cr, shade(paper, -0.1), ink, 0.3);
        roundedRect(cr, x - 4, -34, 8, 68, 3);
        body(cr, ink.wood, ink);
    }
    cairo_restore(cr);
}

// The stand goes first and the ball last. The post rises to y 30, and the ball reaches 28, so the
// round cap of the post closes the gap.
void drawGlobe(cairo_t* cr, const Ink& ink) {
    roundedRect(cr, -26, 40, 52, 10, 4);
    body(cr, ink.wood, ink);
    stick(cr, 0, 30, 0, 42, 6, ink.wood, ink);
    // Half a turn around the ball's centre, from lower right of the bottom through the left to the
    // top, gives the mounting arc. Its radius 42 against the ball's 34 leaves clear space between
    // them.
    cairo_arc(cr, 0, -6, 42, M_PI * 0.6, M_PI * 1.6);
    setColor(cr, gold(ink));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    disc(cr, 0, -6, 34, mix(ink.second, rgb(0x3a7ab0), 0.6), ink);
    cairo_move_to(cr, -20, -26);
    cairo_curve_to(cr, -4, -30, 4, -16, -6, -8);
    cairo_curve_to(cr, -14, 0, -24, -10, -20, -26);
    cairo_move_to(cr, 8, 0);
    cairo_curve_to(cr, 22, -4, 26, 12, 14, 20);
    cairo_curve_to(cr, 6, 16, 2, 6, 8, 0);
    setColor(cr, mix(ink.main, rgb(0x6a9a3a), 0.6));
    cairo_fill(cr);
    gloss(cr, -12, -20, 8, 5);
}

// The handle starts at x 26, under the pan, which reaches 28. The darker inner circle, 8 units
// smaller, turns the flat disc into a pan with a rim.
void drawPan(cairo_t* cr, const Ink& ink) {
    cairo_save(cr);
    cairo_rotate(cr, 0.3);
    stick(cr, 26, 0, 58, 0, 9, ink.wood, ink);
    disc(cr, -8, 0, 36, shade(ink.metal, -0.35), ink);
    ellipsePath(cr, -8, 0, 28, 28);
    setColor(cr, shade(ink.metal, -0.6), 0.8);
    cairo_fill(cr);
    gloss(cr, -20, -14, 10, 4, 0.25);
    cairo_restore(cr);
}

// The bail is painted first so that its feet vanish behind the wall, and the dark ellipse at the
// top is last, to show the opening.
void drawBucket(cairo_t* cr, const Ink& ink) {
    curveStick(cr, -30, -22, -30, -56, 30, -56, 30, -22, 3, ink.metal, ink);
    cairo_move_to(cr, -34, -24);
    cairo_line_to(cr, 34, -24);
    cairo_line_to(cr, 26, 40);
    cairo_line_to(cr, -26, 40);
    cairo_close_path(cr);
    body(cr, ink.main, ink);
    for (double y : {-14.0, 28.0}) {
        // The hoops follow the taper: the left end moves in by 0.12 a unit and the width shrinks
        // by twice that, so they stay centred. At y -14 the hoop runs from -31.8 to 31.8, at y 28
        // from about -26.8 to 26.8.
        cairo_rectangle(cr, -33 + (y + 24) * 0.12, y, 66 - (y + 24) * 0.24, 6);
        body(cr, ink.metal, ink, 0.2);
    }
    ellipsePath(cr, 0, -24, 34, 6);
    body(cr, shade(ink.main, -0.4), ink, 0.1);
}

void drawBarrel(cairo_t* cr, const Ink& ink) {
    cairo_move_to(cr, -26, -44);
    cairo_curve_to(cr, -40, -20, -40, 20, -26, 44);
    cairo_line_to(cr, 26, 44);
    cairo_curve_to(cr, 40, 20, 40, -20, 26, -44);
    cairo_close_path(cr);
    body(cr, ink.wood, ink);
    // The control points at 1.5 times x bow the outer seams with the bulge, while the middle one,
    // at x 0, stays straight.
    for (double x : {-12.0, 0.0, 12.0}) {
        cairo_move_to(cr, x, -44);
        cairo_curve_to(cr, x * 1.5, -20, x * 1.5, 20, x, 44);
    }
    setColor(cr, shade(ink.wood, -0.4), 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (double y : {-30.0, 24.0}) {
        // The distance from the middle decides the length: the hoop at y -30 is 64.8 wide and the
        // one at 24 about 66.2, as the barrel is wider there.
        cairo_rectangle(cr, -36 + std::abs(y) * 0.12, y, 72 - std::abs(y) * 0.24, 7);
        body(cr, shade(ink.metal, -0.2), ink, 0.2);
    }
}

// The well of the plate lies 2 units lower than its centre, which tips the plate slightly towards
// the viewer. The painted line near the rim is a stroke on an ellipse between the two.
void drawPlate(cairo_t* cr, const Ink& ink) {
    ellipsePath(cr, 0, 0, 48, 30);
    body(cr, mix(rgb(0xf2eee4), ink.second, 0.1), ink, 0.2);
    ellipsePath(cr, 0, 2, 30, 18);
    setColor(cr, shade(mix(rgb(0xf2eee4), ink.second, 0.1), -0.12));
    cairo_fill(cr);
    ellipsePath(cr, 0, 0, 42, 25);
    setColor(cr, ink.main, 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void drawSaw(cairo_t* cr, const Ink& ink) {
    cairo_save(cr);
    cairo_rotate(cr, -0.35);
    cairo_move_to(cr, -56, -8);
    cairo_line_to(cr, 30, -14);
    cairo_line_to(cr, 30, 14);
    // Eleven teeth, 8 units apart, run from the handle to the toe: i = 0 gives the point (26, 17)
    // and the notch (22, 12), i = 10 gives (-54, 12) and (-58, 7). The half unit a step lifts the
    // teeth as the blade narrows.
    for (int i = 0; i < 11; ++i) {
        const double x = 30 - (i + 0.5) * 8, y = 12 - i * 0.5;
        cairo_line_to(cr, x, y + 5);
        cairo_line_to(cr, x - 4, y);
    }
    cairo_line_to(cr, -56, 6);
    cairo_close_path(cr);
    body(cr, ink.metal, ink, 0.3);
    roundedRect(cr, 26, -20, 30, 40, 8);
    cairo_new_sub_path(cr);
    roundedRect(cr, 34, -10, 14, 20, 5);
    // The even-odd rule opens the finger hole whichever way roundedRect runs its corners; with the
    // winding rule two outlines in the same direction would fill it.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    body(cr, ink.wood, ink);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_restore(cr);
}

// Things of the sky, so that a bird or an apple up there has company.
void drawCloud(cairo_t* cr, const Ink& ink) {
    const Rgb c = mix(rgb(0xf4f6fa), ink.main, 0.12);
    cairo_new_sub_path(cr);
    cairo_arc(cr, -26, 8, 20, 0, kTau);
    cairo_new_sub_path(cr);
    cairo_arc(cr, -4, -8, 26, 0, kTau);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 24, 2, 22, 0, kTau);
    roundedRect(cr, -44, 4, 88, 24, 12);
    // Three puffs and a flat slab overlap, and the winding rule merges them into one cloud. The
    // slab, down to y 28, gives it the level base.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    body(cr, c, ink, 0.2);
    gloss(cr, -8, -18, 14, 6, 0.5);
}

// The tail string is laid first from the sail's lower tip at y 40, then three bows whose points
// lie 5 units apart; each is 8 high, so they overlap.
void drawKite(cairo_t* cr, const Ink& ink) {
    curveStick(cr, 0, 40, -14, 50, 14, 58, 2, 60, 1.5, shade(ink.wood, -0.2), ink);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 0, 46 + i * 5.0);
        cairo_line_to(cr, -8, 42 + i * 5.0);
        cairo_line_to(cr, -8, 50 + i * 5.0);
        cairo_close_path(cr);
        body(cr, ink.accent, ink);
    }
    cairo_move_to(cr, 0, -48);
    cairo_line_to(cr, 30, -8);
    cairo_line_to(cr, 0, 40);
    cairo_line_to(cr, -30, -8);
    cairo_close_path(cr);
    body(cr, ink.main, ink);
    // The whole sail is already in the main colour; only the upper right and lower left quarters
    // are painted over, which gives the alternating pattern.
    cairo_move_to(cr, 0, -48);
    cairo_line_to(cr, 30, -8);
    cairo_line_to(cr, 0, -8);
    cairo_close_path(cr);
    body(cr, ink.second, ink);
    cairo_move_to(cr, 0, -8);
    cairo_line_to(cr, -30, -8);
    cairo_line_to(cr, 0, 40);
    cairo_close_path(cr);
    body(cr, ink.second, ink);
    // The two spars come last and cover the seams between the quarters.
    stick(cr, 0, -46, 0, 38, 1.6, shade(ink.wood, -0.2), ink);
    stick(cr, -28, -8, 28, -8, 1.6, shade(ink.wood, -0.2), ink);
}

// The cord is a single sagging curve, and the flags are hung on it by a formula of their own, so a
// change to the curve has to be made in both places.
void drawBunting(cairo_t* cr, const Ink& ink) {
    cairo_move_to(cr, -52, -20);
    cairo_curve_to(cr, -20, -4, 20, -4, 52, -20);
    setColor(cr, shade(ink.wood, -0.4));
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    const Rgb flags[] = {ink.main, ink.accent, ink.second, ink.main};
    for (int i = 0; i < 4; ++i) {
        // The height follows a parabola close to the cord, lowest at 16 * 0.75 = 12 units below
        // its ends: x -39 gives y -14.75 and x -13 gives y -8.75. Flags 22 wide every 26 units
        // leave gaps of 4.
        const double x = -39 + i * 26.0, y = -20 + 16 * (1 - std::pow((x) / 52, 2)) * 0.75;
        cairo_move_to(cr, x - 11, y);
        cairo_line_to(cr, x + 11, y);
        cairo_line_to(cr, x, y + 30);
        cairo_close_path(cr);
        body(cr, flags[i], ink);
    }
}

// Things of particular rooms: the music room's instruments and scores,
// the kitchen's pots and jars, the beach's towels, baskets of any room.
void drawDrum(cairo_t* cr, const Ink& ink) {
    cairo_move_to(cr, -40, -22);
    cairo_line_to(cr, -40, 26);
    cairo_curve_to(cr, -40, 40, 40, 40, 40, 26);
    cairo_line_to(cr, 40, -22);
    cairo_close_path(cr);
    body(cr, ink.main, ink);
    for (int i = 0; i < 5; ++i) {
        const double x = -36 + i * 18;
        cairo_move_to(cr, x, -18);
        cairo_line_to(cr, x + 9, 30);
    }
    setColor(cr, ink.accent, 0.9);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The skin is painted after the lacing and covers its upper ends, which start at y -18, inside
    // the ellipse.
    ellipsePath(cr, 0, -22, 40, 12);
    body(cr, mix(rgb(0xf0e6d0), ink.second, 0.15), ink, 0.2);
    stick(cr, 10, -40, 44, -60, 4, ink.wood, ink);
}

// Tube and bell are one outline, 8 high up to x 20 and then flaring to 44 at x 48. The loop,
// valves and mouthpiece are added over it.
void drawTrumpet(cairo_t* cr, const Ink& ink) {
    const Rgb brass = gold(ink);
    cairo_move_to(cr, -52, -4);
    cairo_line_to(cr, 20, -4);
    cairo_line_to(cr, 48, -22);
    cairo_line_to(cr, 48, 22);
    cairo_line_to(cr, 20, 4);
    cairo_line_to(cr, -52, 4);
    cairo_close_path(cr);
    body(cr, brass, ink);
    roundedRect(cr, -34, 4, 40, 16, 8);
    cairo_new_sub_path(cr);
    roundedRect(cr, -28, 8, 28, 8, 4);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    body(cr, brass, ink);
    // Nothing is saved or restored in this painter, so the rule has to be put back by hand. Left
    // as it was, it would turn the overlaps of shapes such as the key, drawn later on the same
    // context, into holes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (double x : {-20.0, -10.0, 0.0}) {
        cairo_rectangle(cr, x - 2.5, -16, 5, 12);
        body(cr, shade(brass, -0.2), ink, 0.3);
    }
    roundedRect(cr, -58, -6, 8, 12, 2);
    body(cr, shade(brass, -0.3), ink);
}

// A sheet with three staves of five lines and three notes on each. The lines share one stroke, so
// they all get the same single coat of see-through ink.
void drawScore(cairo_t* cr, const Ink& ink) {
    const Rgb paper = mix(rgb(0xf4ecd8), ink.second, 0.08);
    cairo_rectangle(cr, -36, -46, 72, 92);
    body(cr, paper, ink, 0.2);
    setColor(cr, shade(paper, -0.6), 0.8);
    cairo_set_line_width(cr, 1.2);
    for (int staff = 0; staff < 3; ++staff)
        for (int line = 0; line < 5; ++line) {
            const double y = -34 + staff * 28 + line * 3.5;
            cairo_move_to(cr, -30, y);
            cairo_line_to(cr, 30, y);
        }
    cairo_stroke(cr);
    for (int i = 0; i < 9; ++i) {
        // The remainder picks the column and the whole-number division the staff, so i / 3 must
        // stay integer. i = 4 gives x -24 + 20 + 4 = 0 and y -30 + 28 + 0 = -2; odd notes sit 4
        // lower.
        const double x = -24 + (i % 3) * 20 + (i / 3) * 4, y = -30 + (i / 3) * 28 + (i % 2) * 4;
        ellipsePath(cr, x, y, 3, 2.2);
        setColor(cr, rgb(0x201810));
        cairo_fill(cr);
    }
}

// The handle goes first, and the basket covers its feet, which end at y -10, 2 units below the
// rim.
void drawBasket(cairo_t* cr, const Ink& ink) {
    curveStick(cr, -34, -10, -30, -58, 30, -58, 34, -10, 5, ink.wood, ink);
    cairo_move_to(cr, -46, -12);
    cairo_line_to(cr, 46, -12);
    cairo_line_to(cr, 34, 36);
    cairo_line_to(cr, -34, 36);
    cairo_close_path(cr);
    body(cr, mix(ink.wood, rgb(0xc8a060), 0.5), ink);
    setColor(cr, shade(ink.wood, -0.45), 0.7);
    cairo_set_line_width(cr, 2);
    // Five rows, at y -2, 7, 16, 25 and 34. The 0.25 is the slope of the sides, 12 in over 48
    // down, so every row stays 2 units inside them.
    for (double y = -2; y < 36; y += 9) {
        cairo_move_to(cr, -44 + (y + 12) * 0.25, y);
        cairo_line_to(cr, 44 - (y + 12) * 0.25, y);
    }
    // Seven uprights lean inwards towards the narrow base: the outer ones go from x 36 at the top
    // to 27 at the bottom, within the base's 34.
    for (double x = -36; x <= 36; x += 12) {
        cairo_move_to(cr, x, -12);
        cairo_line_to(cr, x * 0.75, 36);
    }
    cairo_stroke(cr);
}

// A folded towel: three stripes, the middle one in the accent and the others in a paler main
// colour, stop 2 units short of both ends. The curved line near the right suggests the fold.
void drawTowel(cairo_t* cr, const Ink& ink) {
    roundedRect(cr, -50, -20, 100, 40, 8);
    body(cr, ink.main, ink, 0.25);
    for (double y : {-10.0, 0.0, 10.0}) {
        cairo_rectangle(cr, -48, y - 2.5, 96, 5);
        setColor(cr, y == 0 ? ink.accent : mix(ink.main, rgb(0xffffff), 0.6), 0.9);
        cairo_fill(cr);
    }
    cairo_move_to(cr, 30, -20);
    cairo_curve_to(cr, 40, -10, 40, 10, 30, 20);
    setColor(cr, shade(ink.main, -0.4), 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// The contents are painted over the glass at 0.8 opacity, not behind it, and leave 6 units of
// glass at the sides and the bottom. The lid reaches y -24 and so covers the jar's top edge at
// -26.
void drawJar(cairo_t* cr, const Ink& ink) {
    roundedRect(cr, -28, -26, 56, 70, 12);
    body(cr, mix(ink.second, rgb(0xe8f0f0), 0.5), ink, 0.3);
    roundedRect(cr, -22, -2, 44, 40, 8);
    setColor(cr, ink.main, 0.8);
    cairo_fill(cr);
    roundedRect(cr, -24, -42, 48, 18, 3);
    body(cr, ink.accent, ink);
    cairo_rectangle(cr, -16, 8, 32, 16);
    body(cr, rgb(0xf4ecd8), ink, 0.2);
    gloss(cr, -14, -12, 4, 9);
}

// The two grips come first: their inner ends at x 39 reach just under the wall at about 39.7. The
// lid is 42 to a side, slightly wider than the pot's 40, and hides its upper edge.
void drawPot(cairo_t* cr, const Ink& ink) {
    for (double x : {-48.0, 48.0}) {
        roundedRect(cr, x - 9, -12, 18, 8, 3);
        body(cr, shade(ink.metal, -0.3), ink);
    }
    cairo_move_to(cr, -40, -16);
    cairo_line_to(cr, 40, -16);
    cairo_line_to(cr, 36, 30);
    cairo_curve_to(cr, 34, 38, -34, 38, -36, 30);
    cairo_close_path(cr);
    body(cr, ink.main, ink);
    ellipsePath(cr, 0, -18, 42, 8);
    body(cr, shade(ink.main, 0.2), ink, 0.3);
    roundedRect(cr, -8, -32, 16, 10, 4);
    body(cr, ink.metal, ink);
    gloss(cr, -22, 4, 5, 12, 0.3);
}

// clang-format off
const ObjectKind kKinds[] = {
    {"key", drawKey},           {"cup", drawCup},           {"bell", drawBell},
    {"feather", drawFeather},   {"candle", drawCandle},     {"book", drawBook},
    {"apple", drawApple},       {"pear", drawPear},         {"bottle", drawBottle},
    {"scissors", drawScissors}, {"hammer", drawHammer},     {"wrench", drawWrench},
    {"umbrella", drawUmbrella}, {"watch", drawPocketWatch}, {"spoon", drawSpoon},
    {"fork", drawFork},         {"glasses", drawGlasses},   {"top hat", drawTopHat},
    {"boot", drawBoot},         {"leaf", drawLeaf},         {"starfish", drawStarfish},
    {"fish", drawFish},         {"shell", drawShell},       {"anchor", drawAnchor},
    {"lantern", drawLantern},   {"teapot", drawTeapot},     {"mug", drawMug},
    {"ring", drawRing},         {"coin", drawCoin},         {"crown", drawCrown},
    {"sword", drawSword},       {"vase", drawVase},         {"mushroom", drawMushroom},
    {"flower", drawFlower},     {"butterfly", drawButterfly}, {"envelope", drawEnvelope},
    {"pencil", drawPencil},     {"magnifier", drawMagnifier}, {"horseshoe", drawHorseshoe},
    {"bone", drawBone},         {"die", drawDie},           {"carrot", drawCarrot},
    {"cherries", drawCherry},   {"acorn", drawAcorn},       {"bird", drawBird},
    {"egg", drawEgg},           {"lemon", drawLemon},       {"hourglass", drawHourglass},
    {"mitten", drawMitten},     {"sock", drawSock},         {"guitar", drawGuitar},
    {"paintbrush", drawPaintbrush}, {"crab", drawCrab},     {"watering can", drawWateringCan},
};

// Found by name only: the things of particular rooms and skies.
const ObjectKind kRoomKinds[] = {
    {"cloud", drawCloud},       {"kite", drawKite},         {"bunting", drawBunting},
    {"scroll", drawScroll},     {"globe", drawGlobe},       {"pan", drawPan},
    {"bucket", drawBucket},     {"barrel", drawBarrel},     {"plate", drawPlate},
    {"saw", drawSaw},           {"drum", drawDrum},         {"trumpet", drawTrumpet},
    {"score", drawScore},       {"basket", drawBasket},     {"towel", drawTowel},
    {"jar", drawJar},           {"pot", drawPot},
};
// clang-format on

}  // namespace

// Compares whole names exactly, so "top hat" needs its space and its small letters. The first
// table is searched first and would win if a name stood in both. The pointer leads into a static
// table and stays valid as long as the program runs; an unknown or empty name gives nullptr.
const ObjectKind* findObject(std::string_view name) {
    for (const ObjectKind& k : kKinds)
        if (k.name == name) return &k;
    for (const ObjectKind& k : kRoomKinds)
        if (k.name == name) return &k;
    return nullptr;
}

// The name is copied into the message, so the exception does not depend on the text behind the
// view staying alive.
UnknownObjectKind::UnknownObjectKind(std::string_view name)
    : std::runtime_error("content: no object kind is named \"" + std::string(name) + "\"") {}

// For callers that cannot go on without the kind: an unknown name throws here, where findObject
// leaves the check to its caller.
const ObjectKind& objectNamed(std::string_view name) {
    if (const ObjectKind* k = findObject(name)) return *k;
    throw UnknownObjectKind(name);
}

// Counts the first table only, 54 kinds, and follows it when rows are added. Code that picks by
// index therefore never meets the kinds of particular rooms and skies.
int objectKindCount() { return int(std::size(kKinds)); }
// The index must lie from 0 to objectKindCount() - 1: 0 is the key and 53 the watering can. It is
// a position in the table, so inserting a row in the middle shifts every kind after it; append new
// ones if the old numbers matter.
const ObjectKind& objectKind(int index) { return kKinds[index]; }

}  // namespace content
