// Timed member operations of nodes: once after a delay (one pending run per
// target and key) or repeating at an interval. Stepped by the director.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    void scheduleOnce(Node* target, const std::string& key, double delay, std::function<void()> fn);
    void scheduleRepeat(Node* target, const std::string& key, double interval,
                        std::function<void()> fn);
    void unschedule(Node* target, const std::string& key);
    bool isScheduled(const Node* target, const std::string& key) const;
    void removeAllFor(Node* target);
    void update(double dt);
    void clear();
    std::size_t pending() const { return entries_.size(); }
    // Seconds of play until the next run is due (infinity when none is).
    double nextDue() const;

private:
    struct Entry {
        Node* target;
        std::string key;
        double interval;
        double elapsed = 0;
        bool repeat;
        bool dead = false;
        std::function<void()> fn;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
