/*
 * Works in two steps: translate turns an SDL event into one input event or none, and deliver
 * passes such an event to the engine. The only state that changes between calls is background_,
 * which lets a change to or from the background through once. Quit never reaches the engine, so
 * whoever calls translate has to act on it.
 */
#include "SdlInput.h"

#include <cstdint>

#include "engine/Engine.h"

namespace engine {
namespace {

using Kind = SdlInputEvent::Kind;

SdlInputEvent touchEvent(Kind kind, InputTouch touch) {
    SdlInputEvent e;
    e.kind = kind;
    e.touch = touch;
    return e;
}

SdlInputEvent plain(Kind kind) {
    SdlInputEvent e;
    e.kind = kind;
    return e;
}

}  // namespace

std::vector<SdlInputEvent> SdlInput::lifecycle(bool toBackground) {
    // Minimising also loses the focus, and restoring regains it: one change each way.
    if (toBackground == background_) return {};
    // Losing the focus and then being minimised gives one Background: the second signal finds the
    // flag already set. As it starts false, a focus gained at startup gives nothing.
    background_ = toBackground;
    return {plain(toBackground ? Kind::Background : Kind::Foreground)};
}

std::vector<SdlInputEvent> SdlInput::translate(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL's copies of touches are dropped: the finger events carry them.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT)
                return {};
            // The mouse uses id 0 and sets the last flag; fingers leave it false, so a finger
            // whose id is 0 can still be told from the mouse.
            return {touchEvent(ev.type == SDL_MOUSEBUTTONDOWN ? Kind::TouchBegan : Kind::TouchEnded,
                               {0, {float(ev.button.x), float(ev.button.y)}, true})};
        case SDL_MOUSEMOTION:
            // Hovering is not touching: the tracker drops a move of a mouse that is not down.
            if (ev.motion.which == SDL_TOUCH_MOUSEID || !(ev.motion.state & SDL_BUTTON_LMASK))
                return {};
            // The state is a mask of the held buttons, so a drag goes on while another button is
            // down too.
            return {
                touchEvent(Kind::TouchMoved, {0, {float(ev.motion.x), float(ev.motion.y)}, true})};

        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = ev.tfinger;
            if (f.touchId == SDL_MOUSE_TOUCHID) return {};  // SDL's copy of a mouse event
            const Kind kind = ev.type == SDL_FINGERDOWN ? Kind::TouchBegan
                              : ev.type == SDL_FINGERUP ? Kind::TouchEnded
                                                        : Kind::TouchMoved;
            // The position is a fraction of the window: 0.25 in a window 800 wide is x = 200. The
            // width and height are those given to the constructor.
            return {touchEvent(
                kind,
                {std::int64_t(f.fingerId), {f.x * float(width_), f.y * float(height_)}, false})};
        }

        case SDL_KEYDOWN:
            // A held key sends repeats; dropping them makes one press one Back.
            if (ev.key.repeat) return {};
            switch (ev.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_BACKSPACE:
                case SDLK_AC_BACK:
                    return {plain(Kind::Back)};
                default:
                    return {};
            }

        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Losing the focus counts as going to the background even when the window
                    // stays visible.
                    return lifecycle(true);
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    return lifecycle(false);
                default:
                    return {};
            }
        // The app's own signals share the flag with the window's, so if both report one change, it
        // is passed on once.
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
            // Each touch goes out as an event of its own, so two fingers moving together arrive as
            // two events.
            engine.input(In::pointers(In::Kind::TouchesBegan, {e.touch}));
            break;
        case Kind::TouchMoved:
            engine.input(In::pointers(In::Kind::TouchesMoved, {e.touch}));
            break;
        case Kind::TouchEnded:
            engine.input(In::pointers(In::Kind::TouchesEnded, {e.touch}));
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
        case Kind::None:
        // Neither has a counterpart sent to the engine: these events are dropped here without a
        // word.
        case Kind::Quit:
            break;
    }
}

}  // namespace engine
