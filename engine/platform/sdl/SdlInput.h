// Translates SDL events into what the game understands: touches in view
// coordinates (origin top left), the Back key, background and foreground;
// deliver() hands them to the engine's input contract (engine/Input.h), which
// applies the policy (the touch tracker numbers the touches, keeps the finger
// cap and cancels what is held on a background). Minimising also loses the
// focus and restoring regains it: those two SDL signals are merged here into
// one change each way. A new window size is the surface's (the engine draws
// the frame into it and maps touches back); finger positions follow it. The
// left mouse button is the mouse's touch; the mouse
// events SDL makes up from touches and the touches it makes up from the
// mouse are dropped, so that one tap is never delivered twice. Translation
// only: delivering the result is a separate step, so this is tested with
// synthesised events and no window.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/Input.h"

namespace engine {

class Engine;

struct SdlInputEvent {
    // Surface: the window has a new size (a resize, full screen on or off).
    // Exposed: what the window showed is gone and must be drawn again.
    // ToggleFullscreen: F11, the window's own.
    enum class Kind {
        None,
        TouchBegan,
        TouchMoved,
        TouchEnded,
        Back,
        Background,
        Foreground,
        Surface,
        Exposed,
        ToggleFullscreen,
        Quit
    };
    Kind kind = Kind::None;
    InputTouch touch;           // for the three touch kinds: SDL's finger id, or the mouse
    int width = 0, height = 0;  // Surface, in window points
};

class SdlInput {
public:
    // Finger positions come normalised; the window's size in points scales them.
    SdlInput(int windowWidth, int windowHeight) : width_(windowWidth), height_(windowHeight) {}

    // One event or none.
    std::vector<SdlInputEvent> translate(const SDL_Event& event);
    // The window's size as the window system has it (SdlWindowSize.h), which
    // SDL's own size events may not tell: finger positions follow it.
    void setWindowSize(int width, int height) {
        width_ = width;
        height_ = height;
    }

private:
    std::vector<SdlInputEvent> lifecycle(bool toBackground);

    int width_, height_;
    bool background_ = false;
};

// Hands one translated event to the engine's input contract (Quit is the window's own).
void deliver(const SdlInputEvent& event, Engine& engine);

}  // namespace engine
