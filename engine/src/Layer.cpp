/*
 * Announces a new layer as a SceneCreated event, unless a fault plan makes init() fail first, and
 * tells the director on entering or leaving that the touch receivers have changed.
 */
#include "engine/Layer.h"

#include "engine/Director.h"
#include "engine/Engine.h"

namespace engine {

bool Layer::init() {
    Engine& engine = director().engine();
    if (FaultPlan* faults = engine.faultPlan(); faults && faults->failLayerInit()) return false;
    EngineEvent e;
    e.kind = EngineEvent::Kind::SceneCreated;
    e.text = className();
    engine.emit(e);
    return true;
}

void Layer::onEnter() {
    Node::onEnter();
    director().touchReceiversChanged();
}

void Layer::onExit() {
    Node::onExit();
    director().touchReceiversChanged();
}

}  // namespace engine
