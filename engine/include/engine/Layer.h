// A layer: the node that receives touches and the Back key. Touch handling
// can be switched off and on; menus inside a layer take taps on their own.
#pragma once

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Touch.h"

namespace engine {

class Layer : public Node {
public:
    using Node::Node;
    const char* kind() const override { return "Layer"; }
    // The name the trace gives this layer's scene ("scene <name>").
    virtual std::string className() const { return "Layer"; }

    // The layer's own set-up, run once by the creator; false means it failed.
    virtual bool init();

    void setTouchEnabled(bool on) { touchEnabled_ = on; }
    bool isTouchEnabled() const { return touchEnabled_; }
    void setKeypadEnabled(bool on) { keypadEnabled_ = on; }
    bool isKeypadEnabled() const { return keypadEnabled_; }

    virtual void touchesBegan(const std::vector<Touch>&) {}
    virtual void touchesMoved(const std::vector<Touch>&) {}
    virtual void touchesEnded(const std::vector<Touch>&) {}
    // Touches the system took away (the game went to the background): they end without a release.
    virtual void touchesCancelled(const std::vector<Touch>&) {}
    virtual void backKeyPressed() {}

    // A layer entering or leaving the running scene changes who receives touches.
    void onEnter() override;
    void onExit() override;

private:
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
};

}  // namespace engine
