// The native entries of the Android host: JNI_OnLoad and the methods of the
// renderer class org.hiddenten.game.HiddenTenRenderer, all on its rendering
// thread. They only translate: a frame, touches, the Back key, pause and
// resume go to the same director and application the desktop drives; the
// start goes to the program's startGame (NativeHost.h); a new GL context and
// the surface's size go to the platform's renderer (PlatformBackends.h).
//
// Until the game has started, and after its director has ended, the entries
// do nothing; bad arguments cost one error line each and are dropped.
#include <jni.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "GameThread.h"
#include "JavaHostChannel.h"
#include "JavaVmKeeper.h"
#include "NativeHost.h"
#include "PlatformBackends.h"
#include "TouchEvents.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/HostChannel.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace {

using engine::Application;
using engine::Director;
using engine::Touch;

// A longer frame is a stall (or time spent away), not play to catch up on.
constexpr double kLongestFrame = 0.25;
// The window sizes the engine lays out for; the script mode accepts the same.
constexpr int kLargestSurface = 16384;

bool gInBackground = false;

using engine::android::gameThread;

bool started() { return Application::shared() != nullptr; }
bool running() { return started() && !Director::get().hasEnded(); }

std::vector<Touch> readTouches(JNIEnv* env, const char* phase, jintArray ids, jfloatArray xs,
                               jfloatArray ys) {
    if (!ids || !xs || !ys) {
        engine::log("error: a touch event (%s) without ids or coordinates: dropped", phase);
        return {};
    }
    const jsize n = env->GetArrayLength(ids);
    const jsize nx = env->GetArrayLength(xs);
    const jsize ny = env->GetArrayLength(ys);
    if (nx != n || ny != n) {
        engine::log("error: a touch event (%s) with %d ids, %d x and %d y: dropped", phase, int(n),
                    int(nx), int(ny));
        return {};
    }
    const jsize kept = std::min<jsize>(n, jsize(engine::android::kMaxTouchesPerEvent));
    std::array<jint, engine::android::kMaxTouchesPerEvent> idBuf{};
    std::array<jfloat, engine::android::kMaxTouchesPerEvent> xBuf{}, yBuf{};
    env->GetIntArrayRegion(ids, 0, kept, idBuf.data());
    env->GetFloatArrayRegion(xs, 0, kept, xBuf.data());
    env->GetFloatArrayRegion(ys, 0, kept, yBuf.data());
    const auto k = std::size_t(kept);
    return engine::android::touchesFrom(phase, std::size_t(n), {idBuf.data(), k}, {xBuf.data(), k},
                                        {yBuf.data(), k});
}

template <class Deliver>
void touches(JNIEnv* env, const char* phase, jintArray ids, jfloatArray xs, jfloatArray ys,
             Deliver deliver) {
    if (!running()) return;
    const std::vector<Touch> t = readTouches(env, phase, ids, xs, ys);
    if (!t.empty()) deliver(t);
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::android::keepJavaVM(vm);
    engine::android::installPlatformBackends();
    if (JNIEnv* env = engine::android::currentEnv())
        engine::android::javaHostChannel().bind(env, engine::android::kActivityClass);
    engine::setHostChannel(&engine::android::javaHostChannel());
    return engine::android::kJniVersion;
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeSetAssetRoot(JNIEnv* env,
                                                                                    jobject,
                                                                                    jstring dir) {
    if (!gameThread().check("nativeSetAssetRoot")) return;
    const char* chars = dir ? env->GetStringUTFChars(dir, nullptr) : nullptr;
    if (!chars) {
        env->ExceptionClear();
        engine::log("error: no content folder given: keeping \"%s\"",
                    engine::TextureCache::get().assetRoot().c_str());
        return;
    }
    engine::TextureCache::get().setAssetRoot(chars);
    env->ReleaseStringUTFChars(dir, chars);
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeSurfaceCreated(JNIEnv*,
                                                                                      jobject) {
    gameThread().adopt();
    engine::android::surfaceCreated();
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeInit(JNIEnv*, jobject,
                                                                            jint width,
                                                                            jint height) {
    if (!gameThread().check("nativeInit")) return;
    if (width < 1 || height < 1 || width > kLargestSurface || height > kLargestSurface) {
        // The host reports the surface again when it has a real size.
        engine::log("error: a surface of %dx%d cannot show the game: waiting for another",
                    int(width), int(height));
        return;
    }
    if (!started()) gameThread().adopt();
    engine::android::startGame(int(width), int(height));
    engine::android::surfaceChanged(int(width), int(height));
}

JNIEXPORT jboolean JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeRender(JNIEnv*, jobject,
                                                                                  jdouble seconds) {
    if (!gameThread().check("nativeRender")) return JNI_TRUE;
    if (!started()) return JNI_TRUE;
    if (Director::get().hasEnded()) return JNI_FALSE;
    double dt = seconds;
    if (!std::isfinite(dt) || dt < 0) {
        engine::log("error: a frame of %g s: taken as no time", dt);
        dt = 0;
    }
    Director::get().frame(std::min(dt, kLongestFrame));
    return Director::get().hasEnded() ? JNI_FALSE : JNI_TRUE;
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeTouchesBegin(
    JNIEnv* env, jobject, jintArray ids, jfloatArray xs, jfloatArray ys) {
    if (!gameThread().check("nativeTouchesBegin")) return;
    touches(env, "began", ids, xs, ys, [](const auto& t) { Director::get().touchesBegan(t); });
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeTouchesMove(
    JNIEnv* env, jobject, jintArray ids, jfloatArray xs, jfloatArray ys) {
    if (!gameThread().check("nativeTouchesMove")) return;
    touches(env, "moved", ids, xs, ys, [](const auto& t) { Director::get().touchesMoved(t); });
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeTouchesEnd(
    JNIEnv* env, jobject, jintArray ids, jfloatArray xs, jfloatArray ys) {
    if (!gameThread().check("nativeTouchesEnd")) return;
    touches(env, "ended", ids, xs, ys, [](const auto& t) { Director::get().touchesEnded(t); });
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeTouchesCancel(
    JNIEnv* env, jobject, jintArray ids, jfloatArray xs, jfloatArray ys) {
    if (!gameThread().check("nativeTouchesCancel")) return;
    touches(env, "cancelled", ids, xs, ys,
            [](const auto& t) { Director::get().touchesCancelled(t); });
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeKeyBack(JNIEnv*, jobject) {
    if (!gameThread().check("nativeKeyBack")) return;
    if (running()) Director::get().backKey();
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeOnPause(JNIEnv*, jobject) {
    if (!gameThread().check("nativeOnPause")) return;
    if (!running() || gInBackground) return;
    gInBackground = true;
    Application::shared()->enteredBackground();
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeOnResume(JNIEnv*, jobject) {
    if (!gameThread().check("nativeOnResume")) return;
    // Android resumes at every start too: only a resume that follows a pause
    // passed on from here is passed on.
    if (!running() || !gInBackground) return;
    gInBackground = false;
    Application::shared()->willEnterForeground();
}

}  // extern "C"
