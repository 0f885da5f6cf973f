// The one touch policy of the engine, fed by Engine::input with the touches
// a back end reports (the platform's own id for each, its place in view
// coordinates) and answering with what the game receives:
//   - the mouse is touch 0; each finger gets the smallest free id from 1 to
//     kMostFingers, kept while it is down, so ids stay small however long
//     the play;
//   - a finger beyond kMostFingers is ignored with one error line (until
//     every finger is up again);
//   - a touch that begins while the tracker still holds it lost its release
//     somewhere (outside the window): it is ended first, where it last was;
//   - a move, release or cancel of a touch not held is dropped;
//   - cancelAll() lets go of everything held (the game goes to the
//     background: the release would come to a game that no longer listens).
// Touches already numbered as the game numbers them (InputEvent::touchesOf:
// a script, which says what reached the game, and can say what no platform
// would send, such as a release of nothing) pass on as they are; the tracker
// only notes which of them are held, so that cancelAll lets go of them too.
// Pure bookkeeping: no engine, no log; the caller writes the error line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Input.h"

namespace engine {

class TouchTracker {
public:
    static constexpr std::size_t kMostFingers = 10;
    static constexpr int kMouseTouch = 0;

    struct Result {
        // In order; each with touches numbered for the game (InputTouch::id).
        std::vector<InputEvent> events;
        std::string error;  // one line to log, or empty
    };
    // A touch event of the platform (its kind and touches as they came).
    Result track(const InputEvent& event);
    // Everything held, as one TouchesCancelled event; none when nothing is held.
    std::optional<InputEvent> cancelAll();
    std::size_t held() const { return down_.size(); }

private:
    struct Down {
        int touchId;
        bool mouse;
        std::int64_t pointer;  // the platform's id (fingers)
        Vec2 at;
    };
    std::vector<Down>::iterator find(const InputTouch& t);
    int freeFingerId() const;
    Result passNumbered(const InputEvent& event);
    std::size_t fingers() const;

    std::vector<Down> down_;
    bool tooManyReported_ = false;
};

}  // namespace engine
