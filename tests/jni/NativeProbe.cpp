// Test-only natives of org.hiddenten.game.NativeProbe: what the desktop JVM
// tests look at inside the library (the trace, the application, the running
// scene) and a way to hand the host channel any bytes. Each holds the game
// as an entry does, so that it never overlaps one on another thread. Linked only into the
// test build of the library, next to the very entries the host calls.
#include <jni.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "EglOffscreen.h"
#include "GameThread.h"
#include "JavaVmKeeper.h"
#include "OpenSLStandIn.h"
#include "TraceFormat.h"
#include "Utf16.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "engine/Dump.h"
#include "engine/Engine.h"
#include "engine/HostChannel.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "levels/Level.h"
#include "scenes/LevelSelectLayout.h"
#include "support/Fixtures.h"
#include "support/ScratchFolder.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);

namespace {

// The lines go at the process's exit, holding the game as the probe's calls do.
struct KeptLines {
    std::vector<std::string> lines;
    ~KeptLines() {
        const auto held = engine::android::gameThread().hold();
        lines.clear();
        lines.shrink_to_fit();
    }
};

std::vector<std::string>& traceLines() {
    static KeptLines kept;
    return kept.lines;
}

jobjectArray toJava(JNIEnv* env, const std::vector<std::string>& lines) {
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray out = env->NewObjectArray(jsize(lines.size()), stringClass, nullptr);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Trace lines carry whatever bytes a command had: decoded, not trusted.
        const std::u16string text = engine::android::utf16FromUtf8(lines[i]);
        jstring s = env->NewString(reinterpret_cast<const jchar*>(text.data()), jsize(text.size()));
        env->SetObjectArrayElement(out, jsize(i), s);
        env->DeleteLocalRef(s);
    }
    return out;
}

engine::Layer* runningLayer() {
    engine::Scene* scene = engine::director().runningScene();
    if (!scene || scene->children().empty()) return nullptr;
    return dynamic_cast<engine::Layer*>(scene->children().front().get());
}

// A WAV of `frames` silent 16-bit mono frames at 44.1 kHz.
std::vector<char> silentWav(std::uint32_t frames) {
    std::vector<char> b;
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(char((v >> (8 * i)) & 0xFF));
    };
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put(36 + frames * 2, 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(44100, 4);
    put(44100 * 2, 4);
    put(2, 2);
    put(16, 2);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put(frames * 2, 4);
    b.resize(b.size() + frames * 2, 0);
    return b;
}

// The fixture content with the game's sounds beside it (WAVs that decode;
// MP3s that only the OpenSL ES stand-in reads, which decodes nothing), in a
// folder of this process's own, gone at its exit.
struct SoundingFixtures {
    // Beside the fixture folder, named after it.
    testing_support::ScratchFolder folder{
        std::filesystem::path(testing_support::fixtureDir()).parent_path(),
        std::filesystem::path(testing_support::fixtureDir()).filename().string() + "-sounding"};
    std::string dir = folder.path().string();
    SoundingFixtures() {
        namespace fs = std::filesystem;
        const fs::path pictures = testing_support::fixtureDir();
        for (const auto& entry : fs::directory_iterator(pictures))
            fs::create_symlink(entry.path(), fs::path(dir) / entry.path().filename());
        for (const char* wav : {"Button Tap.wav", "Correct_tap.wav", "Wrong_tap.wav"}) {
            const std::vector<char> bytes = silentWav(4410);
            std::ofstream(fs::path(dir) / wav, std::ios::binary)
                .write(bytes.data(), std::streamsize(bytes.size()));
        }
        for (const char* mp3 : {"BGM.mp3", "BGM_Level.mp3", "Level_Finish.mp3"})
            std::ofstream(fs::path(dir) / mp3)
                << "not decoded here: the stand-in only reads its range\n";
    }
};

SoundingFixtures& soundingFixtures() {
    static SoundingFixtures made;
    return made;
}

// The GL context a case asked for, current on the thread that asked.
std::unique_ptr<engine::EglOffscreen>& glContext() {
    static std::unique_ptr<engine::EglOffscreen> kept;
    return kept;
}

