#include "SdlInput.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {
namespace {

using Kind = SdlInputEvent::Kind;

SdlInputEvent touchEvent(Kind kind, int id, Vec2 at) {
    SdlInputEvent e;
    e.kind = kind;
    e.touch = {id, at};
    return e;
}

SdlInputEvent plain(Kind kind) {
    SdlInputEvent e;
    e.kind = kind;
    return e;
}

// Mice have no SDL finger id of their own; this one is never a real finger's.
constexpr SDL_FingerID kMouseFinger = -1;

}  // namespace

std::vector<SdlInputEvent> SdlInput::lifecycle(bool toBackground) {
    // Minimising also loses the focus, and restoring regains it: one change each way.
    if (toBackground == background_) return {};
    background_ = toBackground;
    std::vector<SdlInputEvent> out;
    if (toBackground) {
        for (const Down& d : down_) out.push_back(touchEvent(Kind::TouchEnded, d.touchId, d.at));
        down_.clear();
        tooManyReported_ = false;
    }
    out.push_back(plain(toBackground ? Kind::Background : Kind::Foreground));
    return out;
}

std::vector<SdlInputEvent> SdlInput::mouse(Kind kind, float x, float y) {
    auto it = std::find_if(down_.begin(), down_.end(), [](const Down& d) { return d.touchId == kMouseTouch; });
    const Vec2 at{x, y};
    std::vector<SdlInputEvent> out;
    if (kind == Kind::TouchBegan) {
        // A release we never saw (it happened outside the window): end that touch first.
        if (it != down_.end()) {
            out.push_back(touchEvent(Kind::TouchEnded, kMouseTouch, it->at));
            down_.erase(it);
        }
        down_.push_back({kMouseTouch, kMouseFinger, at});
        out.push_back(touchEvent(Kind::TouchBegan, kMouseTouch, at));
        return out;
    }
    if (it == down_.end()) return out;  // hovering is not touching
    if (kind == Kind::TouchEnded)
        down_.erase(it);
    else
        it->at = at;
    out.push_back(touchEvent(kind, kMouseTouch, at));
    return out;
}

std::vector<SdlInputEvent> SdlInput::finger(Kind kind, const SDL_TouchFingerEvent& f) {
    if (f.touchId == SDL_MOUSE_TOUCHID) return {};  // SDL's copy of a mouse event
    const Vec2 at{f.x * float(width_), f.y * float(height_)};
    auto it = std::find_if(down_.begin(), down_.end(),
                           [&](const Down& d) { return d.touchId != kMouseTouch && d.finger == f.fingerId; });
    if (kind == Kind::TouchBegan) {
        if (it != down_.end()) return {};
        const auto fingers = std::size_t(std::count_if(
            down_.begin(), down_.end(), [](const Down& d) { return d.touchId != kMouseTouch; }));
        if (fingers >= kMostFingers) {
            if (!tooManyReported_)
                log("error: more than %zu fingers at once; the extra ones are ignored", kMostFingers);
            tooManyReported_ = true;
            return {};
        }
        int id = 1;
        while (std::any_of(down_.begin(), down_.end(), [&](const Down& d) { return d.touchId == id; })) ++id;
        down_.push_back({id, f.fingerId, at});
        return {touchEvent(Kind::TouchBegan, id, at)};
    }
    if (it == down_.end()) return {};  // a finger we ignored, or never saw begin
    const int id = it->touchId;
    if (kind == Kind::TouchEnded) {
        down_.erase(it);
        if (down_.empty()) tooManyReported_ = false;
    } else {
        it->at = at;
    }
    return {touchEvent(kind, id, at)};
}

std::vector<SdlInputEvent> SdlInput::translate(const SDL_Event& ev) {
    switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL's copies of touches are dropped: the finger events carry them.
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return {};
        return mouse(ev.type == SDL_MOUSEBUTTONDOWN ? Kind::TouchBegan : Kind::TouchEnded, float(ev.button.x),
                     float(ev.button.y));
    case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID) return {};
        return mouse(Kind::TouchMoved, float(ev.motion.x), float(ev.motion.y));

    case SDL_FINGERDOWN:
        return finger(Kind::TouchBegan, ev.tfinger);
    case SDL_FINGERMOTION:
        return finger(Kind::TouchMoved, ev.tfinger);
    case SDL_FINGERUP:
        return finger(Kind::TouchEnded, ev.tfinger);

    case SDL_KEYDOWN:
        if (ev.key.repeat) return {};
        switch (ev.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return {plain(Kind::Back)};
        case SDLK_F11:
            return {plain(Kind::ToggleFullscreen)};
        default:
            return {};
        }

    case SDL_WINDOWEVENT:
        switch (ev.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            if (ev.window.data1 < 1 || ev.window.data2 < 1) return {};
            width_ = ev.window.data1;
            height_ = ev.window.data2;
            SdlInputEvent e = plain(Kind::Surface);
            e.width = width_;
            e.height = height_;
            return {e};
        }
        case SDL_WINDOWEVENT_EXPOSED:
            return {plain(Kind::Exposed)};
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return lifecycle(true);
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return lifecycle(false);
        default:
            return {};
        }
    case SDL_APP_WILLENTERBACKGROUND:
        return lifecycle(true);
    case SDL_APP_DIDENTERFOREGROUND:
        return lifecycle(false);

    case SDL_QUIT:
        return {plain(Kind::Quit)};
    default:
        return {};
    }
}

void deliver(const SdlInputEvent& e, Engine& engine) {
    using In = engine::InputEvent;
    switch (e.kind) {
    case Kind::TouchBegan:
        engine.input(In::touchesOf(In::Kind::TouchesBegan, {e.touch}));
        break;
    case Kind::TouchMoved:
        engine.input(In::touchesOf(In::Kind::TouchesMoved, {e.touch}));
        break;
    case Kind::TouchEnded:
        engine.input(In::touchesOf(In::Kind::TouchesEnded, {e.touch}));
        break;
    case Kind::Back:
        engine.input(In::of(In::Kind::Back));
        break;
    case Kind::Background:
        engine.input(In::of(In::Kind::Background));
        break;
    case Kind::Foreground:
        engine.input(In::of(In::Kind::Foreground));
        break;
    case Kind::Surface:
        engine.input(In::surface(e.width, e.height));
        break;
    case Kind::Exposed:
        engine.markFrameChanged();
        break;
    case Kind::None:
    case Kind::ToggleFullscreen:
    case Kind::Quit:
        break;
    }
}

}  // namespace engine
