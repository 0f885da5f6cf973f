/*
 * Paints the game's interface pictures with cairo, from buttons and boards to the menu background
 * and the level frame, and saves each as a PNG. A caller looks a file name up with
 * findInterfaceImage, then hands the record and the name to writeInterfaceImage, which makes a
 * surface of the listed size, runs the painter on it and saves the result. Painters share nothing
 * but the canvas they are given, and compose the same few pieces: button face, board, plate, icons
 * and outlined text. Random detail is seeded from names, so a picture does not change from run to
 * run. Positions that must match the running game come from its layout constants.
 */
#include "Interface.h"

#include <cmath>
#include <string>

#include "Canvas.h"
#include "LevelArt.h"
#include "LevelPack.h"
#include "ObjectRender.h"
#include "ScenePieces.h"
#include "levels/LevelLayout.h"
#include "scenes/LevelSelectLayout.h"

namespace content {

// What a painter is given: a borrowed context, the picture's size in pixels, and the name of the
// file being written. The name is a view, so the caller's string has to live until the painter
// returns. It matters to the drawing too: board seeds its wood grain from it and levelButton reads
// its number out of it.
struct InterfaceCanvas {
    cairo_t* cr;
    double w, h;
    std::string_view file;
};

namespace {

namespace layout = hiddenten::levellayout;

const Rgb kWood = rgb(0x7a4a26), kGold = rgb(0xe8b84a), kParchment = rgb(0xf4e6c4);
const Rgb kGreen = rgb(0x3f9a4a), kBlue = rgb(0x3a6ab8), kRed = rgb(0xc0483a), kPlum = rgb(0x6a3a7a);
const Rgb kInk = rgb(0x3a2410), kWhite = rgb(0xffffff);

// A glossy button face filling the canvas, with room for its own shadow.
void buttonFace(cairo_t* cr, double w, double h, Rgb base, double radius) {
    // The shadow ends at h - 2. The face drawn next ends at h - 4.5, and its 3-pixel outline
    // reaches out to h - 3 and up to y = 0. Everything therefore stays inside the picture, with a
    // sliver of shadow showing below; a thicker outline would be cut off at the top.
    roundedRect(cr, 3, 5, w - 6, h - 7, radius);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    roundedRect(cr, 2, 1.5, w - 4, h - 6, radius);
    // The path survives this fill, so the gold stroke below follows exactly the same shape.
    fillShadedPreserve(cr, base, 0.35);
    setColor(cr, shade(kGold, -0.2));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The gloss is a pale sheet over the upper 45% of the face, inset so that it stays clear of
    // the gold outline.
    roundedRect(cr, 6, 4.5, w - 12, (h - 6) * 0.45, radius * 0.7);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_fill(cr);
}

// The outline is a share of the text size (16%), so it thins along with lettering that fitted has
// shrunk.
void label(cairo_t* cr, const std::string& text, double cx, double cy, double size) {
    centredText(cr, text, cx, cy, size, kWhite, shade(kInk, -0.3), size * 0.16);
}

// Fits a label to a width by shrinking its size.
double fitted(cairo_t* cr, const std::string& text, double size, double width) {
    const double tw = textWidth(cr, text, size);
    // Takes text width to grow in proportion to size: a text 200 wide at size 40 that has to fit
    // in 150 comes back as size 30. Text that already fits keeps its size and is never enlarged.
    return tw > width ? size * width / tw : size;
}

// Size and corner radius follow the height, and the text gives way when the width is short. For a
// 180 x 84 button the text starts at size 35.28 and may be at most 156 wide, which leaves 12
// pixels on each side.
void textButton(InterfaceCanvas& c, Rgb base, const std::string& text) {
    buttonFace(c.cr, c.w, c.h, base, c.h * 0.32);
    const double size = fitted(c.cr, text, c.h * 0.42, c.w - 24);
    // The text sits one pixel above the middle because the face itself is centred at h / 2 - 1.5,
    // having left room for its shadow below.
    label(c.cr, text, c.w / 2, c.h / 2 - 1, size);
}

// Icons, drawn in a box of side s centred on (x, y).
void iconSpeaker(cairo_t* cr, double x, double y, double s, bool muted) {
    cairo_move_to(cr, x - s * 0.38, y - s * 0.14);
    cairo_line_to(cr, x - s * 0.2, y - s * 0.14);
    cairo_line_to(cr, x + s * 0.04, y - s * 0.36);
    cairo_line_to(cr, x + s * 0.04, y + s * 0.36);
    cairo_line_to(cr, x - s * 0.2, y + s * 0.14);
    cairo_line_to(cr, x - s * 0.38, y + s * 0.14);
    cairo_close_path(cr);
    // This also clears the path, so the strokes that follow hold just the cross or the sound waves
    // and do not trace the speaker again.
    fillAndOutline(cr, kWhite, s * 0.05, 0.15);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, s * 0.08);
    if (muted) {
        setColor(cr, rgb(0xff5a4a));
        cairo_move_to(cr, x + s * 0.14, y - s * 0.16);
        cairo_line_to(cr, x + s * 0.42, y + s * 0.16);
        cairo_move_to(cr, x + s * 0.42, y - s * 0.16);
        cairo_line_to(cr, x + s * 0.14, y + s * 0.16);
        cairo_stroke(cr);
    } else {
        setColor(cr, kWhite);
        for (double r : {0.2, 0.34}) {
            // Without a new sub-path cairo would join the end of the first wave to the start of
            // the second with a straight line. Each wave spans 0.8 radians, about 46 degrees,
            // above and below the horizontal.
            cairo_new_sub_path(cr);
            cairo_arc(cr, x + s * 0.02, y, s * r, -0.8, 0.8);
        }
        cairo_stroke(cr);
    }
}

void iconHouse(cairo_t* cr, double x, double y, double s) {
    cairo_move_to(cr, x, y - s * 0.4);
    cairo_line_to(cr, x + s * 0.42, y - s * 0.02);
    cairo_line_to(cr, x + s * 0.3, y - s * 0.02);
    cairo_line_to(cr, x + s * 0.3, y + s * 0.36);
    cairo_line_to(cr, x + s * 0.08, y + s * 0.36);
    // The outline steps up here and down again at x - 0.08 s, which leaves a doorway open at the
    // bottom where the button's own colour shows.
    cairo_line_to(cr, x + s * 0.08, y + s * 0.12);
    cairo_line_to(cr, x - s * 0.08, y + s * 0.12);
    cairo_line_to(cr, x - s * 0.08, y + s * 0.36);
    cairo_line_to(cr, x - s * 0.3, y + s * 0.36);
    cairo_line_to(cr, x - s * 0.3, y - s * 0.02);
    cairo_line_to(cr, x - s * 0.42, y - s * 0.02);
    cairo_close_path(cr);
    fillAndOutline(cr, kWhite, s * 0.05, 0.15);
}

void iconPause(cairo_t* cr, double x, double y, double s) {
    // Both bars go into one path and are shaded by one call, so this relies on roundedRect adding
    // to the current path instead of replacing it.
    roundedRect(cr, x - s * 0.26, y - s * 0.32, s * 0.18, s * 0.64, s * 0.04);
    roundedRect(cr, x + s * 0.08, y - s * 0.32, s * 0.18, s * 0.64, s * 0.04);
    fillAndOutline(cr, kWhite, s * 0.05, 0.15);
}

void iconPlay(cairo_t* cr, double x, double y, double s) {
    cairo_move_to(cr, x - s * 0.24, y - s * 0.34);
    cairo_line_to(cr, x + s * 0.36, y);
    cairo_line_to(cr, x - s * 0.24, y + s * 0.34);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fillAndOutline(cr, kWhite, s * 0.05, 0.15);
}

// The arrow is described once, pointing right, and dir mirrors it: 1 for right, -1 for left. Zero
// is not allowed, because cairo rejects a scale that cannot be inverted and puts the context into
// an error state.
void iconArrow(cairo_t* cr, double x, double y, double s, int dir) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, dir, 1);
    cairo_move_to(cr, s * 0.4, 0);
    cairo_line_to(cr, s * 0.02, -s * 0.34);
    cairo_line_to(cr, s * 0.02, -s * 0.14);
    cairo_line_to(cr, -s * 0.38, -s * 0.14);
    cairo_line_to(cr, -s * 0.38, s * 0.14);
    cairo_line_to(cr, s * 0.02, s * 0.14);
    cairo_line_to(cr, s * 0.02, s * 0.34);
    cairo_close_path(cr);
    // Cairo fixes path points in place as they are added, so the mirrored shape survives the
    // restore. Shading and outline are then applied in ordinary coordinates, and the light falls
    // from the same side whichever way the arrow points.
    cairo_restore(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fillAndOutline(cr, kWhite, s * 0.05, 0.15);
}

