// Where things go in a room: on a shelf, a table or a sill (a surface), on
// the floor or the ground, hung on a wall, or in the sky for what flies or
// hangs on a line there. The room painters name their places; clutter is
// laid only on them, and a hidden thing that lies on none of them gets a
// support painted under or above it (a small shelf, a hook, a stand).
#pragma once

#include <string_view>

#include "ScenePieces.h"

namespace content {

enum class PlaceKind {
    Shelf,  // a shelf, table, sill or counter: area.y is the line things stand on; they may stand
            // up to area.h further back
    Floor,  // a thing's bottom may be anywhere in the area
    Wall,   // hanging things, on a nail
    Sky,    // what flies, or hangs on a line above
};

struct Place {
    PlaceKind kind;
    Box area;
};

// The name a place is reported under (the tool's layer figures).
std::string_view placeName(PlaceKind kind);

// How a kind of thing may be placed: everything stands or lies on a surface
// or a floor; some things also hang, a few fly.
bool hangs(std::string_view kind);
bool flies(std::string_view kind);
bool fits(std::string_view kind, PlaceKind place);

// Supports for a thing that rests on nothing the room has: a short shelf on
// brackets whose top is at y, a nail with a string down to (x, y), a post
// from the ground (groundY) up to a small plate at y.
void bracketShelf(cairo_t* cr, double x0, double x1, double y, Rgb wood);
void hook(cairo_t* cr, double x, double y, double length, Rgb metal);
void stand(cairo_t* cr, double x, double y, double halfWidth, double groundY, Rgb wood);

}  // namespace content
