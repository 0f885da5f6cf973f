// In a desktop JVM (the tests) the engine's own defaults stand in for the
// Android log and OpenSL ES: log lines go to standard error (or the trace the
// tests install), and the audio is the silent default.
#include "DeviceServices.h"

namespace engine::android {

void installDeviceLog(Engine&) {}

std::unique_ptr<AudioEngine> makeDeviceAudio(Engine&) { return nullptr; }

}  // namespace engine::android
