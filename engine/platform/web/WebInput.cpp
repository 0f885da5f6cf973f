/*
 * Turns the page's mouse, finger, Back and visibility events into engine input, sent within the
 * same call. The mouse is touch 0 flagged true and fingers carry their DOM identifiers flagged
 * false, so the flag tells mouse 0 from finger 0. Hiding and blurring are remembered separately
 * and merged in lifecycle.
 */
#include "WebInput.h"

#include <cstdint>

#include "engine/Engine.h"
#include "engine/Input.h"

namespace engine {
namespace {

InputEvent::Kind kindOf(WebInput::Phase phase) {
    switch (phase) {
        case WebInput::Phase::Began:
            return InputEvent::Kind::TouchesBegan;
        case WebInput::Phase::Moved:
            return InputEvent::Kind::TouchesMoved;
        case WebInput::Phase::Ended:
            return InputEvent::Kind::TouchesEnded;
        case WebInput::Phase::Cancelled:
            break;
    }
    return InputEvent::Kind::TouchesCancelled;
}

}  // namespace

WebInput::WebInput(Engine& engine) : engine_(engine) {}
WebInput::~WebInput() = default;

void WebInput::mouse(Phase phase, Vec2 at) {
    engine_.input(InputEvent::pointers(kindOf(phase), {{0, at, true}}));
}

void WebInput::fingers(Phase phase, const std::vector<Finger>& changed) {
    std::vector<InputTouch> touches;
    touches.reserve(changed.size());
    for (const Finger& f : changed) touches.push_back({std::int64_t(f.identifier), f.at, false});
    // An empty list sends nothing, so no touch event arrives without touches.
    if (!touches.empty()) engine_.input(InputEvent::pointers(kindOf(phase), std::move(touches)));
}

void WebInput::backKey() { engine_.input(InputEvent::of(InputEvent::Kind::Back)); }

void WebInput::hidden(bool hidden) {
    hidden_ = hidden;
    lifecycle();
}

void WebInput::focused(bool focused) {
    blurred_ = !focused;
    lifecycle();
}

// Hiding the page also blurs the window, and showing it focuses it again: one change each way.
void WebInput::lifecycle() {
    // Hide then blur sends Background once, at the hide; a focus while still hidden sends nothing,
    // and showing the page then sends Foreground.
    const bool background = hidden_ || blurred_;
    if (background == background_) return;
    background_ = background;
    engine_.input(
        InputEvent::of(background ? InputEvent::Kind::Background : InputEvent::Kind::Foreground));
}

}  // namespace engine
