/*
 * Reaches the current engine's audio; without an engine, Engine::current aborts.
 */
#include "engine/Audio.h"

#include "engine/Engine.h"

namespace engine {

AudioEngine& audio() { return Engine::current().audio(); }

}  // namespace engine
