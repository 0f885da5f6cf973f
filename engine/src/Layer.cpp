#include "engine/Layer.h"

#include "engine/Director.h"
#include "engine/Trace.h"

namespace engine {
namespace {
int gFailingInits = 0;
}

void Layer::failNextInits(int n) { gFailingInits = n; }

bool Layer::init() {
    if (gFailingInits > 0) {
        --gFailingInits;
        return false;
    }
    trace::emit("scene " + className());
    return true;
}

void Layer::onEnter() {
    Node::onEnter();
    Director::get().touchReceiversChanged();
}

void Layer::onExit() {
    Node::onExit();
    Director::get().touchReceiversChanged();
}

}  // namespace engine
