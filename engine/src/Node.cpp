/*
 * Keeps a scene tree: a node owns its children, sorted by z, and points back to its parent without
 * owning it. Transforms are built on demand from position, scale, skew and content size, and a
 * world transform multiplies them up the parent chain. Entering and leaving run from a node down
 * through its children. Timers and actions are filed with the director under the node's own
 * address, so the destructor has to take them out again.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Engine.h"

namespace engine {

Node::Node(Engine& engine) : director_(&engine.director()) {}
Node::Node(Engine& engine, Picture picture) : picture_(picture), director_(&engine.director()) {}

void Node::changed() { director_->markFrameChanged(); }

Director& Node::director() const { return *director_; }

Node::~Node() {
    // Children go first so that nothing below refers to a half-destroyed parent.
    children_.clear();
    // Timers and actions live in the director of the engine the node was made in.
    if (actionCount_ > 0) director_->actionManager().removeAllFor(this);
    if (timerCount_ > 0) director_->scheduler().removeAllFor(this);
}

// Takes ownership of the child. With siblings at z 0, 1, 1 and 2, a new child at z 1 lands just
// before the 2. A running parent enters the child at once, through the raw pointer, because the
// unique_ptr is empty after the move.
void Node::insertChild(std::unique_ptr<Node> child, int z) {
    child->zOrder_ = z;
    child->parent_ = this;
    Node* raw = child.get();
    // After every sibling of the same or a lower z: insertion order within a z.
    auto at = std::upper_bound(children_.begin(), children_.end(), z,
                               [](int zz, const std::unique_ptr<Node>& n) { return zz < n->zOrder_; });
    children_.insert(at, std::move(child));
    changed();
    if (running_) raw->onEnter();
}

Affine Node::nodeToParentTransform() const {
    constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
    const float tanX = skewX_ == 0 ? 0.0f : std::tan(skewX_ * kDegToRad);
    const float tanY = skewY_ == 0 ? 0.0f : std::tan(skewY_ * kDegToRad);
    Affine t;
    t.a = scaleX_;
    t.b = tanY * scaleX_;
    t.c = tanX * scaleY_;
    t.d = scaleY_;
    // The content's centre sits at the position.
    const float cx = contentSize_.width * 0.5f, cy = contentSize_.height * 0.5f;
    // Scale and skew work about the content's origin, so the offset is chosen to bring the centre
    // back onto the position. Content of 100x50 at scale 2, unskewed, at (200, 100) gives tx 100
    // and ty 50, and its centre (50, 25) lands on (200, 100).
    t.tx = position_.x - (t.a * cx + t.c * cy);
    t.ty = position_.y - (t.b * cx + t.d * cy);
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // Ancestors multiply from the left, so a point passes through the node's own transform first
    // and the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Rect Node::boundingBox() const {
    return transformRect(nodeToParentTransform(), {{0, 0}, contentSize_});
}

Rect Node::worldBoundingBox() const {
    return transformRect(nodeToWorldTransform(), {{0, 0}, contentSize_});
}

bool Node::isCollapsed() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_ || n->scaleX_ == 0 || n->scaleY_ == 0) return true;
    return false;
}

void Node::runAction(std::unique_ptr<Action> action) {
    director().actionManager().add(this, std::move(action));
}

void Node::scheduleOnce(const std::string& key, float delay, std::function<void()> fn) {
    director().scheduler().scheduleOnce(this, key, delay, std::move(fn));
}

void Node::schedule(const std::string& key, float interval, std::function<void()> fn) {
    director().scheduler().scheduleRepeat(this, key, interval, std::move(fn));
}

void Node::unschedule(const std::string& key) { director().scheduler().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const {
    return director().scheduler().isScheduled(this, key);
}

void Node::onEnter() {
    running_ = true;
    for (auto& c : children_) c->onEnter();
}

void Node::onExit() {
    running_ = false;
    for (auto& c : children_) c->onExit();
}

}  // namespace engine
