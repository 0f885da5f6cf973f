/*
 * Keeps one VM pointer and asks it for the JNIEnv at each call, because a JNIEnv belongs to one
 * thread.
 */
#include "JavaVmKeeper.h"

namespace engine::android {
namespace {
JavaVM* gVm = nullptr;
}

void keepJavaVM(JavaVM* vm) { gVm = vm; }

JavaVM* javaVM() { return gVm; }

JNIEnv* currentEnv() {
    if (!gVm) return nullptr;
    void* env = nullptr;
    if (gVm->GetEnv(&env, kJniVersion) != JNI_OK) return nullptr;
    return static_cast<JNIEnv*>(env);
}

}  // namespace engine::android
