// In a desktop JVM (the tests) the engine's own defaults stand in for the
// Android back ends: log lines go to standard error or the trace, and the
// recording audio writes each call to the trace.
#include "PlatformBackends.h"

namespace engine::android {

void installPlatformBackends() {}

void surfaceCreated() {}

void surfaceChanged(int, int) {}

}  // namespace engine::android
