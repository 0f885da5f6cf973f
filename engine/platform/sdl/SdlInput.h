// Translates SDL events into what the game understands: touches in view
// coordinates (origin top left), the Back key, background and foreground;
// deliver() hands them to the engine's input contract (engine/Input.h), which
// applies the policy. Minimising also loses the focus and restoring regains
// it: those two SDL signals are merged here into one change each way. A new
// window size is the surface's (the engine draws the frame into it and maps
// touches back); finger positions follow it.
// The mouse is one touch per event while its left button is down; the mouse
// events SDL makes up from touches and the touches it makes up from the
// mouse are dropped, so that one tap is never delivered twice. Touches still
// down when the window goes to the background are ended first, so no menu
// item is left waiting for a release that never comes. Translation
// only: delivering the result is a separate step, so this is tested with
// synthesised events and no window.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/Layer.h"

namespace engine {

class Engine;

struct SdlInputEvent {
    // Surface: the window has a new size (a resize, full screen on or off).
    // Exposed: what the window showed is gone and must be drawn again.
    // ToggleFullscreen: F11, the window's own.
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
    Touch touch;                // for the three touch kinds
    int width = 0, height = 0;  // Surface, in window points
};

class SdlInput {
public:
    // More fingers than this at once are ignored (with one error line).
    static constexpr std::size_t kMostFingers = 10;
    // The mouse's touch id; fingers get 1 to kMostFingers.
    static constexpr int kMouseTouch = 0;

    // Finger positions come normalised; the window's size in points scales them.
    SdlInput(int windowWidth, int windowHeight) : width_(windowWidth), height_(windowHeight) {}

    // Usually one event or none; two when a touch has to be ended first.
    std::vector<SdlInputEvent> translate(const SDL_Event& event);
    bool inBackground() const { return background_; }

private:
    std::vector<SdlInputEvent> lifecycle(bool toBackground);
    std::vector<SdlInputEvent> mouse(SdlInputEvent::Kind kind, float x, float y);
    std::vector<SdlInputEvent> finger(SdlInputEvent::Kind kind, const SDL_TouchFingerEvent& f);

    int width_, height_;
    bool background_ = false;
    bool tooManyReported_ = false;
    // Touches now down: the mouse (id kMouseTouch, no SDL finger) and fingers.
    struct Down {
        int touchId;
        SDL_FingerID finger;
        Vec2 at;
    };
    std::vector<Down> down_;
};

// Hands one translated event to the engine's input contract (Quit is the window's own).
void deliver(const SdlInputEvent& event, Engine& engine);

}  // namespace engine
