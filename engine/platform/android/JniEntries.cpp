// The native entries of the Android host: JNI_OnLoad and the methods of the
// renderer class org.hiddenten.game.HiddenTenRenderer, all on its rendering
// thread, one at a time (GameThread.h: a call from any other thread is
// refused, and the game changes hands only between entries). They only
// translate: a frame, touches (by the host's pointer ids), the Back key, pause
// and resume and the surface size go to the engine's input contract
// (engine/Input.h), which applies the policy every back end shares (a later
// surface size moves where the frame is drawn and how touches map back); the
// first usable surface starts the game through the program's
// startGame (NativeHost.h); a new GL context and the surface's size go to the
// platform's renderer (PlatformBackends.h). The host renders on demand, when
// nativeFrameDue says.
//
// The library has one game at a time: an engine with its back ends, the first
// made in JNI_OnLoad. Android keeps a process whose activity has finished, and
// the library stays loaded in it, so the end of the game (its director ended)
// ends that engine's part only: a new surface after the end (the next
// activity's GL thread) makes a new engine, and its first usable size starts
// a new game as at the process's start. Until a game has started, and after
// its director has ended, the other entries do nothing; bad arguments cost one
// error line each and are dropped.
#include <jni.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "ApkAssets.h"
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
using engine::InputTouch;
using engine::android::gameThread;

// One game: its engine and the back ends made for it.
struct Game {
    // Made for the engine just after it, gone just after it.
    std::unique_ptr<engine::android::PlatformBackends> backends;
    engine::Engine engine;
};

// What the library keeps from JNI_OnLoad on: the channel to the host's
// activity, which every game's engine hands its commands to, and the game.
struct Library {
    engine::android::JavaHostChannel host;
    // The APK's assets, once the host has handed them over: where every game reads its content.
    std::unique_ptr<engine::android::ApkAssets> assets;
    std::unique_ptr<Game> game;  // goes before the channel and the assets it uses
    Library() = default;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ~Library() {
        game.reset();
        engine::readContentFrom(nullptr);
    }
};

// Gone only at the process's exit, on whichever thread exits: it holds the
// game as an entry would, after the last thread that played.
struct KeptLibrary {
    std::unique_ptr<Library> library;
    KeptLibrary() = default;
    KeptLibrary(const KeptLibrary&) = delete;
    KeptLibrary& operator=(const KeptLibrary&) = delete;
    ~KeptLibrary() {
        const auto held = gameThread().hold();
        library.reset();
    }
};

std::unique_ptr<Library>& library() {
    static KeptLibrary kept;
    return kept.library;
}

engine::Engine& theEngine() { return library()->game->engine; }

// A new engine, not started, with its back ends and the host's channel.
void makeGame() {
    Library& lib = *library();
    lib.game = std::make_unique<Game>();
    Game& game = *lib.game;
    game.backends = engine::android::installPlatformBackends(game.engine);
    game.engine.setGameStart(
        [](int width, int height) { engine::android::startGame(width, height); });
    game.engine.setHostChannel(&lib.host);
    lib.host.serve(game.engine);
}

// After the end, the next game is a new engine, as at the process's start.
// What the host and the process gave the old one goes on: the content folder
// (the host sets it before it reports the surface) and where the log goes.
void replaceEndedGame() {
    const std::string assetRoot = theEngine().textures().assetRoot();
    const engine::EventSink log = theEngine().eventSink();
    library()->game.reset();  // engines nest: the ended one goes before the new one is made
    makeGame();
    theEngine().textures().setAssetRoot(assetRoot);
    if (log) theEngine().setEventSink(log);
    theEngine().setGameThread();  // the thread that had the ended game has the new one
}

// Holds the game for one entry, or says (through the game's engine, which no
// other entry uses meanwhile) that this thread is refused. The engine's own
// debug check follows the game to whichever thread the entry layer gave it (a
// takeover after the old rendering thread ended included).
engine::android::GameThread::Entry enterGame(JNIEnv* env, const char* entry) {
    engine::android::GameThread::Entry held = gameThread().enter(env);
    if (held.allowed())
        theEngine().setGameThread();
    else
        engine::log(
            theEngine(),
            "error: %s was called from a thread other than the game's rendering thread: refused",
            entry);
    return held;
}

