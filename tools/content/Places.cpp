/*
 * Decides which places suit a kind of thing and paints small supports for things that rest on
 * nothing. Two word lists answer hangs and flies by exact match, and fits combines them with its
 * own rules for clouds, bunting and lanterns. The supports are drawn straight onto the caller's
 * context, from back to front.
 */
#include "Places.h"

#include <algorithm>
#include <array>

namespace content {
namespace {

// clang-format off
constexpr std::array<std::string_view, 19> kHanging = {
    "lantern", "bell", "key", "horseshoe", "watch", "mitten", "sock", "saw", "pan", "wrench",
    "hammer", "scissors", "guitar", "bunting", "fish", "umbrella", "basket", "kite", "trumpet",
};
constexpr std::array<std::string_view, 5> kFlying = {"bird", "butterfly", "kite", "cloud", "bunting"};
// clang-format on

bool listed(auto const& list, std::string_view kind) {
    return std::find(list.begin(), list.end(), kind) != list.end();
}

}  // namespace

std::string_view placeName(PlaceKind kind) {
    switch (kind) {
        case PlaceKind::Shelf:
            return "surface";
        case PlaceKind::Floor:
            return "floor";
        case PlaceKind::Wall:
            return "hook";
        case PlaceKind::Sky:
            return "sky";
    }
    return "none";
}

bool hangs(std::string_view kind) { return listed(kHanging, kind); }
bool flies(std::string_view kind) { return listed(kFlying, kind); }

// A kite is in both lists and not bound to the sky, so it fits all four places. Bunting is in both
// lists too, yet the wall refuses it. A kind in neither list still fits a shelf or a floor.
bool fits(std::string_view kind, PlaceKind place) {
    // Clouds and bunting live only up there; everything else can be set down.
    const bool skyOnly = kind == "cloud" || kind == "bunting";
    switch (place) {
        case PlaceKind::Shelf:
        case PlaceKind::Floor:
            return !skyOnly;
        case PlaceKind::Wall:
            return hangs(kind) && !skyOnly;
        case PlaceKind::Sky:
            // A lantern is not in kFlying, so the sky has to admit it by name.
            return flies(kind) || kind == "lantern";
    }
    return false;
}

void bracketShelf(cairo_t* cr, double x0, double x1, double y, Rgb wood) {
    cairo_rectangle(cr, x0, y + 7, x1 - x0, 5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
    cairo_fill(cr);
    cairo_rectangle(cr, x0, y, x1 - x0, 7);
    fillAndOutline(cr, wood, 1.2, 0.3);
    // Each bracket is 6 wide, so starting at x0 + 6 and x1 - 12 leaves the same 6 free at both
    // ends.
    for (double bx : {x0 + 6, x1 - 12}) {
        cairo_move_to(cr, bx, y + 7);
        cairo_line_to(cr, bx + 6, y + 7);
        cairo_line_to(cr, bx + 6, y + 22);
        cairo_close_path(cr);
        fillAndOutline(cr, shade(wood, -0.2), 1, 0.3);
    }
}

void hook(cairo_t* cr, double x, double y, double length, Rgb metal) {
    cairo_move_to(cr, x, y - length);
    cairo_line_to(cr, x, y);
    setColor(cr, shade(metal, -0.5), 0.8);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // The nail comes after the string so that it covers the string's upper end.
    ellipsePath(cr, x, y - length, 2.6, 2.6);
    fillAndOutline(cr, metal, 1, 0.4);
}

void stand(cairo_t* cr, double x, double y, double halfWidth, double groundY, Rgb wood) {
    cairo_rectangle(cr, x - 4, y, 8, groundY - y);
    fillAndOutline(cr, shade(wood, -0.15), 1.2, 0.3);
    cairo_rectangle(cr, x - halfWidth, y, 2 * halfWidth, 6);
    fillAndOutline(cr, wood, 1.2, 0.3);
    ellipsePath(cr, x, groundY, 14, 4);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_fill(cr);
}

}  // namespace content
