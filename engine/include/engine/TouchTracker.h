// The one touch policy of the engine and the one holder of touch state, fed
// by Engine::input with the touches a back end reports (the platform's own id
// for each, its place in view coordinates) and answering with what the game
// receives:
//   - the mouse is touch 0; each finger gets the smallest free id from 1 to
//     kMostFingers, kept while it is down, so ids stay small however long
//     the play;
//   - a finger beyond kMostFingers is ignored with one error line (until
//     every finger is up again);
//   - a touch that begins while the tracker still holds it lost its release
//     somewhere (outside the window): it is ended first, where it last was;
//   - a move, release or cancel of a touch not held is dropped;
//   - a touch that begins on a bar (outside the frame's place on the
//     surface) is held like any other and marked so (InputTouch::onBar) in
//     each of its events: none of them is the game's;
//   - cancelAll() lets go of everything held (the game goes to the
//     background: the release would come to a game that no longer listens).
// Touches already numbered as the game numbers them (InputEvent::touchesOf:
// a script, which says what reached the game, and can say what no platform
// would send, such as a release of nothing) pass on as they are; the tracker
// notes which of them are held, so that cancelAll lets go of them too, and
// drops the moves and the release of one it let go of, until it begins again.
//
// What the director and its menus claim is asked of the tracker: a menu item
// pressed by a touch claims that touch for its menu until it ends. A touch
// released or cancelled still answers for its claim while its event is
// delivered; the engine settles it afterwards.
// Pure bookkeeping: no engine, no log; the caller writes the error line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Presentation.h"

namespace engine {

class Menu;

class TouchTracker {
public:
    static constexpr std::size_t kMostFingers = 10;
    static constexpr int kMouseTouch = 0;
    // Script touches let go of by a background and not begun since, remembered
    // at once; more than a script holds down.
    static constexpr std::size_t kMostLapsed = 32;

    struct Result {
        // In order; each with touches numbered for the game (InputTouch::id).
        std::vector<InputEvent> events;
        std::string error;  // one line to log, or empty
    };
    // A touch event of the platform (its kind and touches as they came), on
    // the surface the frame is placed on as `place` says (no bars by default).
    Result track(const InputEvent& event, const Presentation& place = {});
    // Everything held, as one TouchesCancelled event; none when nothing is held.
    std::optional<InputEvent> cancelAll();
    // Forgets the touches released or cancelled, once their events are delivered.
    void settle();
    // Touches held down (those released and not yet settled left out).
    std::size_t held() const;

    // Claims a held touch for a menu; false when it is not held or already claimed.
    bool claim(int touchId, Menu* menu);
    // The menu that claimed this touch, or null: a touch being released first,
    // then one held.
    Menu* claimant(int touchId) const;
    // Whether the menu holds a claim on a touch still down.
    bool claims(const Menu* menu) const;
    // Lets go of every claim (the scene changes), or of one menu's (it goes).
    void dropClaims(const Menu* menu = nullptr);

private:
    struct Down {
        int touchId;
        bool mouse;
        std::int64_t pointer;  // the platform's id (fingers)
        Vec2 at;
        bool numbered = false;  // a script's touch, numbered already
        bool onBar = false;     // began on a bar: none of its events is the game's
        bool released = false;  // ended or cancelled; settled after its event
        Menu* claimant = nullptr;
    };
    std::vector<Down>::iterator find(const InputTouch& t);
    std::vector<Down>::iterator findHeld(int touchId);
    int freeFingerId() const;
    Result passNumbered(const InputEvent& event, const Presentation& place);
    std::size_t fingers() const;
    bool lapsed(int touchId) const;

    std::vector<Down> down_;
    std::vector<int> lapsed_;  // script touches a background let go of
    bool tooManyReported_ = false;
};

}  // namespace engine
