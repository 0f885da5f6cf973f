/*
 * Passes each engine log line to the Android log, copied into a string first because
 * __android_log_write needs a null terminator that a string_view does not promise.
 */
#include "AndroidLog.h"

#include <android/log.h>

#include <string>
#include <string_view>

#include "engine/Engine.h"

namespace engine::android {

void installAndroidLog(Engine& engine) {
    engine.setEventSink(logLinesTo([](std::string_view line) {
        const std::string text(line);
        const int priority = line.starts_with("error:") ? ANDROID_LOG_ERROR : ANDROID_LOG_DEBUG;
        __android_log_write(priority, "HiddenTen", text.c_str());
    }));
}

}  // namespace engine::android
