// Where the game's frame lies on the host's surface: the one transform that
// drawing and touches share.
//
// The frame is the rectangle the game lays itself out in; the first surface
// sets it and it never changes. A first surface whose shape lies between 4:3
// and 16:9 (or within a pixel's rounding of either: 1366x768) is the frame; a
// wider one gives a 16:9 frame, a taller one a 4:3 frame, centred, with
// bars. A surface that changes later (a rotation, split screen, a resized
// window) shows the same frame uniformly scaled to fit, centred, with bars
// where the shapes differ. Bars take no touches.
#pragma once

#include "engine/Geometry.h"

namespace engine {

// The frame a first surface of this size (pixels) gives the game.
Size frameForSurface(int width, int height);

struct Presentation {
    // The surface, in its own pixels (view coordinates: origin top left).
    int surfaceWidth = 0, surfaceHeight = 0;
    // The frame's place on it, whole pixels, origin top left.
    int left = 0, top = 0, width = 0, height = 0;
    // The frame, in the game's points.
    Size frame;

    // Place the frame onto a surface. An unknown surface (0x0) is the frame itself.
    static Presentation of(Size frame, int surfaceWidth, int surfaceHeight);

    bool hasBars() const {
        return left > 0 || top > 0 || width < surfaceWidth || height < surfaceHeight;
    }
    // A surface point (view coordinates) to the frame's view coordinates, and back.
    Vec2 toFrame(Vec2 view) const;
    Vec2 toSurface(Vec2 inFrame) const;
    // Inside the frame's place: its left and top edges included, its right and
    // bottom ones not (they are the bars' first pixels).
    bool inFrame(Vec2 view) const;
};

}  // namespace engine