// The calling thread takes the game (while holding an entry), and says so
// when it takes it from a thread that still runs.
void adoptGameThread(JNIEnv* env, const char* entry) {
    if (gameThread().adopt(env))
        engine::log(theEngine(),
                    "%s: the game moves to this thread from a rendering thread that still runs",
                    entry);
    theEngine().setGameThread();
}

std::vector<InputTouch> readTouches(JNIEnv* env, const char* phase, jintArray ids, jfloatArray xs,
                                    jfloatArray ys) {
    if (!ids || !xs || !ys) {
        engine::log(theEngine(), "error: a touch event (%s) without ids or coordinates: dropped",
                    phase);
        return {};
    }
    const jsize n = env->GetArrayLength(ids);
    const jsize nx = env->GetArrayLength(xs);
    const jsize ny = env->GetArrayLength(ys);
    if (nx != n || ny != n) {
        engine::log(theEngine(), "error: a touch event (%s) with %d ids, %d x and %d y: dropped",
                    phase, int(n), int(nx), int(ny));
        return {};
    }
    const jsize kept = std::min<jsize>(n, jsize(engine::android::kMaxTouchesPerEvent));
    std::array<jint, engine::android::kMaxTouchesPerEvent> idBuf{};
    std::array<jfloat, engine::android::kMaxTouchesPerEvent> xBuf{}, yBuf{};
    env->GetIntArrayRegion(ids, 0, kept, idBuf.data());
    env->GetFloatArrayRegion(xs, 0, kept, xBuf.data());
    env->GetFloatArrayRegion(ys, 0, kept, yBuf.data());
    const auto k = std::size_t(kept);
    return engine::android::touchesFrom(theEngine(), phase, std::size_t(n), {idBuf.data(), k},
                                        {xBuf.data(), k}, {yBuf.data(), k});
}

