/*
 * Ties the game to one owning thread and decides whether a calling thread may enter. adopt records
 * the caller as owner, by native id and by a global reference to its Java Thread; enter admits
 * that owner, and hands ownership to another caller once Java reports the owner ended. Without an
 * earlier successful bind, that end goes unnoticed.
 */
#include "GameThread.h"

#include "JavaHostChannel.h"

namespace engine::android {

void GameThread::bind(JNIEnv* env) {
    std::lock_guard<std::recursive_mutex> hold(gate_);
    if (threadClass_) return;
    jclass local = env->FindClass("java/lang/Thread");
    if (!local) {
        takePendingException(env);
        return;
    }
    threadClass_ = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    currentThread_ = env->GetStaticMethodID(threadClass_, "currentThread", "()Ljava/lang/Thread;");
    isAlive_ = env->GetMethodID(threadClass_, "isAlive", "()Z");
    if (!currentThread_ || !isAlive_) {
        takePendingException(env);
        // threadClass_ stays set, so a later bind returns early and does not retry the lookup.
        currentThread_ = isAlive_ = nullptr;
    }
}

bool GameThread::adopt(JNIEnv* env) {
    std::lock_guard<std::recursive_mutex> hold(gate_);
    if (hasOwner_ && owner_ == std::this_thread::get_id()) return false;
    // Asked before ownerJava_ is replaced, because the answer comes from the old owner's Thread
    // object.
    const bool fromALiveThread = hasOwner_ && !ownerEnded(env);
    if (ownerJava_) {
        env->DeleteGlobalRef(ownerJava_);
        ownerJava_ = nullptr;
    }
    hasOwner_ = true;
    owner_ = std::this_thread::get_id();
    if (currentThread_) {
        jobject me = env->CallStaticObjectMethod(threadClass_, currentThread_);
        const bool thrown = !takePendingException(env).empty();
        if (me && !thrown) ownerJava_ = env->NewGlobalRef(me);
        if (me) env->DeleteLocalRef(me);
    }
    return fromALiveThread;
}

bool GameThread::ownerEnded(JNIEnv* env) const {
    if (!ownerJava_ || !isAlive_) return false;  // unknown: the owner keeps the game
    const jboolean alive = env->CallBooleanMethod(ownerJava_, isAlive_);
    if (!takePendingException(env).empty()) return false;
    return alive == JNI_FALSE;
}

GameThread::Entry GameThread::enter(JNIEnv* env) {
    Entry e(gate_);
    // With no owner yet, a caller is admitted without becoming the owner.
    if (!hasOwner_ || owner_ == std::this_thread::get_id()) {
        e.allowed_ = true;
    } else if (ownerEnded(env)) {
        // adopt locks gate_ itself, which the recursive mutex permits on a thread already holding
        // it.
        adopt(env);
        e.allowed_ = true;
    }
    return e;
}

GameThread& gameThread() {
    static GameThread thread;
    return thread;
}

}  // namespace engine::android
