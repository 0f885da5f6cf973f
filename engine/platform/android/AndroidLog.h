// The engine's debug log on Android: one line per call to the Android log,
// tag "HiddenTen", at debug priority (error lines at error priority, so that
// they stand out in logcat).
#pragma once

namespace engine::android {

void installAndroidLog();

}  // namespace engine::android