void iconRestart(cairo_t* cr, double x, double y, double s) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_sub_path(cr);
    // Angles grow clockwise on screen because y points down. The arc runs from -63 to 243 degrees,
    // which leaves a gap of 54 degrees centred on the top.
    cairo_arc(cr, x, y, s * 0.28, -M_PI * 0.35, M_PI * 1.35);
    setColor(cr, kWhite);
    cairo_set_line_width(cr, s * 0.12);
    cairo_stroke(cr);
    // The arrowhead is built around the arc's starting point, at the right end of the gap. The
    // angle and the radius repeat those of the arc above, so a change to one has to be made in
    // both.
    const double ax = x + std::cos(-M_PI * 0.35) * s * 0.28, ay = y + std::sin(-M_PI * 0.35) * s * 0.28;
    cairo_move_to(cr, ax + s * 0.16, ay - s * 0.02);
    cairo_line_to(cr, ax - s * 0.08, ay - s * 0.16);
    cairo_line_to(cr, ax - s * 0.04, ay + s * 0.14);
    cairo_close_path(cr);
    setColor(cr, kWhite);
    cairo_fill(cr);
}

void iconMagnifier(cairo_t* cr, double x, double y, double s) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The handle comes first so that the lens and its ring, painted afterwards, cover its rounded
    // inner end.
    cairo_move_to(cr, x + s * 0.12, y + s * 0.12);
    cairo_line_to(cr, x + s * 0.38, y + s * 0.38);
    setColor(cr, shade(kWood, -0.3));
    cairo_set_line_width(cr, s * 0.18);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x - s * 0.08, y - s * 0.08, s * 0.26, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.85, 0.95, 1, 0.55);
    cairo_fill_preserve(cr);
    setColor(cr, kWhite);
    cairo_set_line_width(cr, s * 0.09);
    cairo_stroke(cr);
}

