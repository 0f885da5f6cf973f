/*
 * Changes nodes over time: an action goes from the values its node has at the start to its end
 * values. Each step takes the frame's time and returns -1 while it needs more, or else the time
 * left over, which a sequence hands to its next step. The manager owns the actions and keeps a
 * count of them on each node.
 */
#include "engine/Actions.h"

#include <algorithm>

#include "engine/Node.h"

namespace engine {

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
}

// With a duration of 0.5 s and 0.4 s gone, a dt of 0.3 applies 1 and returns about 0.2; a duration
// of zero or less finishes at once and returns the whole dt.
float IntervalAction::step(float dt) {
    elapsed_ += dt;
    if (duration_ <= 0 || elapsed_ >= duration_) {
        apply(1.0f);
        return duration_ <= 0 ? dt : elapsed_ - duration_;
    }
    apply(elapsed_ / duration_);
    return -1;
}

void ScaleTo::start(Node* target) {
    IntervalAction::start(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
}

void ScaleTo::apply(float t) {
    if (t >= 1) {
        target_->setScaleX(endX_);
        target_->setScaleY(endY_);
        return;
    }
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

void MoveTo::start(Node* target) {
    IntervalAction::start(target);
    start_ = target->position();
}

void MoveTo::apply(float t) {
    if (t >= 1) {
        target_->setPosition(end_);
        return;
    }
    target_->setPosition({start_.x + (end_.x - start_.x) * t, start_.y + (end_.y - start_.y) * t});
}

void FadeOut::start(Node* target) {
    IntervalAction::start(target);
    startOpacity_ = target->opacity();
}

void FadeOut::apply(float t) {
    // Adding 0.5 rounds to the nearest value: from 255, halfway gives 127.5 + 0.5 = 128.
    target_->setOpacity(static_cast<std::uint8_t>(startOpacity_ * (1 - std::min(t, 1.0f)) + 0.5f));
}

void Sequence::start(Node* target) {
    Action::start(target);
    current_ = 0;
    if (!steps_.empty()) steps_[0]->start(target);
}

float Sequence::step(float dt) {
    // One long frame can finish several steps. Zero left over still counts as finished, and an
    // empty sequence returns dt untouched.
    while (current_ < steps_.size()) {
        const float left = steps_[current_]->step(dt);
        if (left < 0) return -1;
        dt = left;
        if (++current_ < steps_.size()) steps_[current_]->start(target_);
    }
    return dt;
}

void ActionManager::add(Node* target, std::unique_ptr<Action> action) {
    if (!target || !action) return;
    ++target->actionCount_;
    entries_.push_back({target, std::move(action), false});
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Actions added while stepping wait for the next frame.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (!e.target || !e.target->isRunning()) continue;
        // Started here and not in add, so the start values are those the node has once it runs.
        if (!e.started) {
            e.action->start(e.target);
            e.started = true;
        }
        if (e.action->step(dt) >= 0) {
            --e.target->actionCount_;
            e.target = nullptr;
        }
    }
    updating_ = false;
    std::erase_if(entries_, [](const Entry& e) { return e.target == nullptr; });
}

void ActionManager::removeAllFor(Node* target) {
    for (Entry& e : entries_)
        if (e.target == target) e.target = nullptr;
    target->actionCount_ = 0;
    if (!updating_) std::erase_if(entries_, [](const Entry& e) { return e.target == nullptr; });
}

void ActionManager::clear() {
    for (Entry& e : entries_)
        if (e.target) e.target->actionCount_ = 0;
    entries_.clear();
}

}  // namespace engine
