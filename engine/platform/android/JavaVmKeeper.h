// The Java VM that loaded the library, kept from JNI_OnLoad for the calls the
// engine makes back into Java (the host channel).
#pragma once

#include <jni.h>

namespace engine::android {

// What JNI_OnLoad answers: 1.4 has every call used here and every Android
// release provides it.
inline constexpr jint kJniVersion = JNI_VERSION_1_4;

void keepJavaVM(JavaVM* vm);
JavaVM* javaVM();

// The calling thread's JNIEnv; null when no VM is kept or the thread is not
// attached to it (the engine never attaches threads of its own: it has none).
JNIEnv* currentEnv();

}  // namespace engine::android
