// A level's colours: what its picture is painted in, and what its hidden
// objects and the clutter around them are drawn in, so that they blend.
#pragma once

#include <array>

#include "Canvas.h"
#include "Objects.h"

namespace content {

struct Palette {
    Rgb top, bottom;         // wall or sky, top to bottom
    Rgb floorNear, floorFar;
    Rgb wood, metal;
    Rgb accent, accent2;
    Rgb light;               // the colour of the main light
    Rgb shadow;              // what far and dark things fade to
    std::array<Rgb, 4> things;  // object bodies

    // The ink of the n-th thing drawn in this palette (objects and clutter alike).
    Ink ink(int n) const {
        Ink i;
        i.main = things[std::size_t(n) % 4];
        i.second = things[std::size_t(n + 1) % 4];
        i.accent = n % 2 ? accent : accent2;
        i.metal = metal;
        i.wood = wood;
        return i;
    }
};

}  // namespace content
