// In a desktop JVM (the tests) the engine's own defaults stand in for the
// Android back ends: log lines go to standard error (or the trace the tests
// install), and the audio is the silent default.
#include "PlatformBackends.h"

namespace engine::android {

void installPlatformBackends(Engine&) {}

void surfaceCreated(Engine&) {}

void surfaceChanged(int, int) {}

}  // namespace engine::android
