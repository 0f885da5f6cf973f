/*
 * Keeps the timers of nodes in one list and runs their callbacks from update. A timer that is
 * unscheduled or has had its single run is only marked dead, and update erases the dead at its
 * end, so the entries keep their indices while callbacks run. A node's timerCount_ follows its
 * live entries and has to change together with the dead flag.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <limits>

#include "engine/Node.h"

namespace engine {
namespace {
// Steps of 1/60 s do not add up to exact decimals; a run is due within this.
constexpr double kTimeSlack = 1e-6;
}  // namespace

void Scheduler::scheduleOnce(Node* target, const std::string& key, double delay,
                             std::function<void()> fn) {
    if (isScheduled(target, key)) return;  // the pending run stands
    ++target->timerCount_;
    entries_.push_back({target, key, delay, 0, false, false, std::move(fn)});
}

void Scheduler::scheduleRepeat(Node* target, const std::string& key, double interval,
                               std::function<void()> fn) {
    // The timer already running keeps its interval, callback and elapsed time.
    if (isScheduled(target, key)) return;
    ++target->timerCount_;
    entries_.push_back({target, key, interval, 0, true, false, std::move(fn)});
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (Entry& e : entries_)
        if (!e.dead && e.target == target && e.key == key) {
            e.dead = true;
            --target->timerCount_;
        }
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.dead && e.target == target && e.key == key;
    });
}

void Scheduler::removeAllFor(Node* target) {
    for (Entry& e : entries_)
        if (e.target == target) {
            e.dead = true;
            // The dead entry stays until the next sweep, so it must not keep a pointer to a node
            // that may be gone by then.
            e.target = nullptr;
        }
    target->timerCount_ = 0;
}

void Scheduler::update(double dt) {
    // Entries added by callbacks start counting next frame; the vector may grow
    // under us, so entries are reached by index only.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A node that is not running gathers no time; its timers go on later from where they
        // stood.
        if (entries_[i].dead || !entries_[i].target->isRunning()) continue;
        entries_[i].elapsed += dt;
        if (entries_[i].repeat) {
            // Catches up after a long frame: with an interval of 0.5 and 1.2 elapsed it runs twice
            // and carries 0.2 over. The dead flag is read again each time, as the callback may
            // unschedule its own timer.
            while (!entries_[i].dead && entries_[i].elapsed + kTimeSlack >= entries_[i].interval) {
                entries_[i].elapsed -= entries_[i].interval;
                auto fn = entries_[i].fn;  // the callback may grow the vector
                fn();
                // Without this an interval of zero would never leave the loop; it runs once per
                // update instead.
                if (entries_[i].interval <= 0) break;
            }
        } else if (entries_[i].elapsed + kTimeSlack >= entries_[i].interval) {
            // Marked dead before the call, so that the callback can schedule the same key again.
            entries_[i].dead = true;
            --entries_[i].target->timerCount_;
            auto fn = std::move(entries_[i].fn);
            fn();
        }
    }
    std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

// Infinity when no live timer belongs to a running node, and zero when one is overdue.
double Scheduler::nextDue() const {
    double due = std::numeric_limits<double>::infinity();
    for (const Entry& e : entries_)
        if (!e.dead && e.target->isRunning())
            due = std::min(due, std::max(0.0, e.interval - e.elapsed));
    return due;
}

void Scheduler::clear() {
    for (Entry& e : entries_)
        if (e.target) e.target->timerCount_ = 0;
    entries_.clear();
}

}  // namespace engine
