// Timed changes of a node: scale-to, move-to, fade-out and sequences of them.
// An action steps by a time and hands back what it did not use, so a
// sequence stays exact; a 0 s action completes on its first step.
#pragma once

#include <memory>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

class Node;

class Action {
public:
    virtual ~Action() = default;
    // Captures the target's starting values; called when the action begins.
    virtual void start(Node* target) { target_ = target; }
    // Advances by dt; returns the time left over once finished, or a negative value while running.
    virtual float step(float dt) = 0;

protected:
    Node* target_ = nullptr;
};

class IntervalAction : public Action {
public:
    explicit IntervalAction(float duration) : duration_(duration) {}
    void start(Node* target) override;
    float step(float dt) override;

protected:
    // t runs from 0 to 1.
    virtual void apply(float t) = 0;

private:
    float duration_;
    float elapsed_ = 0;
};

class ScaleTo : public IntervalAction {
public:
    static std::unique_ptr<ScaleTo> create(float duration, float scale) {
        return std::make_unique<ScaleTo>(duration, scale, scale);
    }
    ScaleTo(float duration, float sx, float sy) : IntervalAction(duration), endX_(sx), endY_(sy) {}
    void start(Node* target) override;

private:
    void apply(float t) override;
    float startX_ = 0, startY_ = 0, endX_, endY_;
};

class MoveTo : public IntervalAction {
public:
    static std::unique_ptr<MoveTo> create(float duration, Vec2 to) {
        return std::make_unique<MoveTo>(duration, to);
    }
    MoveTo(float duration, Vec2 to) : IntervalAction(duration), end_(to) {}
    void start(Node* target) override;

private:
    void apply(float t) override;
    Vec2 start_, end_;
};

class FadeOut : public IntervalAction {
public:
    static std::unique_ptr<FadeOut> create(float duration) {
        return std::make_unique<FadeOut>(duration);
    }
    using IntervalAction::IntervalAction;
    void start(Node* target) override;

private:
    void apply(float t) override;
    float startOpacity_ = 255;
};

class Sequence : public Action {
public:
    template <class... A>
    static std::unique_ptr<Sequence> create(std::unique_ptr<A>... actions) {
        auto seq = std::make_unique<Sequence>();
        (seq->steps_.push_back(std::move(actions)), ...);
        return seq;
    }
    void start(Node* target) override;
    float step(float dt) override;

private:
    std::vector<std::unique_ptr<Action>> steps_;
    std::size_t current_ = 0;
};

// Every running action, stepped by the director while it is not paused.
class ActionManager {
public:
    void add(Node* target, std::unique_ptr<Action> action);
    void update(float dt);
    void removeAllFor(Node* target);
    std::size_t running() const { return entries_.size(); }
    void clear();

private:
    struct Entry {
        Node* target;
        std::unique_ptr<Action> action;
        bool started = false;
    };
    std::vector<Entry> entries_;
    bool updating_ = false;
};

}  // namespace engine
