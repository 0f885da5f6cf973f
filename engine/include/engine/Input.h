// The one input contract of the engine. Every back end (the SDL window, the
// browser, the Android host's JNI entries, the script mode) only translates
// its native events into InputEvent and hands them to Engine::input, which
// applies the policy once:
//   - nothing reaches a game that has not started or whose director has ended;
//   - the first usable surface size starts the game (sizes 1..kLargestSurface;
//     before the start others cost one error line and are dropped, the host
//     reports another) on the frame that surface gives (Presentation.h); a
//     later usable one changes where the frame is drawn, never its size;
//   - a frame's dt that is not finite or is negative counts as 0 (one error
//     line); a longer frame than kLongestFrame is cut to it (a stall is not
//     play to catch up on);
//   - the first frame after a foreground is at most one ordinary frame (the
//     director's animation interval): time spent away is not play;
//   - a background while in the background, and a foreground without a
//     background before it, are dropped;
//   - touches come with the platform's own ids and are numbered by the one
//     touch tracker (TouchTracker.h); going to the background cancels every
//     touch still held, script touches too, so a release after the return
//     ends nothing;
//   - touches arrive in surface coordinates and reach the game in the
//     frame's, through the same transform the drawing uses; a touch that
//     begins on a bar is not the game's, nor are its moves and its end;
//   - touches go to the director, which takes none while a transition runs;
//     what its menus claim of them is kept by the tracker.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Touch.h"

namespace engine {

// A longer frame is a stall (or time spent away), not play to catch up on.
inline constexpr double kLongestFrame = 0.25;
// The pace of a game that has not set its own animation interval.
inline constexpr double kOrdinaryFrame = 1.0 / 60;
// The largest surface side the engine lays out for.
inline constexpr int kLargestSurface = 16384;

inline bool isUsableSurface(int width, int height) {
    return width >= 1 && height >= 1 && width <= kLargestSurface && height <= kLargestSurface;
}

// A touch as a back end hands it in: the platform's own id for it (any
// number the platform keeps for it while it is down; unused for the mouse),
// its place in view coordinates (origin top left), and whether it is the
// mouse. What the tracker hands on has the game's touch id in `id`, and says
// whether the touch began on a bar (none of its events is the game's).
struct InputTouch {
    std::int64_t id = 0;
    Vec2 location;
    bool mouse = false;
    bool onBar = false;
};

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
    std::vector<InputTouch> touches;  // the touch kinds
    int width = 0, height = 0;        // SurfaceSize, in pixels
    double dt = 0;                    // Frame, in seconds
    // The touches are numbered as the game numbers them already (touchesOf).
    bool numbered = false;
    // SurfaceSize: the surface is the frame whatever its shape, with no bars
    // (the script mode's `size`, which lays the game out on any frame).
    bool asFrame = false;

    // Touches as the platform reports them.
    static InputEvent pointers(Kind kind, std::vector<InputTouch> touches) {
        InputEvent e;
        e.kind = kind;
        e.touches = std::move(touches);
        return e;
    }
    // Touches numbered as the game numbers them (a script's, a recording's):
    // 0 is the mouse, any other id a finger. The tracker passes them on as
    // they are, and notes what is held so that a background cancels it and
    // the release after the return ends nothing, as on every other back end.
    static InputEvent touchesOf(Kind kind, const std::vector<Touch>& touches) {
        std::vector<InputTouch> in;
        in.reserve(touches.size());
        for (const Touch& t : touches) in.push_back({t.id, t.location, t.id == 0});
        InputEvent e = pointers(kind, std::move(in));
        e.numbered = true;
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
