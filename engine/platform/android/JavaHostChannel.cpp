/*
 * Carries a command from the engine to a static Java method and turns a failure on the way into a
 * log line. bind looks up the class and method once and keeps either their handles or the reason
 * they are missing; openURL tests that reason first, then converts the text and makes the call.
 * Both bind and serve must come before the first openURL, which uses the handles and logs through
 * the engine.
 */
#include "JavaHostChannel.h"

#include <algorithm>
#include <climits>

#include "JavaVmKeeper.h"
#include "Utf16.h"
#include "engine/Log.h"

namespace engine::android {
namespace {

std::string dotted(const char* jniName) {
    std::string s = jniName;
    std::replace(s.begin(), s.end(), '/', '.');
    return s;
}

}  // namespace

std::string takePendingException(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return {};
    // Cleared before describing it: JNI forbids calls such as GetMethodID and CallObjectMethod
    // while an exception is pending.
    env->ExceptionClear();
    std::string text = "an exception that cannot describe itself";
    jclass type = env->GetObjectClass(thrown);
    jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
    if (toString) {
        auto described = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        // If toString throws or returns null, the fallback text stands.
        if (!env->ExceptionCheck() && described) {
            if (const char* chars = env->GetStringUTFChars(described, nullptr)) {
                text = chars;
                env->ReleaseStringUTFChars(described, chars);
            }
        }
        if (described) env->DeleteLocalRef(described);
    }
    env->ExceptionClear();  // whatever describing it may have thrown
    env->DeleteLocalRef(type);
    env->DeleteLocalRef(thrown);
    return text;
}

void JavaHostChannel::bind(JNIEnv* env, const char* activityClass) {
    if (activity_) env->DeleteGlobalRef(activity_);
    activity_ = nullptr;
    openURL_ = nullptr;
    unavailable_.clear();
    const std::string name = dotted(activityClass);
    jclass local = env->FindClass(activityClass);
    if (!local) {
        unavailable_ = "the host has no class " + name + " (" + takePendingException(env) + ")";
        return;
    }
    // The local reference ends with the native call; the global one also keeps the class loaded,
    // and so the method ID valid.
    activity_ = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    openURL_ = env->GetStaticMethodID(activity_, "openURL", "(Ljava/lang/String;)V");
    if (!openURL_) {
        unavailable_ = name + " has no static openURL(String) (" + takePendingException(env) + ")";
    }
}

void JavaHostChannel::openURL(std::string_view command) {
    // Counts bytes, as "%.*s" does; the view need not end in a zero, so the precision also bounds
    // the read.
    const int shown = int(std::min<std::size_t>(command.size(), 200));
    if (!unavailable_.empty()) {
        log(*engine_, "error: host command \"%.*s\" dropped: %s", shown, command.data(),
            unavailable_.c_str());
        return;
    }
    JNIEnv* env = currentEnv();
    if (!env) {
        log(*engine_,
            "error: host command \"%.*s\" dropped: this thread is not attached to the Java VM",
            shown, command.data());
        return;
    }
    const std::u16string text = utf16FromUtf8(command);
    // Counted in UTF-16 units, after conversion, because jsize is a signed 32-bit count.
    if (text.size() > std::size_t(INT_MAX)) {
        log(*engine_, "error: host command of %zu bytes dropped: too long for a Java string",
            command.size());
        return;
    }
    jstring jtext = env->NewString(reinterpret_cast<const jchar*>(text.data()), jsize(text.size()));
    if (!jtext) {
        log(*engine_, "error: host command \"%.*s\" dropped: no Java string for it (%s)", shown,
            command.data(), takePendingException(env).c_str());
        return;
    }
    env->CallStaticVoidMethod(activity_, openURL_, jtext);
    if (env->ExceptionCheck()) {
        log(*engine_, "error: host command \"%.*s\": the host's openURL threw %s", shown,
            command.data(), takePendingException(env).c_str());
    }
    // Freed here, or several commands within one native entry would pile up local references until
    // it returns.
    env->DeleteLocalRef(jtext);
}

}  // namespace engine::android
