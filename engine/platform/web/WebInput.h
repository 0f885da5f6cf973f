// The page's events as the engine's input (engine/Input.h): the mouse and
// each finger of a touch screen (by the DOM's touch identifier) are touches,
// which the engine's tracker numbers; positions in the canvas's pixels (device
// pixels) from its top left; Escape and Backspace are the Back key (and never
// the browser's own back navigation); the page hidden or the window blurred
// is the background, shown and focused again the foreground.
// Every pointer and key event also lets the audio context resume: browsers
// allow that only inside a user's event.
#pragma once

#include <vector>

#include "engine/Layer.h"

namespace engine {

class Engine;

class WebInput {
public:
    explicit WebInput(Engine& engine);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // The DOM's events, already in canvas pixels from its top left.
    enum class Phase { Began, Moved, Ended, Cancelled };
    void mouse(Phase phase, Vec2 at);
    struct Finger {
        long identifier;
        Vec2 at;
    };
    void fingers(Phase phase, const std::vector<Finger>& changed);
    void backKey();
    void hidden(bool hidden);
    void focused(bool focused);

private:
    void lifecycle();
    Engine& engine_;
    bool hidden_ = false, blurred_ = false, background_ = false;
};

}  // namespace engine