void touches(JNIEnv* env, const char* entry, const char* phase, jintArray ids, jfloatArray xs,
             jfloatArray ys, InputEvent::Kind kind) {
    const auto held = enterGame(env, entry);
    if (!held.allowed() || !theEngine().gameRunning()) return;
    std::vector<InputTouch> t = readTouches(env, phase, ids, xs, ys);
    if (!t.empty()) theEngine().input(InputEvent::pointers(kind, std::move(t)));
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::android::keepJavaVM(vm);
    gameThread();  // made before the library, so that it is there while the library goes
    if (!library()) {
        library() = std::make_unique<Library>();
        makeGame();
        // JNI_OnLoad runs on a thread of the VM's choosing: the rendering thread takes the game.
        theEngine().setGameThread({});
    }
    if (JNIEnv* env = engine::android::currentEnv()) {
        library()->host.bind(env, engine::android::kActivityClass);
        gameThread().bind(env);
    }
    return engine::android::kJniVersion;
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeSetAssetRoot(JNIEnv* env,
                                                                                    jobject,
                                                                                    jstring dir) {
    const auto held = enterGame(env, "nativeSetAssetRoot");
    if (!held.allowed()) return;
    const char* chars = dir ? env->GetStringUTFChars(dir, nullptr) : nullptr;
    if (!chars) {
        env->ExceptionClear();
        engine::log(theEngine(), "error: no content folder given: keeping \"%s\"",
                    theEngine().textures().assetRoot().c_str());
        return;
    }
    theEngine().textures().setAssetRoot(chars);
    env->ReleaseStringUTFChars(dir, chars);
}

// The content is read in place from these assets (the host's AssetManager),
// under the folder nativeSetAssetRoot names; without it, from that folder on
// disk (the JVM harness, which has no APK).
JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeSetAssetManager(
    JNIEnv* env, jobject, jobject assets) {
    const auto held = enterGame(env, "nativeSetAssetManager");
    if (!held.allowed()) return;
    auto next = std::make_unique<engine::android::ApkAssets>(env, assets);
    if (!next->usable()) {
        engine::log(theEngine(), "error: no asset manager given: the content is read as before");
        return;
    }
    engine::readContentFrom(next.get());
    library()->assets = std::move(next);  // the old one goes once nothing reads from it
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeSurfaceCreated(JNIEnv* env,
                                                                                      jobject) {
    // Whatever entry another thread is in ends first; then the game is this
    // thread's, the only entry that takes it from a thread that still runs.
    const auto held = gameThread().enter(env);
    adoptGameThread(env, "nativeSurfaceCreated");
    if (theEngine().director().hasEnded()) replaceEndedGame();
    library()->game->backends->surfaceCreated(theEngine());
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeInit(JNIEnv* env, jobject,
                                                                            jint width,
                                                                            jint height) {
    const auto held = enterGame(env, "nativeInit");
    if (!held.allowed()) return;
    if (!theEngine().application()) adoptGameThread(env, "nativeInit");
    theEngine().input(InputEvent::surface(int(width), int(height)));
    if (engine::isUsableSurface(int(width), int(height)))
        library()->game->backends->surfaceChanged(int(width), int(height));
}

JNIEXPORT jboolean JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeRender(JNIEnv* env,
                                                                                  jobject,
                                                                                  jdouble seconds) {
    const auto held = enterGame(env, "nativeRender");
    if (!held.allowed()) return JNI_TRUE;
    engine::Engine& engine = theEngine();
    // The host presents whatever the buffer holds after this call: every
    // frame it asks for is drawn in full. It asks only when one is due
    // (nativeFrameDue).
    engine.markFrameChanged();
    engine.input(InputEvent::frame(double(seconds)));
    return engine.director().hasEnded() ? JNI_FALSE : JNI_TRUE;
}

JNIEXPORT jdouble JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeFrameInterval(JNIEnv* env,
                                                                                        jobject) {
    // The host paces its frames by the game's animation interval.
    const auto held = enterGame(env, "nativeFrameInterval");
    const double interval = theEngine().director().animationInterval();
    return held.allowed() && interval > 0 ? interval : engine::kOrdinaryFrame;
}

// Seconds until the host should render the next frame: 0 now, infinity at
// the next input (touches, keys, resume and a new surface ask for one).
JNIEXPORT jdouble JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeFrameDue(JNIEnv* env,
                                                                                  jobject) {
    const auto held = enterGame(env, "nativeFrameDue");
    if (!held.allowed() || !theEngine().application()) return 0;
    return jdouble(theEngine().nextFrameDue());
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeTouchesBegin(
    JNIEnv* env, jobject, jintArray ids, jfloatArray xs, jfloatArray ys) {
    touches(env, "nativeTouchesBegin", "began", ids, xs, ys, InputEvent::Kind::TouchesBegan);
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeTouchesMove(
    JNIEnv* env, jobject, jintArray ids, jfloatArray xs, jfloatArray ys) {
    touches(env, "nativeTouchesMove", "moved", ids, xs, ys, InputEvent::Kind::TouchesMoved);
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeTouchesEnd(
    JNIEnv* env, jobject, jintArray ids, jfloatArray xs, jfloatArray ys) {
    touches(env, "nativeTouchesEnd", "ended", ids, xs, ys, InputEvent::Kind::TouchesEnded);
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeTouchesCancel(
    JNIEnv* env, jobject, jintArray ids, jfloatArray xs, jfloatArray ys) {
    touches(env, "nativeTouchesCancel", "cancelled", ids, xs, ys,
            InputEvent::Kind::TouchesCancelled);
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeKeyBack(JNIEnv* env,
                                                                               jobject) {
    const auto held = enterGame(env, "nativeKeyBack");
    if (!held.allowed()) return;
    theEngine().input(InputEvent::of(InputEvent::Kind::Back));
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeOnPause(JNIEnv* env,
                                                                               jobject) {
    const auto held = enterGame(env, "nativeOnPause");
    if (!held.allowed()) return;
    theEngine().input(InputEvent::of(InputEvent::Kind::Background));
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeOnResume(JNIEnv* env,
                                                                                jobject) {
    const auto held = enterGame(env, "nativeOnResume");
    if (!held.allowed()) return;
    // Android resumes at every start too: the contract passes on only a
    // resume that follows a pause.
    theEngine().input(InputEvent::of(InputEvent::Kind::Foreground));
}

// The host's audio focus decides how much sound plays (SoundFocus.h); the
// game itself goes on, paused only by nativeOnPause.
JNIEXPORT void JNICALL Java_org_hiddenten_game_HiddenTenRenderer_nativeSoundFocus(JNIEnv* env,
                                                                                  jobject,
                                                                                  jint focus) {
    const auto held = enterGame(env, "nativeSoundFocus");
    if (!held.allowed()) return;
    engine::android::SoundFocus level{};
    if (!engine::android::soundFocusFrom(int(focus), level)) {
        engine::log(theEngine(), "error: sound focus %d is none the host sends: dropped",
                    int(focus));
        return;
    }
    library()->game->backends->soundFocus(level);
}

}  // extern "C"
