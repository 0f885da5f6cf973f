// The engine's debug log on Android: one line per call to the Android log,
// tag "HiddenTen", at debug priority (error lines at error priority, so that
// they stand out in logcat).
#pragma once

namespace engine {
class Engine;
}

namespace engine::android {

// Makes the Android log the engine's event sink (log lines only).
void installAndroidLog(Engine& engine);

}  // namespace engine::android
