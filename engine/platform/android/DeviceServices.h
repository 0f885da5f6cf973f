// The one service of the Android composition (AndroidBackends.cpp) that needs
// the device itself: the Android log (AndroidDeviceServices.cpp). A desktop
// JVM, which has none, links a stand-in instead (engine/platform/jvm), so that
// everything else the app runs on is what the JVM tests run on; OpenSL ES is
// the one other difference, a stand-in library of the same API.
#pragma once

namespace engine {
class Engine;
}

namespace engine::android {

// Makes the device's log the engine's log (before anything is logged).
void installDeviceLog(Engine& engine);

}  // namespace engine::android
