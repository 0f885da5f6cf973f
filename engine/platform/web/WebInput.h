// The page's events as the engine's input (engine/Input.h): the mouse is touch
// 0, each finger of a touch screen a touch of its own from 1 on, positions in
// the canvas's pixels (device pixels) from its top left; Escape and Backspace are the Back
// key (and never the browser's own back navigation); the page hidden or the
// window blurred is the background, shown and focused again the foreground.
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

    static constexpr std::size_t kMostFingers = 10;

private:
    void lifecycle();
    struct Down {
        int touchId;
        long identifier;  // the DOM's touch identifier; -1 for the mouse
        Vec2 at;
    };
    Engine& engine_;
    std::vector<Down> down_;
    bool hidden_ = false, blurred_ = false, background_ = false;
    bool tooManyReported_ = false;
};

}  // namespace engine
