#include "Faults.h"

#include "engine/Engine.h"

namespace engine::testhooks {

void failNextLayerInits(int n) { layerInitFailures(Engine::current()) = n; }

}  // namespace engine::testhooks
