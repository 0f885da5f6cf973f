// The fifteen level pictures. Each painter lays down its theme's structure
// (walls, windows, furniture or sky, land and water), then the clutter that
// makes the search, then light and texture.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <stdexcept>

#include "LevelArt.h"
#include "Objects.h"
#include "ScenePieces.h"
#include "levels/LevelCatalogue.h"

namespace content {
namespace {

// The painters mix these with plain numbers laid out for a picture of 1000 by 600: a floor of {0,
// 400, W, 200} ends at 600 and the ground areas run from x 20 to 980. Changing the picture's size
// alone would leave those numbers behind.
constexpr double W = kPictureWidth, H = kPictureHeight;

// The painters name where their clutter lies and where the light falls; the
// clutter, the hidden things among it and the light are laid down later
// (PaintedLevel.cpp), once for the picture and once with the hidden things.
void finish(SceneContext& s, double lightX, double lightY, double lightR, double vig) {
    // The four values go in as centre x, centre y, radius and vignette strength. This replaces
    // what was there, so a second call would win, whereas the place helpers below add to a list.
    s.light = {lightX, lightY, lightR, vig};
}

// How many pieces of clutter the room holds, how far they fade, and how
// much of what hides its things it leaves to what stands in front of them.
void holds(SceneContext& s, int count, double dim, double cover = 1) {
    // The painters' counts run from 60 (market) to 170 (harbour, attic, castle hall), and cover
    // from 0.5 (kitchen) to 2.0 (castle hall). Leaving cover out gives 1.
    s.clutter = count, s.dim = dim, s.cover = cover;
}

// Where they go: a surface's top line (things may stand up to `depth`
// further back), a floor or ground, a wall to hang things on, a sky.
void surface(SceneContext& s, double x, double y, double w, double depth = 0) {
    // A shelf place reuses the box's height for the depth, so its fourth number is not the size of
    // an area as it is for the three kinds below. The default of 0 keeps things on the line
    // itself.
    s.places.push_back({PlaceKind::Shelf, {x, y, w, depth}});
}
// For floors, walls and skies the box is a real area in picture pixels, and a painter may add
// several of one kind.
void ground(SceneContext& s, Box b) { s.places.push_back({PlaceKind::Floor, b}); }
void wall(SceneContext& s, Box b) { s.places.push_back({PlaceKind::Wall, b}); }
void air(SceneContext& s, Box b) { s.places.push_back({PlaceKind::Sky, b}); }

// Painting runs from back to front on one context, so a later call covers an earlier one. The
// places recorded afterwards repeat the painted coordinates by hand: move a shelf or table and its
// surface call has to move too.
void study(SceneContext& s) {
    planksVertical(s.cr, s.rng, {0, 0, W, 400}, s.p.top, 46);
    window(s.cr, s.rng, {640, 40, 210, 170}, s.p.wood, rgb(0x0e1630), rgb(0x283a60), true);
    // The curtains come after the window because they lap 10 pixels over its sides: the window
    // spans x 640 to 850, the curtains 600 to 650 and 840 to 890.
    curtain(s.cr, s.rng, {600, 30, 50, 220}, s.p.accent);
    curtain(s.cr, s.rng, {840, 30, 50, 220}, s.p.accent);
    // Books and board share the same y, the books' foot and the board's line. The board is 320
    // wide under a row of 300, so it stands out 10 pixels at both ends.
    for (double y : {110.0, 210.0, 310.0}) {
        bookRow(s.cr, s.rng, 40, y, 300, s.p);
        shelf(s.cr, 30, y, 320, s.p.wood);
    }
    planksFloor(s.cr, s.rng, {0, 400, W, 200}, s.p.floorNear, s.p.floorFar);
    rug(s.cr, {180, 470, 520, 110}, s.p.accent, s.p.accent2);
    table(s.cr, {400, 330, 480, 28}, s.p.wood);
    // This list of heights must match the one that painted the shelves, or things would float
    // beside the boards.
    for (double y : {110.0, 210.0, 310.0}) surface(s, 40, y, 300);
    // Inset 10 pixels from both ends of the table, which spans x 400 to 880, with a depth of 22
    // that stays within the top's height of 28.
    surface(s, 410, 330, 460, 22);
    // The window sill: 40 + 170 gives y 210, and x 650 to 840 is exactly the stretch between the
    // two curtains.
    surface(s, 650, 210, 190);
    ground(s, {20, 420, 960, 165});
    // The bare wall between the shelves, which end at x 350, and the left curtain, which starts at
    // 600. It stops at y 270, above the table top at 330.
    wall(s, {370, 30, 220, 240});
    wall(s, {880, 40, 100, 260});
    holds(s, 111, 0.3);
    finish(s, 560, 300, 420, 0.55);
}

void garden(SceneContext& s) {
    sky(s.cr, {0, 0, W, 300}, s.p.top, s.p.bottom);
    clouds(s.cr, s.rng, {0, 10, W, 140}, 7, {1, 1, 1}, 0.8);
    hills(s.cr, s.rng, 230, 25, W, mix(s.p.accent2, s.p.top, 0.45));
    // The trunks start 210 pixels apart and shift by up to 30 either way, so neighbours stay at
    // least 150 apart. Their feet at y 290 lie below the grass line at 270, and the grass is
    // painted after them.
    for (int i = 0; i < 5; ++i)
        tree(s.cr, s.rng, 80 + i * 210 + s.rng.range(-30, 30), 290, s.rng.range(160, 230), s.p.wood,
             shade(s.p.accent2, -0.1));
    grass(s.cr, s.rng, {0, 270, W, 330}, s.p.floorFar, 2500);
    // Pickets 14 wide every 38 pixels leave gaps of 24. They come after the grass, so they stand
    // in front of it, from y 240 to 320.
    for (double x = 0; x < W; x += 38) {
        cairo_rectangle(s.cr, x, 240, 14, 80);
        fillAndOutline(s.cr, shade(s.p.wood, 0.5), 1.2, 0.25);
    }
    // The rail follows the pickets so that it runs unbroken across them.
    cairo_rectangle(s.cr, 0, 262, W, 10);
    fillAndOutline(s.cr, shade(s.p.wood, 0.4), 1.2, 0.25);
    for (int i = 0; i < 12; ++i)
        bush(s.cr, s.rng, s.rng.range(0, W), s.rng.range(330, 560), s.rng.range(40, 70),
             s.p.accent2);
    // The garden path narrows with distance, from 280 pixels wide at the bottom edge (x 420 to
    // 700) to 40 at y 300 (x 600 to 640). It is drawn after the bushes and covers those that fall
    // on it.
    cairo_move_to(s.cr, 420, 600);
    cairo_curve_to(s.cr, 460, 480, 560, 400, 600, 300);
    cairo_line_to(s.cr, 640, 300);
    cairo_curve_to(s.cr, 640, 400, 640, 480, 700, 600);
    cairo_close_path(s.cr);
    fillAndOutline(s.cr, s.p.floorNear, 0, 0.2);
    // Starts at y 300, where the garden path ends, and leaves a margin of 15 to 20 pixels at the
    // sides and bottom of the picture.
    ground(s, {20, 300, 960, 285});
    air(s, {20, 20, 960, 180});
    holds(s, 100, 0.2);
    finish(s, 780, 60, 480, 0.4);
}

void kitchen(SceneContext& s) {
    tiles(s.cr, s.rng, {0, 0, W, 360}, s.p.top, shade(s.p.top, -0.3), 40);
    // Four wall cupboards, 136 wide at a step of 150, leave gaps of 14; the last ends at x 616,
    // clear of the window at 690.
    for (int i = 0; i < 4; ++i) {
        const double x = 30 + i * 150;
        roundedRect(s.cr, x, 20, 136, 130, 4);
        fillAndOutline(s.cr, s.p.wood, 2, 0.25);
        // The door panel sits 12 pixels inside the cupboard on all sides: 136 - 24 gives 112 and
        // 130 - 24 gives 106.
        roundedRect(s.cr, x + 12, 32, 112, 106, 3);
        fillAndOutline(s.cr, shade(s.p.wood, 0.1), 1.2, 0.2);
    }
    window(s.cr, s.rng, {690, 40, 230, 150}, shade(s.p.wood, 0.4), rgb(0x8ac4ec), rgb(0xd8ecf4),
           false);
    shelf(s.cr, 30, 250, 600, s.p.wood);
    jars(s.cr, s.rng, 40, 250, 580, s.p);
    cairo_rectangle(s.cr, 0, 360, W, 60);
    fillAndOutline(s.cr, s.p.accent2, 2, 0.2);
    tiles(s.cr, s.rng, {0, 420, W, 180}, s.p.floorNear, shade(s.p.floorFar, -0.2), 50);
    // The worktop fills the strip from y 330 to 360, between the tiled wall above and the base
    // units that begin at 360.
    cairo_rectangle(s.cr, 0, 330, W, 30);
    fillAndOutline(s.cr, shade(s.p.metal, 0.2), 2, 0.3);
    // The cupboard tops, with the same step of 150 as the cupboards and inset 6 pixels at both
    // ends: 36 to 160 on a cupboard from 30 to 166.
    for (int i = 0; i < 4; ++i) surface(s, 36 + i * 150, 20, 124);
    surface(s, 40, 250, 580);
    // The depth of 24 keeps things within the worktop's height of 30.
    surface(s, 10, 330, 980, 24);
    // The window sill, at 40 + 150 = 190, inset 10 pixels from both sides of the window.
    surface(s, 700, 190, 210);
    ground(s, {20, 440, 960, 145});
    // Two free stretches of wall: one under the window's foot at y 190, the other between the
    // cupboards' foot at 150 and the shelf at 250.
    wall(s, {640, 200, 340, 110});
    wall(s, {30, 160, 600, 60});
    // The fewer pieces, the weaker fade and a cover of 0.5 set this room well below the default of
    // 1 for what its hidden things leave to the pieces in front.
    holds(s, 70, 0.12, 0.5);
    finish(s, 780, 120, 460, 0.45);
}

void harbour(SceneContext& s) {
    sky(s.cr, {0, 0, W, 260}, s.p.top, s.p.bottom);
    // The disc's lower edge, 170 + 40 = 210, stays just above the water line at 220. The clouds
    // come next and can pass in front of it.
    glowDisc(s.cr, 760, 170, 40, rgb(0xffd890), 4);
    clouds(s.cr, s.rng, {0, 20, W, 120}, 6, s.p.light, 0.7);
    // The water begins at y 220 while the sky runs to 260, so the two overlap and leave no bare
    // strip between them.
    water(s.cr, s.rng, {0, 220, W, 220}, mix(s.p.accent2, s.p.bottom, 0.3),
          shade(s.p.accent2, -0.3));
    // Boats are painted from far to near: the hull tops lie at y 250, 270 and 290, so a later boat
    // covers an earlier one. The index also picks the colour from the palette's things.
    for (int i = 0; i < 3; ++i) {
        const double x = 120 + i * 300 + s.rng.range(-40, 40), y = 250 + i * 20;
        // The hull tapers from 140 pixels at the top to 100 at its foot, 30 lower.
        cairo_move_to(s.cr, x - 70, y);
        cairo_line_to(s.cr, x + 70, y);
        cairo_line_to(s.cr, x + 50, y + 30);
        cairo_line_to(s.cr, x - 50, y + 30);
        cairo_close_path(s.cr);
        fillAndOutline(s.cr, s.p.things[std::size_t(i)], 1.5, 0.3);
        cairo_rectangle(s.cr, x - 2, y - 110, 4, 110);
        fillAndOutline(s.cr, s.p.wood, 1, 0.2);
        cairo_move_to(s.cr, x + 4, y - 104);
        cairo_line_to(s.cr, x + 60, y - 10);
        cairo_line_to(s.cr, x + 4, y - 10);
        cairo_close_path(s.cr);
        fillAndOutline(s.cr, shade(s.p.light, 0.4), 1, 0.2);
    }
    planksFloor(s.cr, s.rng, {0, 420, W, 180}, s.p.floorNear, s.p.floorFar);
    // The posts run from y 330 to 450, past the edge of the planks at 420, so they have to be
    // painted after the floor to stand on it.
    for (double x : {40.0, 300.0, 610.0, 900.0}) {
        cairo_rectangle(s.cr, x, 330, 26, 120);
        fillAndOutline(s.cr, shade(s.p.wood, -0.2), 1.5, 0.3);
    }
    // The ranges keep the crates inside the picture: the largest, 90 wide and 72 high, reaches at
    // most x 990 and y 592. The stroke from corner to corner is the brace.
    for (int i = 0; i < 5; ++i) {
        const double x = s.rng.range(20, 900), y = s.rng.range(430, 520), sz = s.rng.range(60, 90);
        cairo_rectangle(s.cr, x, y, sz, sz * 0.8);
        fillAndOutline(s.cr, s.p.wood, 2, 0.3);
        cairo_move_to(s.cr, x, y);
        cairo_line_to(s.cr, x + sz, y + sz * 0.8);
        setColor(s.cr, shade(s.p.wood, -0.4));
        cairo_set_line_width(s.cr, 4);
        cairo_stroke(s.cr);
    }
    // Repeats the posts' x values. The line is 38 wide on a post of 26, so it reaches 6 pixels
    // past both sides.
    for (double x : {40.0, 300.0, 610.0, 900.0}) surface(s, x - 6, 330, 38);
    ground(s, {20, 440, 960, 145});
    // Ends at y 200, above the water line at 220, so that what flies stays off the water.
    air(s, {20, 20, 960, 180});
    holds(s, 170, 0.45, 1.3);
    finish(s, 760, 170, 500, 0.45);
}

void workshop(SceneContext& s) {
    planksVertical(s.cr, s.rng, {0, 0, W, 380}, s.p.top, 60);
    roundedRect(s.cr, 320, 40, 420, 220, 6);
    fillAndOutline(s.cr, s.p.accent2, 2, 0.2);
    // The holes of the pegboard, 22 pixels apart: 18 columns from x 340 to 714 and 9 rows from y
    // 60 to 236. The loop limits keep them inside the board, which spans 320 to 740 and 40 to 260.
    for (double y = 60; y < 250; y += 22)
        for (double x = 340; x < 730; x += 22) {
            ellipsePath(s.cr, x, y, 2.5, 2.5);
            setColor(s.cr, shade(s.p.accent2, -0.6));
            cairo_fill(s.cr);
        }
    // The jars and the boards under them share the same y, and the same two heights are used again
    // for the surfaces below.
    for (double y : {140.0, 260.0}) {
        jars(s.cr, s.rng, 30, y, 250, s.p);
        shelf(s.cr, 20, y, 270, s.p.wood);
        jars(s.cr, s.rng, 780, y, 200, s.p);
        shelf(s.cr, 770, y, 220, s.p.wood);
    }
    planksFloor(s.cr, s.rng, {0, 380, W, 220}, s.p.floorNear, s.p.floorFar);
    table(s.cr, {120, 320, 760, 34}, s.p.wood);
    for (double y : {140.0, 260.0}) {
        surface(s, 30, y, 250);
        surface(s, 780, y, 200);
    }
    // The bench top, inset 10 pixels at both ends, with a depth of 26 within its height of 34.
    surface(s, 130, 320, 740, 26);
    ground(s, {20, 400, 960, 185});
    // The pegboard less a margin of 10 pixels, so tools hang on the board and not over its edge.
    wall(s, {330, 50, 400, 200});
    holds(s, 160, 0.35);
    finish(s, 520, 150, 450, 0.55);
}

void library(SceneContext& s) {
    wallpaper(s.cr, s.rng, {0, 0, W, 420}, s.p.top, s.p.accent);
    // Three bookcases, 280 wide, with gaps of 60 between them. Their foot at y 410 is where the
    // floor begins.
    for (double x : {20.0, 360.0, 700.0}) {
        cairo_rectangle(s.cr, x, 10, 280, 400);
        fillAndOutline(s.cr, shade(s.p.wood, -0.35), 2, 0.2);
        // Boards at y 90, 170, 250 and 330; the next would be 410, past the limit and at the foot
        // of the case. The books are inset 12 pixels from both sides: 280 - 24 gives 256.
        for (double y = 90; y <= 400; y += 80) {
            bookRow(s.cr, s.rng, x + 12, y, 256, s.p);
            shelf(s.cr, x + 4, y, 272, s.p.wood);
        }
    }
    planksFloor(s.cr, s.rng, {0, 410, W, 190}, s.p.floorNear, s.p.floorFar);
    rug(s.cr, {220, 450, 560, 130}, s.p.accent, s.p.accent2);
    // The ladder's two rails lean 60 pixels to the right over a drop of 420. They are drawn after
    // the floor, so that their feet at y 440 stand on it.
    beam(s.cr, 640, 20, 700, 440, 10, s.p.wood);
    beam(s.cr, 700, 20, 760, 440, 10, s.p.wood);
    // The rails move 1 pixel sideways for 7 down, hence the division: at y 160 the rung is shifted
    // by 140 / 7 = 20 and runs from x 660 to 720. A change to the rails' slope must change this 7
    // as well.
    for (double y = 60; y < 440; y += 50)
        beam(s.cr, 640 + (y - 20) / 7, y, 700 + (y - 20) / 7, y, 6, s.p.wood);
    // The same loops as the painting above, giving twelve surfaces. They must stay in step with
    // it.
    for (double x : {20.0, 360.0, 700.0})
        for (double y = 90; y <= 400; y += 80) surface(s, x + 12, y, 256);
    ground(s, {20, 430, 960, 155});
    holds(s, 100, 0.3);
    finish(s, 500, 250, 460, 0.6);
}

void attic(SceneContext& s) {
    planksVertical(s.cr, s.rng, {0, 0, W, 420}, s.p.top, 52);
    // The two rafters mirror each other about x 500. Their ends lie outside the picture, so the
    // cut ends do not show.
    beam(s.cr, -20, 420, 480, -20, 30, s.p.wood);
    beam(s.cr, 1020, 420, 520, -20, 30, s.p.wood);
    beam(s.cr, 0, 60, W, 60, 24, s.p.wood);
    // The round window is two discs on one centre: the frame of 70 first, then the pane of 58 over
    // it, which leaves a ring of 12.
    ellipsePath(s.cr, 500, 150, 70, 70);
    fillAndOutline(s.cr, s.p.wood, 3, 0.2);
    ellipsePath(s.cr, 500, 150, 58, 58);
    cairo_set_source_rgb(s.cr, 0.85, 0.8, 0.65);
    cairo_fill(s.cr);
    // This glow belongs to the painted scene and is laid down here, before the floor. The light
    // passed to finish is separate and merely recorded.
    lightPool(s.cr, 500, 150, 360, rgb(0xfff0c0), 0.25);
    planksFloor(s.cr, s.rng, {0, 420, W, 180}, s.p.floorNear, s.p.floorFar);
    roundedRect(s.cr, 620, 330, 260, 130, 10);
    fillAndOutline(s.cr, s.p.accent, 3, 0.3);
    // The metal band crosses the trunk at its full width, so it must follow the trunk's body.
    cairo_rectangle(s.cr, 620, 380, 260, 14);
    fillAndOutline(s.cr, s.p.metal, 1.5, 0.3);
    roundedRect(s.cr, 80, 300, 180, 200, 8);
    fillAndOutline(s.cr, shade(s.p.wood, -0.2), 3, 0.3);
    // The top of the cross beam: its line at y 60 less half its width of 24 gives 48.
    surface(s, 20, 48, 960);
    surface(s, 630, 330, 240);
    surface(s, 90, 300, 160);
    ground(s, {20, 440, 960, 145});
    // Two stretches of wall on either side of the round window, whose frame spans x 430 to 570.
    // The right one ends at y 320, just above the trunk's lid at 330.
    wall(s, {280, 100, 120, 280});
    wall(s, {600, 100, 120, 220});
    holds(s, 170, 0.4, 1.3);
    finish(s, 500, 160, 420, 0.65);
}

void forest(SceneContext& s) {
    sky(s.cr, {0, 0, W, 360}, s.p.top, s.p.bottom);
    // The rows of trees go from far to near. Their feet drop from y 300 to 340 and 380, they grow
    // by 40 pixels a row, and the weight of the sky's top colour in the leaves falls from 0.5 to
    // 0.3 and 0.1.
    for (int layer = 0; layer < 3; ++layer) {
        const Rgb leaves = mix(s.p.accent2, s.p.top, 0.5 - layer * 0.2);
        for (int i = 0; i < 7; ++i)
            tree(s.cr, s.rng, s.rng.range(-20, W + 20), 300 + layer * 40,
                 s.rng.range(200, 320) + layer * 40, shade(s.p.wood, -0.1 * layer), leaves);
    }
    grass(s.cr, s.rng, {0, 340, W, 260}, s.p.floorFar, 3000);
    for (int i = 0; i < 14; ++i)
        bush(s.cr, s.rng, s.rng.range(0, W), s.rng.range(360, 580), s.rng.range(30, 60),
             shade(s.p.accent2, 0.1));
    // Slanting shafts of light, 60 pixels wide at the top and 100 at the bottom. An opacity of
    // 0.07 keeps one faint, and where two cross the light adds up.
    for (int i = 0; i < 6; ++i) {
        const double x = s.rng.range(0, W);
        cairo_move_to(s.cr, x, 0);
        cairo_line_to(s.cr, x + 60, 0);
        cairo_line_to(s.cr, x + 220, H);
        cairo_line_to(s.cr, x + 120, H);
        cairo_close_path(s.cr);
        setColor(s.cr, s.p.light, 0.07);
        cairo_fill(s.cr);
    }
    ground(s, {20, 360, 960, 225});
    air(s, {20, 20, 960, 200});
    holds(s, 105, 0.28);
    finish(s, 300, 100, 460, 0.55);
}

void beach(SceneContext& s) {
    sky(s.cr, {0, 0, W, 240}, s.p.top, s.p.bottom);
    glowDisc(s.cr, 200, 80, 46, rgb(0xfff0b0), 3);
    // The clouds' area starts at x 300, to the right of the sun, whose disc ends at 246.
    clouds(s.cr, s.rng, {300, 20, 700, 100}, 5, {1, 1, 1}, 0.9);
    water(s.cr, s.rng, {0, 210, W, 130}, s.p.accent2, shade(s.p.accent2, 0.25));
    cairo_move_to(s.cr, 0, 330);
    // The edge of the sand waves 8 pixels either way, between y 322 and 338. The water reaches
    // down to 340, so no gap opens between them. The last step lands on x 1000, which lets the
    // outline go straight down to the corner.
    for (double x = 0; x <= W; x += 20) cairo_line_to(s.cr, x, 330 + 8 * std::sin(x / 40));
    cairo_line_to(s.cr, W, H);
    cairo_line_to(s.cr, 0, H);
    cairo_close_path(s.cr);
    // The gradient is fixed to picture rows, far colour at the waterline and near colour at the
    // bottom edge. Crests above y 330 simply take the first colour, since cairo extends a
    // gradient's end colours by default.
    cairo_pattern_t* sand = cairo_pattern_create_linear(0, 330, 0, H);
    cairo_pattern_add_color_stop_rgb(sand, 0, s.p.floorFar.r, s.p.floorFar.g, s.p.floorFar.b);
    cairo_pattern_add_color_stop_rgb(sand, 1, s.p.floorNear.r, s.p.floorNear.g, s.p.floorNear.b);
    cairo_set_source(s.cr, sand);
    cairo_fill(s.cr);
    // The context holds its own reference to the pattern, so this gives back the one from the
    // create call.
    cairo_pattern_destroy(sand);
    // The grains start at y 340, below the lowest point of the wavy edge at 338, so none lie in
    // the water.
    for (int i = 0; i < 900; ++i) {
        ellipsePath(s.cr, s.rng.range(0, W), s.rng.range(340, H), 1.2, 1);
        setColor(s.cr, shade(s.p.floorNear, s.rng.range(-0.3, 0.3)), 0.6);
        cairo_fill(s.cr);
    }
    beam(s.cr, 860, 560, 900, 160, 22, s.p.wood);
    // Seven palm fronds fan out over the upper half circle in steps of 30 degrees; y grows
    // downwards, so the negative sines point up. The middle one (i = 3) aims at y 80 first and
    // then droops to a tip at 180, below the crown at 160.
    for (int i = 0; i < 7; ++i) {
        const double a = -M_PI + i * M_PI / 6;
        cairo_move_to(s.cr, 900, 160);
        cairo_curve_to(s.cr, 900 + std::cos(a) * 60, 160 + std::sin(a) * 60 - 20,
                       900 + std::cos(a) * 110, 160 + std::sin(a) * 40, 900 + std::cos(a) * 140,
                       200 + std::sin(a) * 20);
        setColor(s.cr, shade(s.p.accent, -0.2));
        cairo_set_line_width(s.cr, 14);
        cairo_stroke(s.cr);
    }
    rug(s.cr, {300, 430, 320, 110}, s.p.accent, s.p.accent2);
    // Begins under the sand's wavy edge, so things lie on the sand and not in the water.
    ground(s, {20, 345, 960, 240});
    air(s, {20, 20, 960, 170});
    holds(s, 100, 0.18, 0.85);
    finish(s, 200, 80, 520, 0.35);
}

void market(SceneContext& s) {
    sky(s.cr, {0, 0, W, 200}, s.p.top, s.p.bottom);
    stones(s.cr, s.rng, {0, 150, W, 200}, s.p.top, 60);
    stones(s.cr, s.rng, {0, 380, W, 220}, s.p.floorNear, 44);
    for (int i = 0; i < 3; ++i) {
        const double x = 20 + i * 330;
        // Both posts are gathered in one path and painted by one call. The awning then covers
        // their tops and the counter their feet, which is why they come first.
        cairo_rectangle(s.cr, x + 10, 120, 10, 280);
        cairo_rectangle(s.cr, x + 280, 120, 10, 280);
        fillAndOutline(s.cr, s.p.wood, 1.2, 0.3);
        awning(s.cr, {x, 100, 300, 50}, s.p.things[std::size_t(i)], shade(s.p.light, 0.6), 8);
        cairo_rectangle(s.cr, x, 330, 300, 70);
        fillAndOutline(s.cr, s.p.wood, 2, 0.3);
        // Four baskets 64 wide at a step of 70 span x + 8 to x + 282, inside the counter's 300.
        // They are centred on its top edge at y 330.
        for (int c = 0; c < 4; ++c) {
            ellipsePath(s.cr, x + 40 + c * 70, 330, 32, 14);
            fillAndOutline(s.cr, shade(s.p.wood, -0.3), 1.2, 0.2);
        }
    }
    for (int i = 0; i < 3; ++i) {
        surface(s, 20 + i * 330, 330, 300, 10);
        // The space under an awning, between its two posts and above the counter. The 330.0 makes
        // the sum a double: inside the braces of a Box, an int worked out at run time would be a
        // narrowing conversion and not compile.
        wall(s, {40 + i * 330.0, 165, 240, 90});
    }
    ground(s, {20, 410, 960, 175});
    // Ends at y 90, above the awnings, which start at 100.
    air(s, {20, 10, 960, 80});
    holds(s, 60, 0.12, 0.65);
    finish(s, 500, 60, 520, 0.4);
}

void musicRoom(SceneContext& s) {
    wallpaper(s.cr, s.rng, {0, 0, W, 400}, s.p.top, s.p.accent2);
    window(s.cr, s.rng, {120, 50, 200, 210}, s.p.wood, rgb(0x203a70), rgb(0x6080b0), true);
    curtain(s.cr, s.rng, {60, 30, 70, 300}, s.p.accent);
    curtain(s.cr, s.rng, {310, 30, 70, 300}, s.p.accent);
    planksFloor(s.cr, s.rng, {0, 400, W, 200}, s.p.floorNear, s.p.floorFar);
    roundedRect(s.cr, 520, 180, 420, 220, 10);
    fillAndOutline(s.cr, rgb(0x1c1410), 2.5, 0.3);
    cairo_rectangle(s.cr, 530, 300, 400, 34);
    cairo_set_source_rgb(s.cr, 0.95, 0.93, 0.86);
    cairo_fill(s.cr);
    // Thin lines every 14 pixels part the white keys. The black ones sit across the border to the
    // next key, from x + 9 to x + 17, and therefore go over the white strip.
    for (double x = 530; x < 930; x += 14) {
        cairo_rectangle(s.cr, x, 300, 1, 34);
        cairo_set_source_rgb(s.cr, 0.3, 0.3, 0.3);
        cairo_fill(s.cr);
        // The key's number within its group of seven decides: after numbers 2 and 6 there is no
        // black key. That leaves a pair and then a group of three, as on a real keyboard that
        // starts at C.
        if (int((x - 530) / 14) % 7 != 2 && int((x - 530) / 14) % 7 != 6) {
            cairo_rectangle(s.cr, x + 9, 300, 8, 20);
            cairo_set_source_rgb(s.cr, 0.08, 0.06, 0.05);
            cairo_fill(s.cr);
        }
    }
    rug(s.cr, {160, 460, 600, 120}, s.p.accent, s.p.accent2);
    // Two framed scores over the piano, each on its nail.
    for (double x : {690.0, 815.0}) {
        // The string rises from both sides to the nail at x + 45, the middle of the 90 wide frame.
        // Its ends at y 38 lie below the frame's top at 36, so the frame, painted next, hides
        // them.
        cairo_move_to(s.cr, x + 10, 38);
        cairo_line_to(s.cr, x + 45, 24);
        cairo_line_to(s.cr, x + 80, 38);
        setColor(s.cr, shade(s.p.metal, -0.3));
        cairo_set_line_width(s.cr, 1.2);
        cairo_stroke(s.cr);
        cairo_rectangle(s.cr, x, 36, 90, 68);
        fillAndOutline(s.cr, s.p.wood, 2, 0.3);
        cairo_rectangle(s.cr, x + 8, 44, 74, 52);
        setColor(s.cr, rgb(0xeee6d0));
        cairo_fill(s.cr);
        // Three staves of five lines. They start at y 50, 65 and 80, and the last line at 88 stays
        // on the paper, which ends at 96.
        for (int staff = 0; staff < 3; ++staff)
            for (int line = 0; line < 5; ++line) {
                cairo_rectangle(s.cr, x + 12, 50 + staff * 15 + line * 2, 66, 0.7);
                setColor(s.cr, rgb(0x2a2a2a), 0.7);
                cairo_fill(s.cr);
            }
    }
    surface(s, 530, 180, 400);
    // The window sill, 50 + 210 = 260, exactly between the curtains at x 130 and 310.
    surface(s, 130, 260, 180);
    ground(s, {20, 420, 960, 165});
    wall(s, {390, 40, 120, 300});
    // This area and the next go around the framed scores: one ends at x 680, left of the first
    // frame at 690, the other starts at y 110, below the frames' foot at 104, and stops above the
    // piano at 180.
    wall(s, {540, 30, 140, 130});
    wall(s, {680, 110, 260, 50});
    holds(s, 160, 0.4, 1.45);
    finish(s, 700, 200, 460, 0.55);
}

void greenhouse(SceneContext& s) {
    sky(s.cr, {0, 0, W, 420}, s.p.top, s.p.bottom);
    for (int i = 0; i < 6; ++i)
        tree(s.cr, s.rng, 60 + i * 180, 420, s.rng.range(200, 300), s.p.wood,
             mix(s.p.accent2, s.p.top, 0.35));
    // The trees are in flower: blossoms all over the canopy behind the glass.
    for (int i = 0; i < 140; ++i) {
        const double x = s.rng.range(10, W - 10), y = s.rng.range(20, 300), r = s.rng.range(3, 7);
        ellipsePath(s.cr, x, y, r, r);
        // Two blossoms in three take the accent colour, the third one the palette's third thing
        // colour.
        fillAndOutline(s.cr, i % 3 ? s.p.accent : s.p.things[2], 0.8, 0.3);
    }
    // The glazing bars, every 100 pixels across and every 105 down, go over the trees and blossoms
    // to put those outside. The last ones fall exactly on x 1000 and y 420.
    for (double x = 0; x <= W; x += 100) beam(s.cr, x, 0, x, 420, 6, shade(s.p.metal, 0.4));
    for (double y = 0; y <= 420; y += 105) beam(s.cr, 0, y, W, y, 6, shade(s.p.metal, 0.4));
    // A white veil at 12 percent over what has been painted so far makes the glass. The floor,
    // shelves and pots come later and stay clear of it, being inside.
    cairo_rectangle(s.cr, 0, 0, W, 420);
    cairo_set_source_rgba(s.cr, 1, 1, 1, 0.12);
    cairo_fill(s.cr);
    tiles(s.cr, s.rng, {0, 420, W, 180}, s.p.floorNear, shade(s.p.floorFar, -0.3), 60);
    for (double y : {250.0, 400.0}) {
        pots(s.cr, s.rng, 20, y, 960, s.p);
        shelf(s.cr, 10, y, 980, s.p.wood);
    }
    for (double y : {250.0, 400.0}) surface(s, 20, y, 960);
    ground(s, {20, 440, 960, 145});
    // Tools hang from the glazing bars, not from the glass between them.
    for (double x = 100; x < W; x += 100) wall(s, {x - 8, 30, 16, 150});
    holds(s, 80, 0.22, 0.85);
    finish(s, 500, 40, 520, 0.4);
}

void castleHall(SceneContext& s) {
    stones(s.cr, s.rng, {0, 0, W, 420}, s.p.top, 70);
    for (double x : {150.0, 450.0, 750.0}) {
        // A banner with a notched foot: the corners hang to y 230, the middle only to 200.
        cairo_move_to(s.cr, x, 20);
        cairo_line_to(s.cr, x + 100, 20);
        cairo_line_to(s.cr, x + 100, 230);
        cairo_line_to(s.cr, x + 50, 200);
        cairo_line_to(s.cr, x, 230);
        cairo_close_path(s.cr);
        fillAndOutline(s.cr, s.p.accent, 2, 0.35);
        ellipsePath(s.cr, x + 50, 100, 26, 30);
        fillAndOutline(s.cr, s.p.metal, 1.5, 0.3);
    }
    // The glow goes down first, so that the bracket and the flame stand out on top of it.
    for (double x : {60.0, 340.0, 720.0, 940.0}) {
        lightPool(s.cr, x, 150, 130, rgb(0xffa040), 0.35);
        cairo_rectangle(s.cr, x - 5, 150, 10, 50);
        fillAndOutline(s.cr, s.p.wood, 1.2, 0.3);
        ellipsePath(s.cr, x, 138, 9, 16);
        setColor(s.cr, rgb(0xffc050));
        cairo_fill(s.cr);
    }
    stones(s.cr, s.rng, {0, 420, W, 180}, s.p.floorNear, 90);
    rug(s.cr, {250, 440, 500, 140}, s.p.accent, s.p.accent2);
    // The table and its surface are set in one loop, so they share their x. The depth of 18 stays
    // within the top's height of 24.
    for (double x : {40.0, 560.0}) {
        table(s.cr, {x, 330, 400, 24}, s.p.wood);
        surface(s, x + 10, 330, 380, 18);
    }
    ground(s, {20, 440, 960, 145});
    // The wall around the torches, not over their flames.
    wall(s, {20, 30, 960, 65});
    // Together with the bands above and below, these leave gaps of 80 pixels centred on the
    // torches at x 340 and 720, and keep 40 away from those at 60 and 940. The element type is
    // spelled out because a list of bare braces gives the loop no type to deduce.
    for (Box b : {Box{100, 95, 200, 140}, Box{380, 95, 300, 140}, Box{760, 95, 140, 140}})
        wall(s, b);
    wall(s, {20, 235, 960, 55});
    holds(s, 170, 0.45, 2.0);
    finish(s, 500, 300, 480, 0.6);
}

void winterCabin(SceneContext& s) {
    logs(s.cr, s.rng, {0, 0, W, 420}, s.p.top, 36);
    window(s.cr, s.rng, {90, 60, 200, 160}, s.p.wood, rgb(0x9ab4d0), rgb(0xeef4fa), false);
    // Snow outside: the ranges match the window's box, x 90 to 290 and y 60 to 220, and must move
    // with it.
    for (int i = 0; i < 60; ++i) {
        ellipsePath(s.cr, s.rng.range(90, 290), s.rng.range(60, 220), 1.8, 1.8);
        cairo_set_source_rgba(s.cr, 1, 1, 1, 0.9);
        cairo_fill(s.cr);
    }
    stones(s.cr, s.rng, {560, 120, 320, 300}, shade(s.p.metal, 0.1), 50);
    roundedRect(s.cr, 630, 250, 180, 170, 30);
    cairo_set_source_rgb(s.cr, 0.08, 0.05, 0.04);
    cairo_fill(s.cr);
    // The firelight reaches 260 pixels, past the stones and on to the log wall. The floor is
    // painted later and covers what falls below y 420.
    lightPool(s.cr, 720, 380, 260, rgb(0xff8a30), 0.5);
    // Five flames, 28 wide at a step of 25, overlap into one fire from x 656 to 784, within the
    // opening of 630 to 810. The tips vary between y 320 and 340 and the two colours alternate.
    for (int i = 0; i < 5; ++i) {
        const double x = 670 + i * 25;
        cairo_move_to(s.cr, x - 14, 415);
        cairo_curve_to(s.cr, x - 16, 380, x + 4, 360, x, 320 + s.rng.range(0, 20));
        cairo_curve_to(s.cr, x + 10, 360, x + 16, 380, x + 14, 415);
        setColor(s.cr, i % 2 ? rgb(0xffb040) : rgb(0xff7020), 0.9);
        cairo_fill(s.cr);
    }
    // The mantel laps over the top of the stones at y 120 and stands out 20 pixels on both sides
    // of them.
    cairo_rectangle(s.cr, 540, 110, 360, 22);
    fillAndOutline(s.cr, s.p.wood, 2, 0.3);
    planksFloor(s.cr, s.rng, {0, 420, W, 180}, s.p.floorNear, s.p.floorFar);
    rug(s.cr, {120, 450, 560, 130}, s.p.accent, s.p.accent2);
    surface(s, 545, 110, 350);
    surface(s, 95, 220, 190);
    ground(s, {20, 440, 960, 145});
    // The log wall on either side of the mantel, which spans x 540 to 900; the left area starts
    // clear of the window at 290.
    wall(s, {320, 40, 220, 340});
    wall(s, {900, 40, 90, 340});
    holds(s, 140, 0.32, 1.3);
    finish(s, 720, 380, 520, 0.6);
}

void nightFair(SceneContext& s) {
    sky(s.cr, {0, 0, W, 400}, s.p.top, s.p.bottom);
    stars(s.cr, s.rng, {0, 0, W, 250}, 220);
    glowDisc(s.cr, 850, 80, 32, rgb(0xf4f0d8), 3);
    // Four tents, 220 wide with gaps of 30. The index picks the tent's colour, and the palettes
    // below list four of them, so a fifth tent would need a longer list.
    for (int i = 0; i < 4; ++i) {
        const double x = 20 + i * 250, w = 220;
        cairo_move_to(s.cr, x, 360);
        cairo_line_to(s.cr, x + w / 2, 130 + s.rng.range(-20, 20));
        cairo_line_to(s.cr, x + w, 360);
        cairo_close_path(s.cr);
        cairo_save(s.cr);
        // The stripes are plain rectangles, cut to the tent's triangle by this clip. The
        // preserving form keeps the path, which the fill on the next line still needs.
        cairo_clip_preserve(s.cr);
        fillAndOutline(s.cr, s.p.things[std::size_t(i)], 2, 0.3);
        for (double sx = x; sx < x + w; sx += 36) {
            cairo_rectangle(s.cr, sx, 100, 18, 270);
            setColor(s.cr, shade(s.p.light, 0.5), 0.35);
            cairo_fill(s.cr);
        }
        // Lifts the clip again. Cairo clips can only shrink, so without this the next tents and
        // the rest of the scene would be cut to the first triangle.
        cairo_restore(s.cr);
    }
    cairo_move_to(s.cr, 0, 60);
    cairo_curve_to(s.cr, 300, 160, 700, 160, W, 60);
    setColor(s.cr, rgb(0x202020));
    cairo_set_line_width(s.cr, 1.5);
    cairo_stroke(s.cr);
    for (int i = 0; i <= 24; ++i) {
        const double t = i / 24.0, x = t * W;
        const double y = 60 + 300 * t * (1 - t) * (4.0 / 3.0) * 0.75 * 4 / 3 * 0.56;
        glowDisc(s.cr, x, y + 4, 4,
                 i % 3 == 0   ? rgb(0xffd060)
                 : i % 3 == 1 ? rgb(0xff7070)
                              : rgb(0x80d0ff),
                 4);
    }
    // The ground starts at y 360, the line on which the tents' feet stand.
    stones(s.cr, s.rng, {0, 360, W, 240}, s.p.floorNear, 48);
    // A stall's counter in front of each tent, the prizes on it.
    for (int i = 0; i < 4; ++i) {
        // The counter is 170 wide and starts 25 pixels inside the 220 wide tent, which centres it.
        // The surface on it is inset 6 more at both ends.
        const double x = 45 + i * 250;
        table(s.cr, {x, 322, 170, 20}, s.p.wood);
        surface(s, x + 6, 322, 158, 14);
    }
    ground(s, {20, 380, 960, 205});
    air(s, {20, 20, 960, 100});
    holds(s, 110, 0.3, 1.2);
    finish(s, 500, 300, 500, 0.55);
}

// clang-format off
const LevelArt kArt[] = {
    {"study", {rgb(0x6a4428), rgb(0x4a2e1a), rgb(0x5a3a22), rgb(0x3a2414), rgb(0x7a4a26), rgb(0xb8a070),
               rgb(0x8a2a2a), rgb(0x2a5a4a), rgb(0xffd890), rgb(0x1a1008),
               {rgb(0x9a5a30), rgb(0x6a7a4a), rgb(0xa08050), rgb(0x7a3a3a)}},
     study, {"key", "watch", "feather", "candle", "book", "glasses", "magnifier", "envelope", "pencil", "coin"}},
    {"garden", {rgb(0x7ab8e8), rgb(0xd8ecf0), rgb(0x5a8a3a), rgb(0x6a9a4a), rgb(0x8a6a48), rgb(0xa0a8a8),
                rgb(0xd04a6a), rgb(0x4a8a3a), rgb(0xfff4d0), rgb(0x2a3a1a),
                {rgb(0xc85a5a), rgb(0x6a9a4a), rgb(0xe0b040), rgb(0x8a6ab0)}},
     garden, {"flower", "leaf", "butterfly", "apple", "bird", "carrot", "mushroom", "boot", "watering can", "scissors"}},
    {"kitchen", {rgb(0xe8dcc0), rgb(0xc8b890), rgb(0xb0a080), rgb(0x8a7a60), rgb(0xa06a3a), rgb(0xc0c4c8),
                 rgb(0x3a7ab0), rgb(0xb85a3a), rgb(0xfff0d8), rgb(0x4a3a28),
                 {rgb(0x4a80b0), rgb(0xd0a060), rgb(0xb04a3a), rgb(0x7aa05a)}},
     kitchen, {"cup", "teapot", "spoon", "fork", "mug", "egg", "lemon", "cherries", "bottle", "pear"}},
    {"harbour", {rgb(0xf0a070), rgb(0xf8d8a0), rgb(0x7a5a3a), rgb(0x5a4028), rgb(0x7a5434), rgb(0x8a9498),
                 rgb(0xd05030), rgb(0x2a6a8a), rgb(0xffc890), rgb(0x1a2a3a),
                 {rgb(0x3a6a8a), rgb(0xc06040), rgb(0xd0b070), rgb(0x5a8a7a)}},
     harbour, {"anchor", "fish", "lantern", "starfish", "shell", "bottle", "bell", "boot", "crab", "coin"}},
    {"workshop", {rgb(0x9a7a5a), rgb(0x7a5a40), rgb(0x6a5038), rgb(0x4a3828), rgb(0x8a5a34), rgb(0x9aa0a8),
                  rgb(0xd08030), rgb(0x5a7a8a), rgb(0xffe0b0), rgb(0x2a1e14),
                  {rgb(0xb07040), rgb(0x5a7a8a), rgb(0xc0a060), rgb(0x8a4a3a)}},
     workshop, {"hammer", "wrench", "scissors", "pencil", "horseshoe", "lantern", "key", "magnifier", "paintbrush", "watch"}},
    {"library", {rgb(0x5a2a30), rgb(0x3a1a20), rgb(0x5a3020), rgb(0x3a2014), rgb(0x6a3a20), rgb(0xc0a060),
                 rgb(0xc0a040), rgb(0x2a4a6a), rgb(0xffe0a0), rgb(0x14080a),
                 {rgb(0x7a2a2a), rgb(0x2a4a6a), rgb(0x4a6a3a), rgb(0xa07a40)}},
     library, {"book", "feather", "glasses", "candle", "magnifier", "hourglass", "envelope", "key", "crown", "ring"}},
    {"attic", {rgb(0x8a7058), rgb(0x6a5440), rgb(0x7a6048), rgb(0x4a3a2a), rgb(0x6a4a30), rgb(0x9a9080),
               rgb(0x7a4a5a), rgb(0x5a6a4a), rgb(0xfff0c8), rgb(0x2a2018),
               {rgb(0x8a6a50), rgb(0x5a6a7a), rgb(0xa0503a), rgb(0x7a7a5a)}},
     attic, {"umbrella", "top hat", "boot", "lantern", "die", "vase", "sword", "horseshoe", "bell", "teapot"}},
    {"forest", {rgb(0x8ab090), rgb(0xd0e0b0), rgb(0x4a6a2a), rgb(0x5a7a3a), rgb(0x5a4028), rgb(0x8a8a80),
                rgb(0xc07030), rgb(0x3a6a2a), rgb(0xf8f0c0), rgb(0x1a2a10),
                {rgb(0x7a5a30), rgb(0x5a8a3a), rgb(0xb08040), rgb(0x9a4a30)}},
     forest, {"mushroom", "acorn", "leaf", "feather", "bird", "butterfly", "apple", "bone", "horseshoe", "lantern"}},
    {"beach", {rgb(0x5ab0e8), rgb(0xc8ecf8), rgb(0xf0d8a0), rgb(0xe0c890), rgb(0x9a7a50), rgb(0xb0b8b8),
               rgb(0xe06a4a), rgb(0x3aa0c0), rgb(0xfff8e0), rgb(0x6a5030),
               {rgb(0xe08a5a), rgb(0x4aa0b0), rgb(0xe8c060), rgb(0xc05a7a)}},
     beach, {"shell", "starfish", "fish", "umbrella", "bottle", "coin", "ring", "crab", "anchor", "lemon"}},
    {"market", {rgb(0x8ac0e0), rgb(0xe0eef0), rgb(0xa09080), rgb(0x807060), rgb(0x8a6040), rgb(0xa0a0a0),
                rgb(0xe08030), rgb(0x5a9a4a), rgb(0xfff0d0), rgb(0x3a3028),
                {rgb(0xc04a3a), rgb(0x5a9a4a), rgb(0xe0a040), rgb(0x4a70a0)}},
     market, {"apple", "pear", "carrot", "cherries", "lemon", "egg", "fish", "coin", "bottle", "vase"}},
    {"music room", {rgb(0x3a4a6a), rgb(0x2a3450), rgb(0x6a4030), rgb(0x4a2c20), rgb(0x7a4a2a), rgb(0xc0a868),
                    rgb(0x8a2a4a), rgb(0xc09a50), rgb(0xffe4b0), rgb(0x0e1018),
                    {rgb(0x8a3a4a), rgb(0x4a5a8a), rgb(0xb09050), rgb(0x5a7a6a)}},
     musicRoom, {"die", "candle", "vase", "feather", "glasses", "ring", "guitar", "envelope", "score", "hourglass"}},
    {"greenhouse", {rgb(0xc0e0d0), rgb(0xe8f4e0), rgb(0x9a8a70), rgb(0x7a6a50), rgb(0x8a6a48), rgb(0x6a8a7a),
                    rgb(0xe06a8a), rgb(0x4a8a4a), rgb(0xfffce8), rgb(0x2a3a28),
                    {rgb(0x5a9a5a), rgb(0xd07a6a), rgb(0xe0c060), rgb(0x7a6ab0)}},
     greenhouse, {"flower", "leaf", "mushroom", "butterfly", "scissors", "carrot", "lemon", "basket", "bird", "cup"}},
    {"castle hall", {rgb(0x8a8078), rgb(0x5a5450), rgb(0x6a6058), rgb(0x4a4440), rgb(0x6a4a30), rgb(0xa8a8a8),
                     rgb(0x9a2a2a), rgb(0x2a4a8a), rgb(0xffc880), rgb(0x1a1410),
                     {rgb(0x9a3a3a), rgb(0x4a5a8a), rgb(0xb09a60), rgb(0x6a6a5a)}},
     castleHall, {"crown", "sword", "key", "coin", "ring", "drum", "candle", "lantern", "horseshoe", "hourglass"}},
    {"winter cabin", {rgb(0x8a5a38), rgb(0x6a4028), rgb(0x7a5036), rgb(0x5a3a24), rgb(0x6a4428), rgb(0x8a8a90),
                      rgb(0xb03a3a), rgb(0x3a6a5a), rgb(0xffd0a0), rgb(0x201008),
                      {rgb(0xa03a3a), rgb(0x3a6a5a), rgb(0xd0c0a0), rgb(0x7a5a3a)}},
     winterCabin, {"mug", "mitten", "candle", "lantern", "boot", "acorn", "sock", "book", "teapot", "top hat"}},
    {"night fair", {rgb(0x0e1230), rgb(0x3a2a5a), rgb(0x4a3a40), rgb(0x2a2028), rgb(0x6a4a30), rgb(0xb0a080),
                    rgb(0xe0a030), rgb(0xc03a6a), rgb(0xffd890), rgb(0x080818),
                    {rgb(0xb03a5a), rgb(0x3a7ab0), rgb(0xd0a040), rgb(0x5aa06a)}},
     nightFair, {"die", "coin", "ring", "bell", "lantern", "apple", "cherries", "top hat", "magnifier", "butterfly"}},
};
// clang-format on
static_assert(std::size(kArt) == hiddenten::kLevelCount, "one row a level of the catalogue");

// The room's things (what its clutter is made of) and, where it has one,
// what flies above its sky line. Sky lines are picture rows.
// clang-format off
const RoomThings kRooms[] = {
    {{"hourglass", "bottle", "cup", "mug", "scroll", "globe", "lantern", "vase", "ring", "bell", "scissors",
      "score", "die", "jar", "plate", "teapot", "top hat", "umbrella", "paintbrush", "crown"}, 0, {}},
    {{"pear", "cherries", "acorn", "lemon", "egg", "bone", "bucket", "umbrella", "hammer", "sock", "saw",
      "basket", "fork", "cup", "jar", "lantern"}, 300, {"cloud", "kite", "bunting"}},
    {{"apple", "carrot", "mushroom", "fish", "vase", "pan", "plate", "candle", "acorn", "bucket", "bell",
      "jar", "pot", "basket", "towel", "scissors", "hourglass"}, 0, {}},
    {{"wrench", "hammer", "barrel", "bucket", "ring", "umbrella", "mug", "top hat", "horseshoe", "key",
      "basket", "saw", "pan", "cup", "jar", "pot"}, 230, {"bird", "cloud", "kite", "bunting"}},
    {{"bottle", "mug", "saw", "bucket", "glasses", "coin", "bell", "spoon", "candle", "ring", "boot", "fork",
      "jar", "barrel", "basket", "cup", "pan"}, 0, {}},
    {{"scroll", "globe", "pencil", "coin", "watch", "lantern", "bottle", "cup", "vase", "bell", "scissors",
      "score", "die", "jar", "plate", "teapot", "mug", "top hat", "umbrella"}, 0, {}},
    {{"book", "barrel", "globe", "candle", "mitten", "sock", "key", "watch", "guitar", "crown", "glasses",
      "hourglass", "basket", "drum", "trumpet", "scroll", "bottle", "jar", "cup", "bucket"}, 0, {}},
    {{"flower", "pear", "cherries", "egg", "boot", "carrot", "umbrella", "bucket", "sock", "cup", "basket",
      "mitten", "mug", "plate", "bottle"}, 300, {"cloud", "kite"}},
    {{"bird", "bucket", "cup", "plate", "sock", "boot", "barrel", "kite", "glasses", "top hat", "towel",
      "basket", "mug", "apple", "jar", "pear"}, 220, {"bird", "cloud", "kite", "bunting"}},
    {{"mushroom", "acorn", "flower", "barrel", "plate", "cup", "mug", "teapot", "bell", "lantern", "umbrella",
      "spoon", "basket", "jar", "pot", "pan"}, 160, {"bunting", "lantern", "kite", "bird", "cloud"}},
    {{"book", "scroll", "key", "top hat", "cup", "lantern", "crown", "coin", "watch", "pencil", "mug",
      "drum", "trumpet", "score", "teapot", "bell", "umbrella"}, 0, {}},
    {{"acorn", "pear", "cherries", "apple", "bucket", "boot", "spoon", "saw", "bottle", "mug", "egg",
      "basket", "jar", "fork", "mitten", "watering can"}, 0, {}},
    {{"book", "scroll", "plate", "cup", "mug", "vase", "die", "envelope", "bottle", "feather", "glasses",
      "teapot", "drum", "trumpet", "barrel", "basket", "jar", "globe", "guitar", "pan"}, 0, {}},
    {{"cup", "pan", "plate", "vase", "feather", "bell", "bottle", "glasses", "watch", "key", "envelope",
      "hourglass", "basket", "pot", "jar", "scroll", "umbrella"}, 0, {}},
    {{"crown", "cup", "pear", "lemon", "fish", "barrel", "bottle", "candle", "guitar", "egg", "mug",
      "drum", "trumpet", "basket", "plate", "jar", "bucket"}, 380, {"bunting", "kite", "bird"}},
};
// clang-format on
static_assert(std::size(kRooms) == hiddenten::kLevelCount, "one room a level of the catalogue");

// Asks the object table for the name and reports a miss on stderr with the level's number counted
// from 1, so a misspelt row can be found. It leaves stopping to the caller.
bool drawable(std::string_view name, int level) {
    if (findObject(name)) return true;
    // A string_view need not end in a zero byte, so the length is passed along, as the int that
    // %.*s expects.
    std::fprintf(stderr, "content: level %d names \"%.*s\", which is no object kind\n", level,
                 int(name.size()), name.data());
    return false;
}

}  // namespace

// Levels count from 1 and rows from 0, so level 1 is the study; 0, or one past the last row,
// throws. The reference points into a constant table and stays valid while the program runs.
const LevelArt& levelArt(int level) {
    if (level < 1 || level > int(std::size(kArt))) throw std::out_of_range("content: no level art");
    return kArt[level - 1];
}
// The same numbering as levelArt, so both tables must keep their rows in the same order: nothing
// in a room's row names its level.
const RoomThings& roomThings(int level) {
    if (level < 1 || level > int(std::size(kRooms))) throw std::out_of_range("content: no room");
    return kRooms[level - 1];
}

// Checks both tables level by level and stops at the first fault, printing it and returning false,
// so a second mistake shows up after the first is mended.
bool levelTablesAreDrawable() {
    // Indexing both tables by the catalogue's count stays in bounds because the static asserts
    // above tie their sizes to it.
    for (int level = 1; level <= hiddenten::kLevelCount; ++level) {
        const LevelArt& art = kArt[level - 1];
        const RoomThings& room = kRooms[level - 1];
        for (const auto* list : {&room.room, &room.sky})
            for (std::string_view name : *list)
                if (!drawable(name, level)) return false;
        for (std::string_view name : art.things)
            if (!drawable(name, level)) return false;
        // No kind takes more than its share of the clutter, so a room of
        // fewer kinds would be left half empty.
        int own = 0;
        // Counts the kinds that are not among the level's hidden things, as those are left out of
        // the clutter. The greenhouse lists 16 kinds, but its basket is also hidden there, so 15
        // count. A name listed twice would count twice.
        for (std::string_view name : room.room)
            own += std::find(art.things.begin(), art.things.end(), name) == art.things.end();
        // Exactly the least number passes.
        if (own < kLeastRoomKinds) {
            std::fprintf(stderr,
                         "content: level %d's room has %d kinds of its own, fewer than %d\n", level,
                         own, kLeastRoomKinds);
            return false;
        }
    }
    return true;
}

}  // namespace content