void collectLabels(engine::Node& node, std::vector<engine::Label*>& out) {
    if (auto* label = dynamic_cast<engine::Label*>(&node)) out.push_back(label);
    for (const auto& child : node.children()) collectLabels(*child, out);
}

std::vector<std::uint8_t> redrawn() {
    engine::Director& d = engine::director();
    d.renderer()->drawFrame(d.shownScene(), d.blackout());
    return glContext()->readPixels();
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_org_hiddenten_game_NativeProbe_keptVmIsThisVm(JNIEnv* env, jclass) {
    const auto held = engine::android::gameThread().hold();  // no entry runs meanwhile
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    return vm && vm == engine::android::javaVM() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_org_hiddenten_game_NativeProbe_callOnLoadAgain(JNIEnv* env, jclass) {
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    return JNI_OnLoad(vm, nullptr);
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_NativeProbe_startTrace(JNIEnv*, jclass) {
    const auto held = engine::android::gameThread().hold();  // no entry runs meanwhile
    engine::currentEngine().setEventSink(
        engine::traceLinesTo([](std::string_view line) { traceLines().emplace_back(line); }));
}

JNIEXPORT jobjectArray JNICALL Java_org_hiddenten_game_NativeProbe_takeTrace(JNIEnv* env, jclass) {
    const auto held = engine::android::gameThread().hold();  // no entry runs meanwhile
    std::vector<std::string> lines;
    lines.swap(traceLines());
    return toJava(env, lines);
}

JNIEXPORT jlong JNICALL Java_org_hiddenten_game_NativeProbe_applicationId(JNIEnv*, jclass) {
    const auto held = engine::android::gameThread().hold();  // no entry runs meanwhile
    return jlong(reinterpret_cast<std::intptr_t>(engine::currentEngine().application()));
}

JNIEXPORT jlong JNICALL Java_org_hiddenten_game_NativeProbe_runningSceneId(JNIEnv*, jclass) {
    const auto held = engine::android::gameThread().hold();  // no entry runs meanwhile
    return jlong(reinterpret_cast<std::intptr_t>(engine::director().runningScene()));
}

JNIEXPORT jstring JNICALL Java_org_hiddenten_game_NativeProbe_runningLayer(JNIEnv* env, jclass) {
    const auto held = engine::android::gameThread().hold();  // no entry runs meanwhile
    engine::Layer* layer = runningLayer();
    return env->NewStringUTF(layer ? layer->className().c_str() : "");
}

JNIEXPORT jobjectArray JNICALL Java_org_hiddenten_game_NativeProbe_dump(JNIEnv* env, jclass) {
    const auto held = engine::android::gameThread().hold();  // no entry runs meanwhile
    engine::Scene* scene = engine::director().runningScene();
    return toJava(env, scene ? engine::dumpTree(*scene) : std::vector<std::string>{});
}

JNIEXPORT jfloatArray JNICALL Java_org_hiddenten_game_NativeProbe_winSize(JNIEnv* env, jclass) {
    const auto held = engine::android::gameThread().hold();  // no entry runs meanwhile
    const engine::Size size = engine::director().winSize();
    const jfloat both[] = {size.width, size.height};
    jfloatArray out = env->NewFloatArray(2);
    env->SetFloatArrayRegion(out, 0, 2, both);
    return out;
}

JNIEXPORT jboolean JNICALL Java_org_hiddenten_game_NativeProbe_directorEnded(JNIEnv*, jclass) {
    const auto held = engine::android::gameThread().hold();  // no entry runs meanwhile
    return engine::director().hasEnded() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_org_hiddenten_game_NativeProbe_directorPaused(JNIEnv*, jclass) {
    const auto held = engine::android::gameThread().hold();  // no entry runs meanwhile
    return engine::director().isPaused() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_org_hiddenten_game_NativeProbe_makeGlContext(JNIEnv* env, jclass) {
    // The old context goes first, with every GL object in it, as a lost one does.
    glContext().reset();
    std::string error;
    glContext() = engine::EglOffscreen::create(error);
    return env->NewStringUTF(error.c_str());
}

JNIEXPORT jstring JNICALL Java_org_hiddenten_game_NativeProbe_bindGlTarget(JNIEnv* env, jclass,
                                                                           jint width,
                                                                           jint height) {
    const bool bound = glContext() && glContext()->bind(int(width), int(height));
    return env->NewStringUTF(bound ? "" : "no offscreen target");
}

JNIEXPORT jobjectArray JNICALL Java_org_hiddenten_game_NativeProbe_labelInk(JNIEnv* env, jclass) {
    std::vector<std::string> out;
    engine::Scene* scene = engine::director().shownScene();
    if (!glContext() || !engine::director().renderer() || !scene)
        return toJava(env, {"no GL frame to look at"});
    std::vector<engine::Label*> labels;
    collectLabels(*scene, labels);
    const std::vector<std::uint8_t> shown = redrawn();
    for (engine::Label* label : labels) {
        const bool visible = label->isVisible();
        label->setVisible(false);
        const std::vector<std::uint8_t> without = redrawn();
        label->setVisible(visible);
        std::size_t changed = 0;
        for (std::size_t i = 0; i + 3 < shown.size() && i + 3 < without.size(); i += 4)
            if (!std::equal(&shown[i], &shown[i] + 4, &without[i])) ++changed;
        out.push_back(label->string() + "\t" + std::to_string(changed));
    }
    redrawn();
    return toJava(env, out);
}

JNIEXPORT jfloatArray JNICALL Java_org_hiddenten_game_NativeProbe_levelButton(JNIEnv* env, jclass,
                                                                              jint level) {
    const hiddenten::DesignPoint p = hiddenten::levelselect::levelButtonPosition(int(level));
    const jfloat both[] = {p.x, p.y};
    jfloatArray out = env->NewFloatArray(2);
    env->SetFloatArrayRegion(out, 0, 2, both);
    return out;
}

JNIEXPORT jintArray JNICALL Java_org_hiddenten_game_NativeProbe_openSL(JNIEnv* env, jclass) {
    const auto held = engine::android::gameThread().hold();  // no entry runs meanwhile
    const engine::android::standin::OpenSLCounts c = engine::android::standin::openSLCounts();
    // In the order of NativeProbe.java's OpenSL fields.
    const jint all[] = {c.enginesLive,     c.playersMade,       c.playersLive,   c.streamsLive,
                        c.streamsPlaying,  c.queuesLive,        c.queuesPlaying, c.buffersQueued,
                        c.buffersEnqueued, c.lowestStreamVolume};
    const jsize n = jsize(sizeof all / sizeof all[0]);
    jintArray out = env->NewIntArray(n);
    env->SetIntArrayRegion(out, 0, n, all);
    return out;
}

JNIEXPORT jfloatArray JNICALL Java_org_hiddenten_game_NativeProbe_hiddenObjects(JNIEnv* env,
                                                                                jclass) {
    const auto held = engine::android::gameThread().hold();  // no entry runs meanwhile
    std::vector<jfloat> points;
    if (auto* level = dynamic_cast<hiddenten::Level*>(runningLayer())) {
        for (const engine::Sprite* object : level->hiddenObjects) {
            points.push_back(object ? object->position().x : -1);
            points.push_back(object ? object->position().y : -1);
        }
    }
    jfloatArray out = env->NewFloatArray(jsize(points.size()));
    env->SetFloatArrayRegion(out, 0, jsize(points.size()), points.data());
    return out;
}

JNIEXPORT jstring JNICALL Java_org_hiddenten_game_NativeProbe_contentDir(JNIEnv* env, jclass) {
    return env->NewStringUTF(soundingFixtures().dir.c_str());
}

JNIEXPORT jstring JNICALL Java_org_hiddenten_game_NativeProbe_fixtureDir(JNIEnv* env, jclass) {
    const auto held = engine::android::gameThread().hold();  // no entry runs meanwhile
    return env->NewStringUTF(testing_support::fixtureDir().c_str());
}

JNIEXPORT void JNICALL Java_org_hiddenten_game_NativeProbe_sendHostCommand(JNIEnv* env, jclass,
                                                                           jbyteArray bytes) {
    const auto held = engine::android::gameThread().hold();  // no entry runs meanwhile
    std::string command(std::size_t(env->GetArrayLength(bytes)), '\0');
    env->GetByteArrayRegion(bytes, 0, jsize(command.size()),
                            reinterpret_cast<jbyte*>(command.data()));
    engine::openURL(command);
}

}  // extern "C"
