// The native entries of the Android host: JNI_OnLoad and the methods of the
// renderer class org.hiddenten.game.HiddenTenRenderer, all on its rendering
// thread (a call from any other is refused: GameThread.h). They only translate: a frame, touches,
// the Back key, pause and resume and the surface size go to the engine's input contract
// (engine/Input.h), which applies the policy the desktop and the script mode
// share; the first usable surface starts the game through the program's
// startGame (NativeHost.h); a new GL context and the surface's size go to the
// platform's renderer (PlatformBackends.h).
//
// The library has one engine, made in JNI_OnLoad and kept for the life of the
// process (the host never unloads the library). Until the game has started,
// and after its director has ended, the entries do nothing; bad arguments
// cost one error line each and are dropped.
#include <jni.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "GameThread.h"
#include "JavaHostChannel.h"
#include "JavaVmKeeper.h"
#include "NativeHost.h"
#include "PlatformBackends.h"
#include "TouchEvents.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace {

using engine::InputEvent;
using engine::Touch;
using engine::android::gameThread;

// What the library keeps from JNI_OnLoad on: the game's engine and the
// channel to the host's activity that the engine hands commands to.
struct Library {
    engine::android::JavaHostChannel host;
    // Made for the engine just after it, gone just after it.
    std::unique_ptr<engine::android::PlatformBackends> backends;
    engine::Engine engine;
};

std::unique_ptr<Library>& library() {
    static std::unique_ptr<Library> kept;
    return kept;
}

engine::Engine& theEngine() { return library()->engine; }
bool running() { return theEngine().gameRunning(); }

// The calling thread becomes the game's, for the entries' check and the engine's own.
void adoptGameThread() {
    gameThread().adopt();
    theEngine().setGameThread();
}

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

void touches(JNIEnv* env, const char* phase, jintArray ids, jfloatArray xs, jfloatArray ys,
             InputEvent::Kind kind) {
    if (!running()) return;
    std::vector<Touch> t = readTouches(env, phase, ids, xs, ys);
    if (!t.empty()) theEngine().input(InputEvent::touchesOf(kind, std::move(t)));
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::android::keepJavaVM(vm);
    if (!library()) {
        library() = std::make_unique<Library>();
        library()->backends = engine::android::installPlatformBackends(theEngine());
        theEngine().setGameStart([](int width, int height) { engine::android::startGame(width, height); });
        theEngine().setHostChannel(&library()->host);
        // JNI_OnLoad runs on a thread of the VM's choosing: the rendering thread takes the game.
        theEngine().setGameThread({});
    }
    if (JNIEnv* env = engine::android::currentEnv())
        library()->host.bind(env, engine::android::kActivityClass);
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
                    theEngine().textures().assetRoot().c_str());
        return;
    }
    theEngine().textures().setAssetRoot(chars);
    env->ReleaseStringUTFChars(dir, chars);
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeSurfaceCreated(JNIEnv*,
                                                                                      jobject) {
    adoptGameThread();
    library()->backends->surfaceCreated(theEngine());
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeInit(JNIEnv*, jobject,
                                                                            jint width,
                                                                            jint height) {
    if (!gameThread().check("nativeInit")) return;
    if (!theEngine().application()) adoptGameThread();
    theEngine().input(InputEvent::surface(int(width), int(height)));
    if (engine::isUsableSurface(int(width), int(height)))
        library()->backends->surfaceChanged(int(width), int(height));
}

JNIEXPORT jboolean JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeRender(JNIEnv*, jobject,
                                                                                  jdouble seconds) {
    if (!gameThread().check("nativeRender")) return JNI_TRUE;
    engine::Engine& engine = theEngine();
    if (!engine.application()) return JNI_TRUE;
    engine.input(InputEvent::frame(double(seconds)));
    return engine.director().hasEnded() ? JNI_FALSE : JNI_TRUE;
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeTouchesBegin(
    JNIEnv* env, jobject, jintArray ids, jfloatArray xs, jfloatArray ys) {
    if (!gameThread().check("nativeTouchesBegin")) return;
    touches(env, "began", ids, xs, ys, InputEvent::Kind::TouchesBegan);
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeTouchesMove(
    JNIEnv* env, jobject, jintArray ids, jfloatArray xs, jfloatArray ys) {
    if (!gameThread().check("nativeTouchesMove")) return;
    touches(env, "moved", ids, xs, ys, InputEvent::Kind::TouchesMoved);
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeTouchesEnd(
    JNIEnv* env, jobject, jintArray ids, jfloatArray xs, jfloatArray ys) {
    if (!gameThread().check("nativeTouchesEnd")) return;
    touches(env, "ended", ids, xs, ys, InputEvent::Kind::TouchesEnded);
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeTouchesCancel(
    JNIEnv* env, jobject, jintArray ids, jfloatArray xs, jfloatArray ys) {
    if (!gameThread().check("nativeTouchesCancel")) return;
    touches(env, "cancelled", ids, xs, ys, InputEvent::Kind::TouchesCancelled);
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeKeyBack(JNIEnv*, jobject) {
    if (!gameThread().check("nativeKeyBack")) return;
    theEngine().input(InputEvent::of(InputEvent::Kind::Back));
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeOnPause(JNIEnv*, jobject) {
    if (!gameThread().check("nativeOnPause")) return;
    theEngine().input(InputEvent::of(InputEvent::Kind::Background));
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeOnResume(JNIEnv*, jobject) {
    if (!gameThread().check("nativeOnResume")) return;
    // Android resumes at every start too: the contract passes on only a
    // resume that follows a pause.
    theEngine().input(InputEvent::of(InputEvent::Kind::Foreground));
}

}  // extern "C"
