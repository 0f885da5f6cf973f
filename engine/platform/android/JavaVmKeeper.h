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
// attached to it. The engine never attaches a thread: its one thread of its
// own (the picture preparer's) reads picture files and never calls Java.
JNIEnv* currentEnv();

}  // namespace engine::android
