/*
 * Turns pointer events into touches with small ids and keeps a record of those that are down.
 * track numbers fingers and the mouse itself, or hands events that bring their own ids to
 * passNumbered; cancelAll ends everything at once. A release just marks its record, which stays
 * until the next track or cancelAll, so claimant can still answer while the release is delivered.
 * Whether a touch is on a bar is settled where it begins and kept to its end.
 */
#include "engine/TouchTracker.h"

#include <algorithm>

namespace engine {
namespace {

InputTouch numbered(int touchId, Vec2 at, bool mouse, bool onBar) {
    InputTouch t;
    t.id = touchId;
    t.location = at;
    t.mouse = mouse;
    t.onBar = onBar;
    return t;
}

bool beginsOnBar(const Presentation& place, Vec2 at) {
    return place.hasBars() && !place.inFrame(at);
}

}  // namespace

// The mouse is matched whatever its id, so it has one touch at most; fingers match by the event's
// pointer id. Released records are skipped, as that pointer may be down again in a newer one.
std::vector<TouchTracker::Down>::iterator TouchTracker::find(const InputTouch& t) {
    return std::find_if(down_.begin(), down_.end(), [&](const Down& d) {
        return !d.released && d.mouse == t.mouse && (t.mouse || d.pointer == t.id);
    });
}

std::vector<TouchTracker::Down>::iterator TouchTracker::findHeld(int touchId) {
    return std::find_if(down_.begin(), down_.end(),
                        [&](const Down& d) { return !d.released && d.touchId == touchId; });
}

std::size_t TouchTracker::fingers() const {
    return std::size_t(std::count_if(down_.begin(), down_.end(),
                                     [](const Down& d) { return !d.released && !d.mouse; }));
}

std::size_t TouchTracker::held() const {
    return std::size_t(
        std::count_if(down_.begin(), down_.end(), [](const Down& d) { return !d.released; }));
}

// Gives the lowest free id: with 1 and 3 held, the next finger gets 2.
int TouchTracker::freeFingerId() const {
    int id = 1;
    while (std::any_of(down_.begin(), down_.end(),
                       [&](const Down& d) { return !d.released && d.touchId == id; }))
        ++id;
    return id;
}

bool TouchTracker::lapsed(int touchId) const {
    return std::find(lapsed_.begin(), lapsed_.end(), touchId) != lapsed_.end();
}

void TouchTracker::settle() {
    std::erase_if(down_, [](const Down& d) { return d.released; });
}

// For events whose sender chose the ids: they are kept, with no finger limit. A move or release of
// an id that is neither held nor lapsed is still passed on.
TouchTracker::Result TouchTracker::passNumbered(const InputEvent& event,
                                                const Presentation& place) {
    using Kind = InputEvent::Kind;
    Result result;
    InputEvent out = event;
    out.touches.clear();
    for (const InputTouch& t : event.touches) {
        const int id = int(t.id);
        auto it = findHeld(id);
        if (event.kind == Kind::TouchesBegan) {
            // A new beginning makes a lapsed id live again.
            std::erase(lapsed_, id);
            const bool onBar = beginsOnBar(place, t.location);
            if (it != down_.end()) {
                it->at = t.location;
                it->onBar = onBar;
            } else {
                Down d{id, t.mouse, t.id, t.location};
                d.numbered = true;
                d.onBar = onBar;
                down_.push_back(d);
            }
            out.touches.push_back(numbered(id, t.location, t.mouse, onBar));
            continue;
        }
        // A touch the background let go of: its moves and release reach no one.
        if (it == down_.end() && lapsed(id)) continue;
        const bool onBar = it != down_.end() && it->onBar;
        if (it != down_.end()) {
            if (event.kind == Kind::TouchesMoved)
                it->at = t.location;
            else
                it->released = true;
        }
        out.touches.push_back(numbered(id, t.location, t.mouse, onBar));
    }
    if (!out.touches.empty()) result.events.push_back(std::move(out));
    return result;
}

TouchTracker::Result TouchTracker::track(const InputEvent& event, const Presentation& place) {
    using Kind = InputEvent::Kind;
    settle();
    if (event.numbered) return passNumbered(event, place);
    Result result;
    std::vector<InputTouch> lostReleases, out;
    for (const InputTouch& t : event.touches) {
        auto it = find(t);
        if (event.kind == Kind::TouchesBegan) {
            if (it != down_.end()) {
                // This pointer is already down, so its release was missed. The old touch is ended
                // where it was last seen: pointer 7 held as touch 1 gives an end of 1, then a
                // beginning, again as 1.
                lostReleases.push_back(numbered(it->touchId, it->at, it->mouse, it->onBar));
                // Marked before freeFingerId, which can then reuse the id, and before push_back,
                // which may invalidate the iterator.
                it->released = true;
            } else if (!t.mouse && fingers() >= kMostFingers) {
                // One message for a run of extra fingers; the flag is cleared once no finger is
                // down.
                if (!tooManyReported_)
                    result.error = "error: more than " + std::to_string(kMostFingers) +
                                   " fingers at once; the extra ones are ignored";
                tooManyReported_ = true;
                continue;
            }
            const int id = t.mouse ? kMouseTouch : freeFingerId();
            Down d{id, t.mouse, t.mouse ? 0 : t.id, t.location};
            d.onBar = beginsOnBar(place, t.location);
            down_.push_back(d);
            out.push_back(numbered(id, t.location, t.mouse, d.onBar));
            continue;
        }
        if (it == down_.end()) continue;  // hovering, or a finger ignored or never seen to begin
        out.push_back(numbered(it->touchId, t.location, it->mouse, it->onBar));
        if (event.kind == Kind::TouchesMoved) {
            it->at = t.location;
        } else {
            it->released = true;
        }
    }
    if (fingers() == 0) tooManyReported_ = false;
    // These ends go out first, so a reused id is closed before it begins again.
    if (!lostReleases.empty())
        result.events.push_back(InputEvent::pointers(Kind::TouchesEnded, std::move(lostReleases)));
    if (!out.empty()) result.events.push_back(InputEvent::pointers(event.kind, std::move(out)));
    return result;
}

std::optional<InputEvent> TouchTracker::cancelAll() {
    settle();
    tooManyReported_ = false;
    if (down_.empty()) return std::nullopt;
    std::vector<InputTouch> held;
    for (Down& d : down_) {
        held.push_back(numbered(d.touchId, d.at, d.mouse, d.onBar));
        d.released = true;
        // Ids chosen by the sender are remembered as lapsed, or passNumbered would pass on their
        // later moves. Other touches need no such list: track finds no held record for them and
        // drops the event.
        if (!d.numbered) continue;
        // Ids a script never begins again are forgotten, oldest first.
        if (lapsed_.size() >= kMostLapsed) lapsed_.erase(lapsed_.begin());
        lapsed_.push_back(d.touchId);
    }
    return InputEvent::pointers(InputEvent::Kind::TouchesCancelled, std::move(held));
}

// The first claim wins: a touch already claimed is refused, even to the same menu.
bool TouchTracker::claim(int touchId, Menu* menu) {
    auto it = findHeld(touchId);
    if (it == down_.end() || it->claimant) return false;
    it->claimant = menu;
    return true;
}

Menu* TouchTracker::claimant(int touchId) const {
    const Down* held = nullptr;
    // A released record takes precedence over a held one with the same id.
    for (const Down& d : down_) {
        if (d.touchId != touchId) continue;
        if (d.released) return d.claimant;  // its release is being delivered
        held = &d;
    }
    return held ? held->claimant : nullptr;
}

bool TouchTracker::claims(const Menu* menu) const {
    return std::any_of(down_.begin(), down_.end(),
                       [&](const Down& d) { return !d.released && d.claimant == menu; });
}

// Null drops every claim. Released records are covered too, so claimant cannot return a menu
// dropped here.
void TouchTracker::dropClaims(const Menu* menu) {
    for (Down& d : down_)
        if (!menu || d.claimant == menu) d.claimant = nullptr;
}

}  // namespace engine
