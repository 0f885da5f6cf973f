// The two services of the Android composition (AndroidBackends.cpp) that need
// the device itself: the Android log and OpenSL ES sound
// (AndroidDeviceServices.cpp). A desktop JVM, which has neither, links
// stand-ins instead (engine/platform/jvm), so that everything else the app
// runs on is what the JVM tests run on.
#pragma once

#include <memory>

#include "engine/Audio.h"

namespace engine {
class Engine;
}

namespace engine::android {

// Makes the device's log the engine's log (before anything is logged).
void installDeviceLog(Engine& engine);
// The device's sound, reading the engine's content; null keeps the engine's silent default.
std::unique_ptr<AudioEngine> makeDeviceAudio(Engine& engine);

}  // namespace engine::android
