/*
 * Keeps the list of pointers now held down and gives each a small number that stays the same until
 * it is released. track turns raw touches into numbered events, leaving out those with no known
 * begin, while events that already carry numbers are only noted and passed on. cancelAll ends
 * whatever is still held. The entries in down_ are the only record of which numbers are taken.
 */
#include "engine/TouchTracker.h"

#include <algorithm>

namespace engine {
namespace {

InputTouch numbered(int touchId, Vec2 at, bool mouse) {
    InputTouch t;
    t.id = touchId;
    t.location = at;
    t.mouse = mouse;
    return t;
}

}  // namespace

// There is a single mouse, so its id is not compared; fingers are told apart by their pointer.
std::vector<TouchTracker::Down>::iterator TouchTracker::find(const InputTouch& t) {
    return std::find_if(down_.begin(), down_.end(), [&](const Down& d) {
        return d.mouse == t.mouse && (t.mouse || d.pointer == t.id);
    });
}

std::size_t TouchTracker::fingers() const {
    return std::size_t(
        std::count_if(down_.begin(), down_.end(), [](const Down& d) { return !d.mouse; }));
}

// The lowest number not in use: with 1 and 3 held it gives 2.
int TouchTracker::freeFingerId() const {
    int id = 1;
    while (std::any_of(down_.begin(), down_.end(), [&](const Down& d) { return d.touchId == id; }))
        ++id;
    return id;
}

// The event goes out unchanged; the list is kept in step so that cancelAll knows these touches
// too. A begin for a number already held only updates its place.
TouchTracker::Result TouchTracker::passNumbered(const InputEvent& event) {
    for (const InputTouch& t : event.touches) {
        auto it = std::find_if(down_.begin(), down_.end(),
                               [&](const Down& d) { return d.touchId == t.id; });
        if (event.kind == InputEvent::Kind::TouchesBegan ||
            event.kind == InputEvent::Kind::TouchesMoved) {
            if (it != down_.end())
                it->at = t.location;
            else if (event.kind == InputEvent::Kind::TouchesBegan)
                down_.push_back({int(t.id), t.mouse, t.id, t.location});
        } else if (it != down_.end()) {
            down_.erase(it);
        }
    }
    Result result;
    result.events.push_back(event);
    return result;
}

TouchTracker::Result TouchTracker::track(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    if (event.numbered) return passNumbered(event);
    Result result;
    std::vector<InputTouch> lostReleases, out;
    for (const InputTouch& t : event.touches) {
        auto it = find(t);
        if (event.kind == Kind::TouchesBegan) {
            if (it != down_.end()) {
                // A second begin for a held pointer means that its end never arrived, so the old
                // touch is ended where it was last seen. Erasing it frees its number for the new
                // one.
                lostReleases.push_back(numbered(it->touchId, it->at, it->mouse));
                down_.erase(it);
            } else if (!t.mouse && fingers() >= kMostFingers) {
                if (!tooManyReported_)
                    result.error = "error: more than " + std::to_string(kMostFingers) +
                                   " fingers at once; the extra ones are ignored";
                tooManyReported_ = true;
                continue;
            }
            const int id = t.mouse ? kMouseTouch : freeFingerId();
            down_.push_back({id, t.mouse, t.mouse ? 0 : t.id, t.location});
            out.push_back(numbered(id, t.location, t.mouse));
            continue;
        }
        if (it == down_.end()) continue;  // hovering, or a finger ignored or never seen to begin
        out.push_back(numbered(it->touchId, t.location, it->mouse));
        if (event.kind == Kind::TouchesMoved) {
            it->at = t.location;
        } else {
            down_.erase(it);
        }
    }
    // The error is given once, and again only after all fingers have been lifted.
    if (fingers() == 0) tooManyReported_ = false;
    // The ends go first: a new touch may reuse a number that is released here.
    if (!lostReleases.empty())
        result.events.push_back(InputEvent::pointers(Kind::TouchesEnded, std::move(lostReleases)));
    if (!out.empty()) result.events.push_back(InputEvent::pointers(event.kind, std::move(out)));
    return result;
}

// Gives nothing when no touch is held; otherwise one event with each touch at its last known
// place.
std::optional<InputEvent> TouchTracker::cancelAll() {
    tooManyReported_ = false;
    if (down_.empty()) return std::nullopt;
    std::vector<InputTouch> held;
    for (const Down& d : down_) held.push_back(numbered(d.touchId, d.at, d.mouse));
    down_.clear();
    return InputEvent::pointers(InputEvent::Kind::TouchesCancelled, std::move(held));
}

}  // namespace engine
