// Tests only: faults the engine can be made to show, in the current engine.
#pragma once

namespace engine::testhooks {

// Makes the next n layer set-ups (Layer::init) of the current engine fail.
void failNextLayerInits(int n);

}  // namespace engine::testhooks
