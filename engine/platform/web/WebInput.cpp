#include "WebInput.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr int kMouseTouch = 0;
constexpr long kMouseIdentifier = -1;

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
    auto it = std::find_if(down_.begin(), down_.end(),
                           [](const Down& d) { return d.touchId == kMouseTouch; });
    if (phase == Phase::Began) {
        // A release we never saw (outside the page): that touch ends first.
        if (it != down_.end()) {
            engine_.input(
                InputEvent::touchesOf(InputEvent::Kind::TouchesEnded, {{kMouseTouch, it->at}}));
            down_.erase(it);
        }
        down_.push_back({kMouseTouch, kMouseIdentifier, at});
        engine_.input(InputEvent::touchesOf(InputEvent::Kind::TouchesBegan, {{kMouseTouch, at}}));
        return;
    }
    if (it == down_.end()) return;  // hovering is not touching
    if (phase == Phase::Moved)
        it->at = at;
    else
        down_.erase(it);
    engine_.input(InputEvent::touchesOf(kindOf(phase), {{kMouseTouch, at}}));
}

void WebInput::fingers(Phase phase, const std::vector<Finger>& changed) {
    std::vector<Touch> touches;
    for (const Finger& f : changed) {
        auto it = std::find_if(down_.begin(), down_.end(), [&](const Down& d) {
            return d.touchId != kMouseTouch && d.identifier == f.identifier;
        });
        if (phase == Phase::Began) {
            if (it != down_.end()) continue;
            const auto fingers =
                std::size_t(std::count_if(down_.begin(), down_.end(),
                                          [](const Down& d) { return d.touchId != kMouseTouch; }));
            if (fingers >= kMostFingers) {
                if (!tooManyReported_)
                    log("error: more than %zu fingers at once; the extra ones are ignored",
                        kMostFingers);
                tooManyReported_ = true;
                continue;
            }
            int id = 1;  // the smallest free one: ids stay small however long the play
            while (std::any_of(down_.begin(), down_.end(),
                               [&](const Down& d) { return d.touchId == id; }))
                ++id;
            down_.push_back({id, f.identifier, f.at});
            touches.push_back({id, f.at});
            continue;
        }
        if (it == down_.end()) continue;  // a finger we ignored, or never saw begin
        touches.push_back({it->touchId, f.at});
        if (phase == Phase::Moved) {
            it->at = f.at;
        } else {
            down_.erase(it);
            if (std::none_of(down_.begin(), down_.end(),
                             [](const Down& d) { return d.touchId != kMouseTouch; }))
                tooManyReported_ = false;
        }
    }
    if (!touches.empty()) engine_.input(InputEvent::touchesOf(kindOf(phase), std::move(touches)));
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
    const bool background = hidden_ || blurred_;
    if (background == background_) return;
    background_ = background;
    if (background) {
        // Whatever was held down is let go: its release would come to a page that no longer
        // listens.
        for (const Down& d : down_)
            engine_.input(
                InputEvent::touchesOf(InputEvent::Kind::TouchesEnded, {{d.touchId, d.at}}));
        down_.clear();
        tooManyReported_ = false;
    }
    engine_.input(
        InputEvent::of(background ? InputEvent::Kind::Background : InputEvent::Kind::Foreground));
}

}  // namespace engine
