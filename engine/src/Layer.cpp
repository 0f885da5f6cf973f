#include "engine/Layer.h"

#include "engine/Director.h"
#include "engine/Engine.h"

namespace engine {

// Where the tests' fault injection (engine/testing) keeps its count.
int& layerInitFailures(Engine& engine) { return engine.layerInitFailures_; }

bool Layer::init() {
    Engine& engine = Engine::current();
    if (int& failures = layerInitFailures(engine); failures > 0) {
        --failures;
        return false;
    }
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