// A round badge with a letter, for the sharing buttons.
void letterBadge(InterfaceCanvas& c, Rgb base, const char* letter) {
    // The 4-pixel margin holds the outline and the shadow. On an 80-pixel badge r is 36, so the
    // shadow, centred 3 pixels low, ends at 79.
    const double r = std::min(c.w, c.h) / 2 - 4;
    ellipsePath(c.cr, c.w / 2 + 1, c.h / 2 + 3, r, r);
    cairo_set_source_rgba(c.cr, 0, 0, 0, 0.35);
    cairo_fill(c.cr);
    ellipsePath(c.cr, c.w / 2, c.h / 2, r, r);
    fillShadedPreserve(c.cr, base, 0.35);
    setColor(c.cr, shade(kGold, -0.1));
    cairo_set_line_width(c.cr, 3);
    cairo_stroke(c.cr);
    ellipsePath(c.cr, c.w / 2, c.h / 2 - r * 0.45, r * 0.7, r * 0.4);
    cairo_set_source_rgba(c.cr, 1, 1, 1, 0.2);
    cairo_fill(c.cr);
    centredText(c.cr, letter, c.w / 2, c.h / 2, r * 1.25, kWhite, shade(base, -0.5), 2);
}

// A wooden board with a parchment face, for popups and the completion board.
void board(InterfaceCanvas& c, const std::string& heading) {
    cairo_t* cr = c.cr;
    roundedRect(cr, 10, 14, c.w - 16, c.h - 18, 28);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
    cairo_fill(cr);
    roundedRect(cr, 4, 4, c.w - 12, c.h - 12, 28);
    fillAndOutline(cr, kWood, 3, 0.3);
    // Seeding from the file name gives each board its own grain, and the same grain each time that
    // file is written. Renaming the file changes the picture.
    Rng rng = Rng::forName(std::string(c.file));
    cairo_save(cr);
    // The outline is laid again because fillAndOutline cleared it. As a clip it keeps the grain
    // lines, which run the full width of the picture, off the shadow and the transparent corners.
    roundedRect(cr, 4, 4, c.w - 12, c.h - 12, 28);
    cairo_clip(cr);
    for (int i = 0; i < 60; ++i) {
        const double y = rng.range(0, c.h);
        cairo_move_to(cr, 0, y);
        cairo_curve_to(cr, c.w / 3, y + rng.range(-6, 6), 2 * c.w / 3, y + rng.range(-6, 6), c.w, y);
        setColor(cr, shade(kWood, -0.4), 0.25);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    roundedRect(cr, 24, 24, c.w - 52, c.h - 52, 18);
    cairo_pattern_t* p = cairo_pattern_create_radial(c.w / 2, c.h / 2, 10, c.w / 2, c.h / 2, c.w * 0.6);
    const Rgb edge = shade(kParchment, -0.15);
    cairo_pattern_add_color_stop_rgb(p, 0, kParchment.r, kParchment.g, kParchment.b);
    cairo_pattern_add_color_stop_rgb(p, 1, edge.r, edge.g, edge.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context took its own reference in cairo_set_source, so this gives up ours; without it
    // each board drawn would leak a pattern.
    cairo_pattern_destroy(p);
    setColor(cr, kGold);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The studs sit on the corners of the parchment's rectangle: it starts at 24 and is w - 52
    // wide, so its far edge is at w - 28. Changing the inset means changing both.
    for (double x : {24.0, c.w - 28}) {
        for (double y : {24.0, c.h - 28}) {
            ellipsePath(cr, x, y, 9, 9);
            fillAndOutline(cr, kGold, 1.5, 0.4);
        }
    }
    if (!heading.empty()) {
        // The heading starts at size 46 and shrinks to keep 50 pixels free on each side.
        const double size = fitted(cr, heading, 46, c.w - 100);
        centredText(cr, heading, c.w / 2, 78, size, kGold, shade(kInk, -0.2), 6);
    }
}

// Unlike the button labels, captions are not fitted to a width. A longer text runs over the
// board's edge unless the caller picks a smaller size.
void caption(cairo_t* cr, const std::string& text, double cx, double cy, double size) {
    centredText(cr, text, cx, cy, size, shade(kInk, 0.15), kInk, 0, true);
}

// A recessed plate where the game writes a number.
void plate(cairo_t* cr, double cx, double cy, double w, double h) {
    roundedRect(cr, cx - w / 2, cy - h / 2, w, h, h * 0.35);
    // The gradient is given in canvas coordinates, not relative to the plate, so it has to span
    // the plate's own top and bottom. The darker end is at the top, as if the upper edge cast a
    // shadow inwards.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - h / 2, 0, cy + h / 2);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.08, 0.05, 0.03, 0.75);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.22, 0.14, 0.08, 0.6);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, shade(kGold, -0.25), 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// --- main menu and level select -------------------------------------------------

void menuBackground(InterfaceCanvas& c) {
    cairo_t* cr = c.cr;
    const Palette& p = levelArt(1).palette;
    Rng rng = Rng::forName("menu background");
    cairo_pattern_t* g = cairo_pattern_create_radial(c.w / 2, c.h * 0.45, 40, c.w / 2, c.h / 2, c.w * 0.75);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.55, 0.36, 0.2);
    cairo_pattern_add_color_stop_rgb(g, 0.55, 0.3, 0.16, 0.12);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.1, 0.05, 0.08);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    planksFloor(cr, rng, {0, c.h * 0.72, c.w, c.h * 0.28}, shade(p.floorNear, -0.2), shade(p.floorFar, -0.3));
    clutter(cr, rng, p, {{0, 0, c.w, c.h}, 70, 50, 110, 0.6, 0.72}, {});
    // Cairo may still hold drawing back, and blur works on the surface itself, so the drawing has
    // to be flushed first. The order decides what is soft: the floor and clutter above are
    // blurred, while the glints, light, bands and vignette below keep their own edges.
    cairo_surface_flush(cairo_get_target(cr));
    blur(cairo_get_target(cr), 5);  // out of focus, so the title and buttons lead
    for (int i = 0; i < 40; ++i) {
        const double x = rng.range(0, c.w), y = rng.range(0, c.h), r = rng.range(8, 40);
        cairo_pattern_t* b = cairo_pattern_create_radial(x, y, 0, x, y, r);
        cairo_pattern_add_color_stop_rgba(b, 0, 1, 0.85, 0.55, rng.range(0.08, 0.22));
        cairo_pattern_add_color_stop_rgba(b, 1, 1, 0.85, 0.55, 0);
        cairo_set_source(cr, b);
        // Painting the whole canvas for each glint is harmless: the gradient reaches zero alpha at
        // radius r and stays there beyond it, so just the disc changes.
        cairo_paint(cr);
        cairo_pattern_destroy(b);
    }
    lightPool(cr, c.w / 2, c.h * 0.4, c.w * 0.45, rgb(0xffd8a0), 0.3);
    // A soft dark band where the title and the buttons stand, so they read.
    for (double y : {c.h * 0.31, c.h * 0.66}) {
        cairo_save(cr);
        cairo_translate(cr, c.w / 2, y);
        // Scaling turns the unit circle into a wide ellipse. On the 1024 x 768 picture its radii
        // are 512 and about 107.5, and the two bands are centred at about y = 238 and y = 507.
        cairo_scale(cr, c.w * 0.5, c.h * 0.14);
        cairo_pattern_t* band = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(band, 0, 0.08, 0.04, 0.02, 0.45);
        cairo_pattern_add_color_stop_rgba(band, 1, 0.08, 0.04, 0.02, 0);
        cairo_set_source(cr, band);
        cairo_paint(cr);
        cairo_pattern_destroy(band);
        cairo_restore(cr);
    }
    vignette(cr, c.w, c.h, 0.75);
}

void title(InterfaceCanvas& c) {
    cairo_t* cr = c.cr;
    CutOutRequest glass;
    glass.kind = &objectNamed("magnifier");
    glass.ink = levelArt(1).palette.ink(0);
    glass.size = c.h * 0.62;
    glass.angle = -0.3;
    Surface m = renderCutOut(glass);
    // The width is read from the rendered cut-out, not from the size asked for, because the
    // heading is then fitted and centred in whatever room the glass leaves to its left.
    const double glassWidth = cairo_image_surface_get_width(m.get());
    cairo_set_source_surface(cr, m.get(), c.w - glassWidth - 6, c.h * 0.08);
    cairo_paint(cr);
    const double textSize = fitted(cr, "Hidden Ten", c.h * 0.5, c.w - glassWidth - 40);
    centredText(cr, "Hidden Ten", (c.w - glassWidth) / 2 + 4, c.h * 0.52, textSize, kGold, shade(kInk, -0.4), 12);
    for (auto [x, y, r] : {std::array<double, 3>{40, 40, 10}, {c.w * 0.78, c.h * 0.8, 7}, {c.w * 0.12, c.h * 0.85, 6}}) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // Each turn rotates a further quarter and adds one kite-shaped ray. The four rays form a
        // single path that is filled once after the loop, and the restore undoes the rotation.
        for (int i = 0; i < 4; ++i) {
            cairo_rotate(cr, M_PI / 2);
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, r * 0.25, -r * 0.25);
            cairo_line_to(cr, 0, -r);
            cairo_line_to(cr, -r * 0.25, -r * 0.25);
            cairo_close_path(cr);
        }
        cairo_set_source_rgba(cr, 1, 0.97, 0.8, 0.95);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// The icon and the word are placed by shares of the width, and the word is not fitted, so a longer
// one could run into the icon or past the edge.
void playButton(InterfaceCanvas& c) {
    buttonFace(c.cr, c.w, c.h, kGreen, c.h * 0.32);
    iconPlay(c.cr, c.w * 0.24, c.h / 2 - 1, c.h * 0.55);
    label(c.cr, "Play", c.w * 0.58, c.h / 2 - 1, c.h * 0.46);
}
void moreButton(InterfaceCanvas& c) { textButton(c, kPlum, "More"); }
void soundOnRound(InterfaceCanvas& c) {
    letterBadge(c, kBlue, "");
    iconSpeaker(c.cr, c.w / 2, c.h / 2, c.w * 0.6, false);
}
void soundOffRound(InterfaceCanvas& c) {
    letterBadge(c, shade(kBlue, -0.3), "");
    iconSpeaker(c.cr, c.w / 2, c.h / 2, c.w * 0.6, true);
}
void facebook(InterfaceCanvas& c) { letterBadge(c, rgb(0x3b5998), "f"); }
void twitter(InterfaceCanvas& c) { letterBadge(c, rgb(0x1da1f2), "t"); }

void backButton(InterfaceCanvas& c) {
    buttonFace(c.cr, c.w, c.h, kRed, c.h * 0.32);
    iconArrow(c.cr, c.w * 0.22, c.h / 2 - 1, c.h * 0.55, -1);
    label(c.cr, "Back", c.w * 0.6, c.h / 2 - 1, c.h * 0.4);
}

void ribbon(InterfaceCanvas& c) {
    cairo_t* cr = c.cr;
    for (int s : {-1, 1}) {
        // Each tail starts at the outer edge and runs 60 pixels inwards, with a notch 20 pixels
        // deep. On the 400-wide ribbon the left tail covers 4 to 64 and the right one 336 to 396.
        // The band drawn afterwards spans 40 to 360 and hides their inner ends.
        const double x = s < 0 ? 4 : c.w - 4;
        cairo_move_to(cr, x, c.h * 0.3);
        cairo_line_to(cr, x - s * 60, c.h * 0.3);
        cairo_line_to(cr, x - s * 60, c.h * 0.9);
        cairo_line_to(cr, x, c.h * 0.9);
        cairo_line_to(cr, x - s * 20, c.h * 0.6);
        cairo_close_path(cr);
        fillAndOutline(cr, shade(kRed, -0.3), 2, 0.3);
    }
    roundedRect(cr, 40, 6, c.w - 80, c.h * 0.72, 10);
    fillAndOutline(cr, kRed, 3, 0.35);
    label(cr, "Select Level", c.w / 2, c.h * 0.4, fitted(cr, "Select Level", c.h * 0.46, c.w - 120));
}

void levelBoard(InterfaceCanvas& c) { board(c, ""); }

void levelButton(InterfaceCanvas& c) {
    const std::string f(c.file);  // level_N.png
    // Takes what stands between the six characters of "level_" and the dot: for level_12.png the
    // dot is at 8, so two characters are taken, "12". The name must have this form, since whatever
    // is found there is painted on the button.
    const std::string number = f.substr(6, f.find('.') - 6);
    cairo_t* cr = c.cr;
    roundedRect(cr, 4, 8, c.w - 8, c.h - 10, 16);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    roundedRect(cr, 3, 3, c.w - 8, c.h - 10, 16);
    fillAndOutline(cr, shade(kWood, 0.1), 3, 0.35);
    roundedRect(cr, 12, 12, c.w - 26, c.h - 28, 10);
    fillShadedPreserve(cr, shade(kWood, -0.25), 0.3);
    setColor(cr, kGold);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    centredText(cr, "Level", c.w / 2, 26, 15, kParchment, kInk, 2);
    centredText(cr, number, c.w / 2, c.h * 0.58, c.h * 0.45, kGold, shade(kInk, -0.4), 5);
}

// --- level screen ---------------------------------------------------------------

// The frame over the level picture: an opening over the play area, the
// bottom strip for thumbnails, labels and buttons, the top bar.
void playFrame(InterfaceCanvas& c) {
    cairo_t* cr = c.cr;
    Rng rng = Rng::forName("frame");
    const Rgb wood = rgb(0x5a3418);
    planksVertical(cr, rng, {0, 0, c.w, c.h}, wood, 64);
    // Both ends are black at the same alpha, so this is an even darkening of the planks, not a
    // visible gradient.
    verticalGradient(cr, 0, 0, c.w, c.h, {0, 0, 0}, {0, 0, 0}, 0.15);
    const double left = layout::kPlayLeft, right = layout::kPlayRight;
    // Layout heights count upwards from the bottom and cairo's downwards from the top, hence the
    // subtraction: a layout y of 700 becomes 68 on a canvas 768 high. No scaling is done, so the
    // canvas must have one pixel for each design unit.
    const double top = c.h - layout::kPlayTop, bottom = c.h - layout::kPlayBottom;
    // Bevel around the opening.
    roundedRect(cr, left - 8, top - 8, right - left + 16, bottom - top + 16, 16);
    // This fills the whole rectangle with gold, opening included. Clearing the opening later
    // leaves the 8-pixel rim.
    fillAndOutline(cr, kGold, 2, 0.45);
    // The strip: a darker board with a gold rule.
    roundedRect(cr, 8, bottom + 12, c.w - 16, c.h - bottom - 18, 14);
    fillShadedPreserve(cr, shade(wood, -0.35), 0.2);
    setColor(cr, shade(kGold, -0.2), 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Plates behind the clock, the score and the hint count, each with an icon.
    auto at = [&](hiddenten::DesignPoint p) { return std::pair{double(p.x), c.h - p.y}; };
    // The plates are centred on the very points the layout gives for the labels, so moving a label
    // there moves its plate and icon here once the picture is written again. The plate sizes are
    // fixed and do not follow the label's text.
    auto [tx, ty] = at(layout::kTimeLabel);
    plate(cr, tx, ty, 110, 40);
    auto [sx, sy] = at(layout::kScoreLabel);
    plate(cr, sx, sy, 120, 40);
    auto [hx, hy] = at(layout::kHintCountLabel);
    plate(cr, hx, hy, 44, 40);
    // clock face left of the time
    ellipsePath(cr, tx - 70, ty, 12, 12);
    fillAndOutline(cr, kParchment, 2, 0.2);
    cairo_move_to(cr, tx - 70, ty);
    cairo_line_to(cr, tx - 70, ty - 8);
    cairo_move_to(cr, tx - 70, ty);
    cairo_line_to(cr, tx - 64, ty + 3);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // star left of the score
    cairo_save(cr);
    cairo_translate(cr, sx - 78, sy);
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, starting straight up, alternate between radius 13 for the
        // tips and 5.5 for the notches, which gives a five-pointed star.
        const double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? 5.5 : 13;
        if (i == 0) cairo_move_to(cr, std::cos(a) * r, std::sin(a) * r);
        else cairo_line_to(cr, std::cos(a) * r, std::sin(a) * r);
    }
    cairo_close_path(cr);
    cairo_restore(cr);
    fillAndOutline(cr, kGold, 1.5, 0.3);
    // magnifier right of the hint count
    iconMagnifier(cr, hx + 40, hy, 28);
    // Top bar ornament.
    roundedRect(cr, c.w / 2 - 150, 8, 300, top - 20, 10);
    fillShadedPreserve(cr, shade(wood, -0.3), 0.2);
    setColor(cr, shade(kGold, -0.2), 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    centredText(cr, "Hidden Ten", c.w / 2, top / 2 - 2, 24, kGold, shade(kInk, -0.3), 3);
    // The opening itself: fully transparent, so the picture shows.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    roundedRect(cr, left, top, right - left, bottom - top, 10);
    cairo_fill(cr);
    // Back to normal drawing; otherwise the shadow stroke below would erase too.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Inner shadow so the picture sits behind the frame.
    cairo_save(cr);
    roundedRect(cr, left, top, right - left, bottom - top, 10);
    cairo_clip(cr);
    // The line is 10 wide and centred 2 pixels outside the opening, so it reaches 3 pixels in. The
    // clip drops the rest and keeps the gold rim from being darkened.
    roundedRect(cr, left - 2, top - 2, right - left + 4, bottom - top + 4, 12);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void hintButton(InterfaceCanvas& c) {
    buttonFace(c.cr, c.w, c.h, rgb(0xd08a20), c.h * 0.35);
    iconMagnifier(c.cr, c.w * 0.22, c.h / 2 - 1, c.h * 0.62);
    label(c.cr, "Hint", c.w * 0.6, c.h / 2 - 1, c.h * 0.44);
}
void homeSmall(InterfaceCanvas& c) {
    buttonFace(c.cr, c.w, c.h, kGreen, c.h * 0.3);
    iconHouse(c.cr, c.w / 2, c.h / 2 - 1, c.h * 0.72);
}
void pauseSmall(InterfaceCanvas& c) {
    buttonFace(c.cr, c.w, c.h, kBlue, c.h * 0.3);
    iconPause(c.cr, c.w / 2, c.h / 2 - 1, c.h * 0.72);
}
void soundOnSmall(InterfaceCanvas& c) {
    buttonFace(c.cr, c.w, c.h, kBlue, c.h * 0.3);
    iconSpeaker(c.cr, c.w / 2, c.h / 2 - 1, c.h * 0.8, false);
}
void soundOffSmall(InterfaceCanvas& c) {
    buttonFace(c.cr, c.w, c.h, shade(kBlue, -0.35), c.h * 0.3);
    iconSpeaker(c.cr, c.w / 2, c.h / 2 - 1, c.h * 0.8, true);
}

// --- popups and the completion board --------------------------------------------

// The dark sheet under the popups and the completion board: a smooth radial
// shade, so it is drawn small (128 x 96) and the game stretches it over the
// frame (Scale::Stretched): 48 KiB of atlas where the frame-sized picture took 3 MiB.
void overlay(InterfaceCanvas& c) {
    const double inner =
        c.w * 50.0 / 1024;  // the shade's inner radius on a 1024-wide frame, to scale
    // The outer radius, 89.6 on the 128 x 96 picture, lies beyond the corners, which are 80 from
    // the centre. The shade therefore keeps deepening right into the corners and never flattens
    // out.
    cairo_pattern_t* g =
        cairo_pattern_create_radial(c.w / 2, c.h / 2, inner, c.w / 2, c.h / 2, c.w * 0.7);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.05, 0.03, 0.02, 0.5);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.02, 0.01, 0.01, 0.75);
    cairo_set_source(c.cr, g);
    cairo_paint(c.cr);
    cairo_pattern_destroy(g);
}

void homeMessage(InterfaceCanvas& c) {
    board(c, "Go Home?");
    caption(c.cr, "Leave this level for the main menu?", c.w / 2, 175, 22);
    caption(c.cr, "Your finds here will not be kept.", c.w / 2, 215, 20);
}

void pauseMessage(InterfaceCanvas& c) {
    board(c, "Paused");
    caption(c.cr, "The clock is stopped.", c.w / 2, 170, 24);
    caption(c.cr, "Resume, go home or restart the level.", c.w / 2, 212, 20);
}

void completeBoard(InterfaceCanvas& c) {
    board(c, "Level Complete!");
    // Design points of the board's labels, turned into the board's pixels.
    const double left = layout::kCompleteBoard.position.x - c.w / 2;
    const double top = layout::kCompleteBoard.position.y + c.h / 2;
    const double scoreX = layout::kFinalScoreLabel.x - left, scoreY = top - layout::kFinalScoreLabel.y;
    const double timeX = layout::kFinalTimeLabel.x - left, timeY = top - layout::kFinalTimeLabel.y;
    caption(c.cr, "Score", scoreX, scoreY - 44, 24);
    plate(c.cr, scoreX, scoreY, 200, 52);
    caption(c.cr, "Time", timeX, timeY - 44, 24);
    plate(c.cr, timeX, timeY, 200, 52);
}

// One painter serves both shapes of popup button: a wide one has the icon to the left of the text,
// any other has it above. The icon is passed as a function taking the centre and the size of its
// box.
void itemButton(InterfaceCanvas& c, Rgb base, void (*icon)(cairo_t*, double, double, double),
                const std::string& text) {
    buttonFace(c.cr, c.w, c.h, base, c.h * 0.3);
    // The picture sizes in the table decide this, and narrowly: 130 x 64 is wide because 130 >
    // 128, while 104 x 80 is stacked. Trimming a 130-wide button by two pixels would switch its
    // layout.
    if (c.w > 2 * c.h) {
        icon(c.cr, c.h * 0.55, c.h / 2 - 1, c.h * 0.6);
        // The text is centred between the icon's middle and the right edge. For 140 x 64 that is x
        // = 87.6, with the text held to a width of 59.6.
        label(c.cr, text, c.h * 0.55 + (c.w - c.h * 0.55) / 2, c.h / 2 - 1,
              fitted(c.cr, text, c.h * 0.36, c.w - c.h * 1.1 - 10));
    } else {
        icon(c.cr, c.w / 2, c.h * 0.38, c.h * 0.5);
        label(c.cr, text, c.w / 2, c.h * 0.76, fitted(c.cr, text, c.h * 0.22, c.w - 16));
    }
}

// Fixes the arrow's direction so that it matches the icon signature itemButton expects.
void nextIcon(cairo_t* cr, double x, double y, double s) { iconArrow(cr, x, y, s, 1); }

void homeItemBig(InterfaceCanvas& c) { itemButton(c, kGreen, iconHouse, "Home"); }
void resumeItem(InterfaceCanvas& c) { itemButton(c, kBlue, iconPlay, "Resume"); }
void restartItem(InterfaceCanvas& c) { itemButton(c, rgb(0xd08a20), iconRestart, "Restart"); }
void nextItem(InterfaceCanvas& c) { itemButton(c, kPlum, nextIcon, "Next Level"); }

// Each row gives the file name, the size in pixels and the painter. The name is the lookup key,
// and the first match wins, so names should stay unique. Several painters appear at more than one
// size, restartItem at 140 x 64 and 104 x 80 for example, so they must work from the canvas size
// and not assume one.
const InterfaceImage kImages[] = {
    {"bg.png", 1024, 768, menuBackground},
    {"name.png", 640, 200, title},
    {"fb.png", 80, 80, facebook},
    {"tw.png", 80, 80, twitter},
    {"play_button.png", 240, 100, playButton},
    {"more_button.png", 180, 84, moreButton},
    {"sound.png", 96, 96, soundOnRound},
    {"mute_sound.png", 96, 96, soundOffRound},
    {"level_back_button.png", 140, 64, backButton},
    {"level_label.png", 400, 84, ribbon},
    {"level_board.png", 900, 520, levelBoard},
    {"play_bg.png", 1024, 768, playFrame},
    {"hint_button.png", 150, 64, hintButton},
    {"home_button.png", 56, 42, homeSmall},
    {"pause_button.png", 56, 42, pauseSmall},
    {"sound_button.png", 48, 40, soundOnSmall},
    {"muteSound.png", 48, 40, soundOffSmall},
    {"level_complete_bg.png", 128, 96, overlay},
    {"msg.png", 520, 440, homeMessage},
    {"home_button1.png", 130, 64, homeItemBig},
    {"home_resume.png", 130, 64, resumeItem},
    {"pause_msg.png", 600, 420, pauseMessage},
    {"pause_resume.png", 140, 64, resumeItem},
    {"pause_home.png", 140, 64, homeItemBig},
    {"pause_restart.png", 140, 64, restartItem},
    {"complete_board.png", 640, 540, completeBoard},
    {"restart_level.png", 104, 80, restartItem},
    {"go_to_home.png", 104, 80, homeItemBig},
    {"next_level.png", 104, 80, nextItem},
    {"fb1.png", 80, 80, facebook},
    {"tw1.png", 80, 80, twitter},
};

}  // namespace

