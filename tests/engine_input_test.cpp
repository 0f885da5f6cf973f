// The engine's one input contract (engine/Input.h), as every back end meets
// it: the frame clamp, the surface sizes, background and foreground in turn,
// nothing before the start or after the end. And the typed events the core
// emits, as the script mode writes them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TraceFormat.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "support/Fixtures.h"
#include "support/GameHarness.h"

namespace {

using Kind = engine::InputEvent::Kind;

// What reached the game: the application's lifecycle calls and the layer's input.
struct Reached {
    std::vector<std::string> calls;
};

class ProbeLayer : public engine::Layer {
public:
    explicit ProbeLayer(Reached& r) : reached_(r) {
        setTouchEnabled(true);
        setKeypadEnabled(true);
    }
    void touchesBegan(const std::vector<engine::Touch>& t) override { note("began", t); }
    void touchesMoved(const std::vector<engine::Touch>& t) override { note("moved", t); }
    void touchesEnded(const std::vector<engine::Touch>& t) override { note("ended", t); }
    void backKeyPressed() override { reached_.calls.push_back("back"); }

private:
    void note(const char* what, const std::vector<engine::Touch>& t) {
        reached_.calls.push_back(std::string(what) + " " + std::to_string(t.size()));
    }
    Reached& reached_;
};

class ProbeApplication : public engine::Application {
public:
    explicit ProbeApplication(Reached& r) : reached_(r) {}
    bool launchFinished() override {
        auto scene = engine::Scene::create();
        scene->addChild(std::make_unique<ProbeLayer>(reached_));
        engine::director().runWithScene(std::move(scene));
        reached_.calls.push_back("launched");
        return true;
    }
    void enteredBackground() override { reached_.calls.push_back("background"); }
    void willEnterForeground() override { reached_.calls.push_back("foreground"); }

private:
    Reached& reached_;
};

// A fresh engine whose game is the probe, started by the first usable surface.
struct Probe {
    Reached reached;
    engine::Engine engine;
    std::vector<std::string> log;
    Probe() {
        engine.setEventSink(engine::logLinesTo([this](std::string_view l) { log.emplace_back(l); }));
        engine.setGameStart([this](int w, int h) {
            engine.setFrameSize({float(w), float(h)});
            engine.startApplication(std::make_unique<ProbeApplication>(reached));
        });
    }
    void send(const engine::InputEvent& e) { engine.input(e); }
    void start() { send(engine::InputEvent::surface(1024, 768)); }
    void touch(Kind kind) { send(engine::InputEvent::touchesOf(kind, {{0, {10, 10}}})); }
};

}  // namespace

TEST(InputContract, FramesAreClampedAndBadOnesCountAsNoTime) {
    struct Case {
        const char* what;
        double dt;
        double advanced;
        const char* errorLine;  // null: none
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"an ordinary frame", 1.0 / 60, 1.0 / 60, nullptr},
        {"exactly the longest frame", engine::kLongestFrame, engine::kLongestFrame, nullptr},
        {"a stall is cut to the longest frame", 3.0, engine::kLongestFrame, nullptr},
        {"no time", 0, 0, nullptr},
        {"negative", -1, 0, "error: a frame of -1 s: taken as no time"},
        {"not a number", nan, 0, "error: a frame of nan s: taken as no time"},
        {"infinite", inf, 0, "error: a frame of inf s: taken as no time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probe p;
        p.start();
        p.send(engine::InputEvent::frame(c.dt));
        EXPECT_DOUBLE_EQ(p.engine.director().time(), c.advanced);
        EXPECT_EQ(p.log, c.errorLine ? std::vector<std::string>{c.errorLine} : std::vector<std::string>{});
    }
}

