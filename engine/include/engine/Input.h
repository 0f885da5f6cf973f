// The one input contract of the engine. Every back end (the SDL window, the
// Android host's JNI entries, the script mode) only translates its native
// events into InputEvent and hands them to Engine::input, which applies the
// policy once:
//   - nothing reaches a game that has not started or whose director has ended;
//   - the first usable surface size starts the game (sizes 1..kLargestSurface;
//     others cost one error line and are dropped, the host reports another)
//     on the frame that surface gives (Presentation.h); a later one changes
//     where the frame is drawn, never its size;
//   - a frame's dt that is not finite or is negative counts as 0 (one error
//     line); a longer frame than kLongestFrame is cut to it (a stall or time
//     spent away is not play to catch up on);
//   - a background while in the background, and a foreground without a
//     background before it, are dropped;
//   - touches arrive in surface coordinates and reach the game in the
//     frame's, through the same transform the drawing uses; a touch that
//     begins on a bar is not the game's, nor are its moves and its end;
//   - touches go to the director, which takes none while a transition runs.
#pragma once

#include <vector>

#include "engine/Layer.h"

namespace engine {

// A longer frame is a stall (or time spent away), not play to catch up on.
inline constexpr double kLongestFrame = 0.25;
// The largest surface side the engine lays out for.
inline constexpr int kLargestSurface = 16384;

inline bool isUsableSurface(int width, int height) {
    return width >= 1 && height >= 1 && width <= kLargestSurface && height <= kLargestSurface;
}

struct InputEvent {
    enum class Kind {
        TouchesBegan,
        TouchesMoved,
        TouchesEnded,
        TouchesCancelled,
        Back,
        Background,
        Foreground,
        SurfaceSize,
        Frame,
    };
    Kind kind = Kind::Frame;
    std::vector<Touch> touches;  // the touch kinds: ids and view coordinates (origin top left)
    int width = 0, height = 0;   // SurfaceSize, in pixels
    // SurfaceSize: the surface is the frame whatever its shape, with no bars
    // (the script mode's `size`, which lays the game out on any frame).
    bool asFrame = false;
    double dt = 0;  // Frame, in seconds

    static InputEvent touchesOf(Kind kind, std::vector<Touch> touches) {
        InputEvent e;
        e.kind = kind;
        e.touches = std::move(touches);
        return e;
    }
    static InputEvent of(Kind kind) {
        InputEvent e;
        e.kind = kind;
        return e;
    }
    static InputEvent surface(int width, int height) {
        InputEvent e;
        e.kind = Kind::SurfaceSize;
        e.width = width;
        e.height = height;
        return e;
    }
    static InputEvent frameSurface(int width, int height) {
        InputEvent e = surface(width, height);
        e.asFrame = true;
        return e;
    }
    static InputEvent frame(double dt) {
        InputEvent e;
        e.kind = Kind::Frame;
        e.dt = dt;
        return e;
    }
};

}  // namespace engine