// Returns a record that lives as long as the program, so the caller must not free it, or null when
// the name is neither in the table nor a level button's.
const InterfaceImage* findInterfaceImage(std::string_view file) {
    for (const InterfaceImage& i : kImages)
        if (i.file == file) return &i;
    // The fifteen level buttons share one painter.
    static const InterfaceImage levelButtons{"level_N.png", 130, 116, levelButton};
    // Level names are built and compared one by one, from 1 to the level count. They all get the
    // same record, whose own name is just a pattern, so the caller has to keep the name it asked
    // for.
    for (int n = 1; n <= hiddenten::kLevelCount; ++n)
        if (file == hiddenten::levelselect::levelButtonFile(n)) return &levelButtons;
    return nullptr;
}

// Paints one picture and saves it in dir under the given name. That name, not the record's own,
// reaches both the painter and the path; passing the shared level record's name would paint an "N"
// on the button. The result is that of savePng, so false means the picture was not written.
bool writeInterfaceImage(const InterfaceImage& image, const std::string& dir, std::string_view file) {
    Surface s = newSurface(image.width, image.height);
    {
        // The inner block releases the context before the surface is saved, while the surface,
        // declared outside it, stays alive for savePng.
        Context c = newContext(s);
        InterfaceCanvas canvas{c.get(), double(image.width), double(image.height), file};
        image.paint(canvas);
    }
    return savePng(s.get(), dir + "/" + std::string(file));
}

}  // namespace content