TEST(InputContract, OnlyAUsableSurfaceStartsTheGameAndOnlyTheFirstCounts) {
    struct Case {
        int w, h;
        bool usable;
    };
    const Case cases[] = {{1, 1, true},       {16384, 16384, true}, {0, 768, false},   {1024, 0, false},
                          {-5, 768, false},   {16385, 768, false},  {1024, 16385, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Probe p;
        p.send(engine::InputEvent::surface(c.w, c.h));
        EXPECT_EQ(p.engine.application() != nullptr, c.usable);
        if (c.usable) {
            EXPECT_TRUE(p.log.empty());
            EXPECT_EQ(p.engine.frameSize(), (engine::Size{float(c.w), float(c.h)}));
        } else {
            EXPECT_EQ(p.log, std::vector<std::string>{"error: a surface of " + std::to_string(c.w) + "x" +
                                                      std::to_string(c.h) +
                                                      " cannot show the game: waiting for another"});
        }
    }
    Probe p;
    p.start();
    p.send(engine::InputEvent::surface(640, 480));  // a new GL context, a rotation
    EXPECT_EQ(p.reached.calls, std::vector<std::string>{"launched"});
    EXPECT_EQ(p.engine.frameSize(), (engine::Size{1024, 768}));
}

TEST(InputContract, BackgroundAndForegroundArePassedOnInTurnOnly) {
    struct Case {
        const char* what;
        std::vector<Kind> sent;
        std::vector<std::string> reached;
    };
    const Case cases[] = {
        {"one trip", {Kind::Background, Kind::Foreground}, {"background", "foreground"}},
        {"a repeated background", {Kind::Background, Kind::Background, Kind::Foreground},
         {"background", "foreground"}},
        {"a foreground without a background (a host's start)", {Kind::Foreground}, {}},
        {"a repeated foreground", {Kind::Background, Kind::Foreground, Kind::Foreground},
         {"background", "foreground"}},
        {"two trips", {Kind::Background, Kind::Foreground, Kind::Background, Kind::Foreground},
         {"background", "foreground", "background", "foreground"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probe p;
        p.start();
        p.reached.calls.clear();
        for (Kind k : c.sent) p.send(engine::InputEvent::of(k));
        EXPECT_EQ(p.reached.calls, c.reached);
    }
}

TEST(InputContract, NothingReachesAGameNotStartedOrEnded) {
    auto sendAll = [](Probe& p) {
        p.touch(Kind::TouchesBegan);
        p.touch(Kind::TouchesMoved);
        p.touch(Kind::TouchesEnded);
        p.touch(Kind::TouchesCancelled);
        p.send(engine::InputEvent::of(Kind::Back));
        p.send(engine::InputEvent::of(Kind::Background));
        p.send(engine::InputEvent::of(Kind::Foreground));
        p.send(engine::InputEvent::frame(0.1));
    };
    Probe before;
    sendAll(before);
    EXPECT_TRUE(before.reached.calls.empty());
    EXPECT_EQ(before.engine.director().time(), 0);

    Probe ended;
    ended.start();
    ended.send(engine::InputEvent::frame(0));  // the scene takes over
    ended.engine.director().end();
    ended.reached.calls.clear();
    sendAll(ended);
    EXPECT_TRUE(ended.reached.calls.empty());
    EXPECT_EQ(ended.engine.director().time(), 0);
}

TEST(InputContract, TouchesAndBackReachTheRunningSceneButNoneDuringATransition) {
    Probe p;
    p.start();
    p.send(engine::InputEvent::frame(0));
    p.reached.calls.clear();
    p.touch(Kind::TouchesBegan);
    p.send(engine::InputEvent::touchesOf(Kind::TouchesBegan, {}));  // an empty event is nothing
    p.touch(Kind::TouchesEnded);
    p.send(engine::InputEvent::of(Kind::Back));
    EXPECT_EQ(p.reached.calls, (std::vector<std::string>{"began 1", "ended 1", "back"}));

    auto next = engine::Scene::create();
    next->addChild(std::make_unique<ProbeLayer>(p.reached));
    p.engine.director().replaceSceneWithFade(1.0f, std::move(next));
    p.send(engine::InputEvent::frame(1.0 / 60));
    p.reached.calls.clear();
    p.touch(Kind::TouchesBegan);
    EXPECT_TRUE(p.reached.calls.empty()) << "no touches while the fade runs";
}

TEST(InputContract, TheScriptModeDropsARepeatedBackgroundAndALoneForeground) {
    testing_support::GameHarness game;
    game.take();
    game.run("foreground\nbackground\nbackground\nforeground\nforeground");
    EXPECT_EQ(game.lines("audio"), (std::vector<std::string>{"audio pause-music", "audio resume-music"}));
    EXPECT_FALSE(game.engine().director().isPaused());
}

TEST(InputContract, DesignTapConvertsThroughTheGridTheGameRegistered) {
    testing_support::GameHarness game(2048, 1536);
    EXPECT_EQ(game.engine().designSize(), (engine::Size{1024, 768}));
    game.take();
    game.run("design-tap 67 706");  // the facebook button's design centre
    EXPECT_TRUE(game.has("log x==>134.000000,y==>1412.000000")) << ::testing::PrintToString(game.trace());
}

TEST(EngineEvents, EachEventIsOneTraceLine) {
    using E = engine::EngineEvent;
    auto event = [](E::Kind kind, std::string text = {}) {
        E e;
        e.kind = kind;
        e.text = std::move(text);
        return e;
    };
    auto audio = [&](engine::AudioCall call, std::string file = {}, bool loop = false) {
        E e = event(E::Kind::Audio, std::move(file));
        e.audio = call;
        e.loop = loop;
        return e;
    };
    auto fade = [&](float seconds) {
        E e = event(E::Kind::Transition);
        e.fade = true;
        e.seconds = seconds;
        return e;
    };
    const std::pair<E, const char*> cases[] = {
        {event(E::Kind::SceneCreated, "LevelScene7"), "scene LevelScene7"},
        {event(E::Kind::Transition), "transition none"},
        {fade(0.5f), "transition fade 0.5"},
        {fade(0), "transition fade 0"},
        {audio(engine::AudioCall::Effect, "Button Tap.wav"), "audio effect Button Tap.wav"},
        {audio(engine::AudioCall::Effect, "a.wav", true), "audio effect a.wav loop"},
        {audio(engine::AudioCall::Music, "BGM.mp3", true), "audio music BGM.mp3 loop"},
        {audio(engine::AudioCall::Music, "BGM.mp3", false), "audio music BGM.mp3 once"},
        {audio(engine::AudioCall::StopMusic), "audio stop-music"},
        {audio(engine::AudioCall::PauseMusic), "audio pause-music"},
        {audio(engine::AudioCall::ResumeMusic), "audio resume-music"},
        {audio(engine::AudioCall::StopEffects), "audio stop-effects"},
        {audio(engine::AudioCall::ResumeEffects), "audio resume-effects"},
        {event(E::Kind::HostCommand, "more"), "host more"},
        {event(E::Kind::Log, "right count is 1"), "log right count is 1"},
        {event(E::Kind::NodeLine, "node 0 Sprite a.png 1 2 1 1 255"), "node 0 Sprite a.png 1 2 1 1 255"},
        {event(E::Kind::Exit), "exit"},
    };
    for (const auto& [e, line] : cases) EXPECT_EQ(engine::traceLine(e), line);
}

TEST(TextureCache, TheContentFolderStaysOnceAPictureIsLoaded) {
    engine::Engine engine;
    std::vector<std::string> log;
    engine.setEventSink(engine::logLinesTo([&](std::string_view l) { log.emplace_back(l); }));
    EXPECT_TRUE(engine.textures().setAssetRoot("elsewhere"));
    EXPECT_TRUE(engine.textures().setAssetRoot(testing_support::fixtureDir()));
    auto sprite = engine::Sprite::create("play_bg.png");
    engine::Texture* texture = sprite->texture();
    ASSERT_TRUE(texture->valid);
    EXPECT_TRUE(log.empty());

    EXPECT_FALSE(engine.textures().setAssetRoot("elsewhere"));
    EXPECT_EQ(log, std::vector<std::string>{"error: the content folder cannot change to \"elsewhere\" once "
                                            "pictures are loaded: keeping \"" +
                                            testing_support::fixtureDir() + "\""});
    EXPECT_EQ(engine.textures().assetRoot(), testing_support::fixtureDir());
    EXPECT_EQ(engine.textures().addImage("play_bg.png"), texture) << "the texture is the same, and alive";
    EXPECT_TRUE(texture->valid);
    EXPECT_TRUE(engine.textures().setAssetRoot(testing_support::fixtureDir())) << "the same folder is no change";
}

// The engine's entry points belong to the game's thread; a platform hands the
// game to another thread with one explicit call. Debug builds only: release
// builds compile the check out.
TEST(EngineThreadDeathTest,
     AnEntryOffTheGamesThreadStopsADebugBuildUntilThePlatformHandsTheGameOver) {
#ifdef NDEBUG
    GTEST_SKIP() << "the thread check is compiled out of release builds";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto back = engine::InputEvent::of(Kind::Back);
    EXPECT_DEATH(
        {
            engine::Engine engine;
            std::thread([&] { engine.input(back); }).join();
        },
        "Engine::input called off the game's thread");
    engine::Engine engine;
    std::thread([&] {
        engine.setGameThread();
        engine.input(back);
    }).join();
    EXPECT_DEATH(engine.input(back), "off the game's thread")
        << "the old thread has handed the game over";
    engine.setGameThread({});  // no thread yet: the next entry's takes the game
    std::thread([&] { engine.input(back); }).join();
    EXPECT_DEATH(engine.input(back), "off the game's thread");
#endif
}
