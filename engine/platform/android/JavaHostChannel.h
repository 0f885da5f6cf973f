// The host channel of the Android host: each command goes, as a Java string,
// to the activity's static openURL(String), on the calling (rendering) thread,
// and returns when that method returns. A host without the method, or one
// whose method throws, costs one error line per command; the pending Java
// exception is cleared and the game goes on.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>

#include "engine/HostChannel.h"

namespace engine {
class Engine;
}

namespace engine::android {

// The activity of our host package (slashes, as JNI names classes).
inline constexpr const char* kActivityClass = "org/hiddenten/game/HiddenTenActivity";

class JavaHostChannel final : public HostChannel {
public:
    // Looks up the activity and its method. Runs in JNI_OnLoad: there FindClass
    // sees the application's own classes, which a later call might not.
    void bind(JNIEnv* env, const char* activityClass);
    // The engine whose commands it carries now, and which its error lines go to.
    void serve(Engine& engine) { engine_ = &engine; }
    void openURL(std::string_view command) override;

private:
    Engine* engine_ = nullptr;
    jclass activity_ = nullptr;  // a global reference, kept for the life of the process
    jmethodID openURL_ = nullptr;
    std::string unavailable_;  // why commands cannot be delivered, when they cannot
};

// Clears the pending Java exception and says what it was ("" when none was pending).
std::string takePendingException(JNIEnv* env);

}  // namespace engine::android
