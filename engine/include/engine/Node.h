// The node tree. A parent owns its children; children are kept ordered by
// z-order, then by insertion. The anchor is always the centre of the content,
// so a node's position is the position of its centre. Nodes are never removed
// while their scene lives: a whole scene goes at once, between two frames.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

class Action;
class Director;
class Engine;
class Scene;

// What a node puts on screen, so that drawing need not ask the type system.
enum class Picture { None, Sprite, MenuItem, Label, Particles };

class Node {
public:
    // A node belongs to the director of the engine it is made for: its timers
    // and actions run there, and go from there with it.
    explicit Node(Engine& engine);
    // Made for the current engine: the game's own nodes (CurrentEngine.h,
    // where it is defined; code that does not include it cannot use it).
    inline Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node();

    // What a dump of the tree calls this node, and the image or text it shows.
    virtual const char* kind() const { return "Node"; }
    virtual std::string describe() const { return "-"; }
    Picture picture() const { return picture_; }

    void setPosition(Vec2 p) { change(position_, p); }
    Vec2 position() const { return position_; }
    void setScale(float s) {
        change(scaleX_, s);
        change(scaleY_, s);
    }
    void setScaleX(float s) { change(scaleX_, s); }
    void setScaleY(float s) { change(scaleY_, s); }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // Skew angles in degrees.
    void setSkewX(float deg) { change(skewX_, deg); }
    void setSkewY(float deg) { change(skewY_, deg); }
    float skewX() const { return skewX_; }
    float skewY() const { return skewY_; }
    void setOpacity(std::uint8_t o) { change(opacity_, o); }
    std::uint8_t opacity() const { return opacity_; }
    void setColor(Color3B c) { change(color_, c); }
    Color3B color() const { return color_; }
    void setVisible(bool v) { change(visible_, v); }
    bool isVisible() const { return visible_; }
    // The opacity (0..1) a frame draws this node at under a parent drawn at
    // parentOpacity; 0 when the frame leaves it out with everything below it
    // (hidden, scaled flat or wholly transparent). The renderer and the
    // picture preparer walk the tree by this rule, in one walk (DrawnTree.h).
    float drawnOpacity(float parentOpacity) const {
        if (!visible_ || scaleX_ == 0 || scaleY_ == 0) return 0;
        return parentOpacity * float(opacity_) * (1.0f / 255);
    }
    Size contentSize() const { return contentSize_; }
    int zOrder() const { return zOrder_; }

    // Adds a child and hands back a plain pointer to it, valid while this node lives.
    template <class T>
    T* addChild(std::unique_ptr<T> child, int z = 0) {
        T* raw = child.get();
        insertChild(std::unique_ptr<Node>(std::move(child)), z);
        return raw;
    }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    Node* parent() const { return parent_; }

    // Centre anchor, skew, scale, then position: local content space to the parent's.
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    // The content rectangle in the parent's space; scale 0 gives an empty box at the position.
    Rect boundingBox() const;
    Rect worldBoundingBox() const;
    // True when this node or an ancestor has zero scale or is hidden.
    bool isCollapsed() const;

    // Actions and timers run while the node's scene runs and stop with the node.
    void runAction(std::unique_ptr<Action> action);
    // Runs fn once after delay; while a run of the same key is pending a new request is ignored.
    void scheduleOnce(const std::string& key, float delay, std::function<void()> fn);
    // Runs fn every interval seconds, the first time one interval from now.
    void schedule(const std::string& key, float interval, std::function<void()> fn);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;

    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();

    // The director this node belongs to (see the constructor).
    Director& director() const;

protected:
    Node(Engine& engine, Picture picture);
    void setContentSize(Size s) { change(contentSize_, s); }
    // Sets what a frame shows and tells the node's engine when it really
    // changed (Engine::markFrameChanged): its next frame is drawn.
    template <class T>
    void change(T& field, const T& value) {
        if (field == value) return;
        field = value;
        changed();
    }
    void changed();

private:
    void insertChild(std::unique_ptr<Node> child, int z);

    Vec2 position_;
    float scaleX_ = 1, scaleY_ = 1;
    float skewX_ = 0, skewY_ = 0;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    bool visible_ = true;
    bool running_ = false;
    Size contentSize_;
    int zOrder_ = 0;
    Picture picture_ = Picture::None;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    Director* director_;

    friend class ActionManager;
    friend class Scheduler;
    int actionCount_ = 0;
    int timerCount_ = 0;
};

}  // namespace engine
