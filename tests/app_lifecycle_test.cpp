// Start-up, the second native initialisation, background and foreground.
#include <gtest/gtest.h>

#include "Faults.h"
#include "RecordingAudio.h"
#include "app/GameApplication.h"
#include "common/Sound.h"
#include "engine/Application.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "scenes/HelloWorld.h"
#include "support/Fixtures.h"
#include "support/GameHarness.h"

using testing_support::GameHarness;
using Music = engine::testhooks::RecordingAudio::Music;

// The second call passes a different size, 1920 x 1080, so a restart or resize would show up. The
// stored touch point serves as a marker: a rebuilt menu would have lost it.
TEST(AppLifecycle, ASecondNativeInitChangesNothing) {
    GameHarness game(800, 600);
    engine::Application* app = engine::currentEngine().application();
    engine::Scene* scene = engine::director().runningScene();
    game.run("tap 10 10");  // some state in the running menu
    auto* menu = game.layerAs<hiddenten::HelloWorld>();
    const engine::Vec2 touched = menu->touchPoint;
    // Empties the trace, so that the final check sees only what the second call causes.
    game.take();

    hiddenten::nativeInit(1920, 1080);
    game.run("wait 0.5");

    EXPECT_EQ(engine::currentEngine().application(), app);
    EXPECT_EQ(engine::director().runningScene(), scene);
    EXPECT_EQ(menu->touchPoint, touched);
    EXPECT_EQ(engine::director().winSize(), (engine::Size{800, 600}));
    EXPECT_TRUE(game.trace().empty());
}

TEST(AppLifecycle, WindowSizeIsTheSurfaceSize) {
    struct Case {
        int w, h;
        float sx, sy;
    };
    // The scales are the window size over 1024 x 768: 1280 / 1024 is 1.25 and 720 / 768 is 0.9375.
    // They differ per axis, and a window of one pixel must still give a menu.
    for (const Case& c : {Case{1024, 768, 1, 1}, Case{1280, 720, 1.25f, 0.9375f},
                          Case{1, 1, 1 / 1024.f, 1 / 768.f}}) {
        GameHarness game(c.w, c.h);
        auto* menu = game.layerAs<hiddenten::HelloWorld>();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->winSize, (engine::Size{float(c.w), float(c.h)}));
        EXPECT_FLOAT_EQ(menu->scaleX, c.sx);
        EXPECT_FLOAT_EQ(menu->scaleY, c.sy);
    }
}

// The tap is made while the game is paused, to show that the scheduler stands still but input does
// not.
TEST(AppLifecycle, BackgroundPausesDirectorAndMusicForegroundResumesBoth) {
    GameHarness game;
    game.take();
    game.run("background");
    EXPECT_TRUE(engine::director().isPaused());
    EXPECT_EQ(engine::testhooks::recordingAudio(game.engine()).music(), Music::Paused);
    // One second is well over the 0.3 s delay, so only the pause can hold the operation back.
    game.run("tap 67 62\nwait 1");  // facebook: sound and feedback at once, operation held
    EXPECT_FALSE(game.has("log facebook clicked"));
    // After resuming, the full 0.3 s has still to pass before the log line appears.
    game.run("foreground\nwait 0.3");
    EXPECT_FALSE(engine::director().isPaused());
    EXPECT_EQ(engine::testhooks::recordingAudio(game.engine()).music(), Music::Playing);
    EXPECT_EQ(engine::testhooks::recordingAudio(game.engine()).track(), "BGM.mp3");
    EXPECT_TRUE(game.has("log facebook clicked"));
    const auto audio = game.lines("audio");
    // The whole list is compared, so an extra or reordered audio call fails too.
    EXPECT_EQ(audio, (std::vector<std::string>{"audio pause-music", "audio effect Button Tap.wav",
                                               "audio resume-music"}));
}

TEST(AppLifecycle, MusicSwitchedOffStaysSilentAfterForeground) {
    GameHarness game;
    game.run("tap 253 509\nwait 0.3");  // the sound switch
    // Makes sure the tap hit the switch; otherwise the rest would prove nothing.
    ASSERT_EQ(hiddenten::MUSIC, 0);
    game.run("background\nforeground\nwait 0.1");
    // Stopped, not Paused: the foreground must find nothing to resume.
    EXPECT_EQ(engine::testhooks::recordingAudio(game.engine()).music(), Music::Stopped);
    EXPECT_EQ(hiddenten::MUSIC, 0);
}

// The inner scope ends the first game before the second starts, so the muted state could survive
// only in the process-wide MUSIC.
TEST(AppLifecycle, EveryStartBeginsWithSoundOn) {
    {
        GameHarness game;
        game.run("tap 253 509\nwait 0.3");
        ASSERT_EQ(hiddenten::MUSIC, 0);
    }
    GameHarness again;
    EXPECT_EQ(hiddenten::MUSIC, 1);
    EXPECT_TRUE(again.has("audio music BGM.mp3 loop"));
}

TEST(AppLifecycle, TheStartItselfTurnsTheSoundOnInANewEngine) {
    // As the browser's "Play again" and Android's next activity start: a new
    // engine in a process whose last game turned the sound off, with no
    // harness to set MUSIC back.
    hiddenten::MUSIC = 0;
    engine::testhooks::RecordingAudio audio;  // outlives the engine that uses it
    engine::Engine fresh;
    fresh.setEventSink([](const engine::EngineEvent&) {});
    fresh.textures().setAssetRoot(testing_support::fixtureDir());
    // Set before nativeInit, because the start itself begins the music that is checked below.
    fresh.setAudioBackend(&audio);
    hiddenten::nativeInit(800, 600);
    EXPECT_EQ(hiddenten::MUSIC, 1);
    EXPECT_EQ(audio.music(), Music::Playing);
    EXPECT_EQ(audio.track(), "BGM.mp3");
}

// Covers both ways to make the menu: scene() still returns a scene, but without children, while
// create() returns null. The empty trace shows that no sound or other event came from the failed
// attempt.
TEST(AppLifecycle, AFailedLayerSetUpLeavesAnEmptySceneAndDoesNothingElse) {
    GameHarness game;
    game.take();
    engine::testhooks::failNextLayerInits(game.engine(), 1);
    auto scene = hiddenten::HelloWorld::scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->children().empty());
    EXPECT_TRUE(game.trace().empty());
    // Armed again, since the first request covered one layer only and scene() has used it up.
    engine::testhooks::failNextLayerInits(game.engine(), 1);
    EXPECT_EQ(hiddenten::HelloWorld::create(), nullptr);
    EXPECT_TRUE(game.trace().empty());
}
