// Tests only: faults an engine can be made to show.
#pragma once

namespace engine {
class Engine;
}

namespace engine::testhooks {

// Makes the next n layer set-ups (Layer::init) of this engine fail.
void failNextLayerInits(Engine& engine, int n);

}  // namespace engine::testhooks
