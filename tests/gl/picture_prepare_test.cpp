// A coming scene's pictures are made ready off the game's thread
// (PicturePreparer.h): what is drawn, logged and counted is the same as when
// the renderer decodes every picture itself, whatever the preparer had done
// when the frame came, and every way a scene, an engine or a GL context can go
// mid-way is sound. No timing is asserted: each case holds however far the
// preparer's thread got; where a count needs the thread to have begun, the
// test waits for that (bounded), never for the director's clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "GlGameHarness.h"
#include "OffscreenGL.h"
#include "PixelStage.h"
#include "TraceFormat.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/PicturePreparer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "scenes/LevelSelectLayout.h"
#include "scenes/MainMenuLayout.h"
#include "support/Fixtures.h"
#include "support/GameHarness.h"
#include "support/LevelDriver.h"

using testing_support::designTap;
using testing_support::differingPixels;
using testing_support::Frame;
using testing_support::GlGameHarness;

namespace {

// How a level is entered: with or without the preparer, and whether the GL
// context is lost between the handover and the level's first drawn frame.
struct Entry {
    const char* name;
    bool prepared;
    bool contextLostMidFade;
};

struct Entered {
    Frame fadeMiddle, level, played;
    engine::PicturePreparer::Stats stats;
    std::vector<std::string> errors;
};

// The script's waits step the director's clock; the preparer's thread runs in
// wall time and may not have begun by the fade's middle on a busy machine. So
// the game waits here, bounded, until the thread has begun every picture the
// level asked for (a level's fit the budget), so that its first frame takes
// them made. That the pixels do not depend on it is what the test shows.
void awaitPreparerBegun(const engine::PicturePreparer& preparer) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (preparer.stats().queued > 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GT(preparer.stats().asked, 0u) << "the level was handed over";
    ASSERT_EQ(preparer.stats().queued, 0u) << "the preparer's thread never began them all";
}

// The main menu drawn, then into level 4 through the level select, as a
// player goes: the level's first frame is drawn just after the fade's middle.
Entered enterLevelThroughTheFade(const Entry& how) {
    GlGameHarness game;  // every case starts from an empty context: the game's engine has its own
    game.engine().picturePreparer().setAllowed(how.prepared);
    Entered out;
    game.run("wait 0.1");
    testing_support::captureFrame();  // a renderer draws this game from now on
    game.run(designTap(hiddenten::mainmenu::kPlay.position) + "\nwait 1.4\n" +
             designTap(hiddenten::levelselect::levelButtonPosition(4)) + "\nwait 0.4");
    if (how.prepared) awaitPreparerBegun(game.engine().picturePreparer());
    if (how.contextLostMidFade) engine::offscreenDropContext(game.engine());
    game.run("wait 0.45");
    out.fadeMiddle = testing_support::captureFrame();
    game.run("wait 0.6");
    out.level = testing_support::captureFrame();
    EXPECT_NE(testing_support::levelOn(game, 4), nullptr);
    game.run(designTap(hiddenten::levelRecord(4).objects[0]) + "\nwait 0.2");
    out.played = testing_support::captureFrame();
    out.stats = game.engine().picturePreparer().stats();
    out.errors = game.lines("log error");
    EXPECT_EQ(engine::textures().pictureCounters().decodedBytes, 0u)
        << "nothing is held after upload";
    return out;
}

}  // namespace

TEST(PicturePreparing, ALevelEnteredThroughTheFadeLooksTheSameAsWhenTheRendererDecodesItself) {
    const Entered reference = enterLevelThroughTheFade({"the renderer decodes", false, false});
    ASSERT_GT(reference.level.width, 0);
    EXPECT_EQ(reference.stats.asked, 0u) << "turned off, nothing is prepared";
    EXPECT_GT(differingPixels(reference.fadeMiddle, reference.level), 0u)
        << "the fade's middle is darker";
    for (const Entry& how :
         {Entry{"prepared", true, false}, Entry{"prepared, context lost mid-fade", true, true}}) {
        SCOPED_TRACE(how.name);
        const Entered got = enterLevelThroughTheFade(how);
        EXPECT_EQ(differingPixels(got.fadeMiddle, reference.fadeMiddle), 0u);
        EXPECT_EQ(differingPixels(got.level, reference.level), 0u);
        EXPECT_EQ(differingPixels(got.played, reference.played), 0u);
        EXPECT_GT(got.stats.asked, 0u);
        EXPECT_GT(got.stats.taken, 0u) << "the level's pictures came from the preparer";
        EXPECT_EQ(got.stats.waitingBytes, 0u) << "what the first frame did not take went";
        EXPECT_EQ(got.errors, reference.errors);
    }
}

namespace {

// A folder of two damaged pictures (see damagedPngBytes) and a sound one.
std::string damagedFolder() {
    std::ifstream in(testing_support::fixtureDir() + "/fb.png", std::ios::binary);
    const std::vector<char> good((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    const std::vector<char> bad = testing_support::damagedPngBytes();
    EXPECT_FALSE(bad.empty());
    const std::string dir = testing_support::scratchFile("prepare-damaged");
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/good.png", std::ios::binary).write(good.data(), long(good.size()));
    for (const char* name : {"/damaged-a.png", "/damaged-b.png"})
        std::ofstream(dir + name, std::ios::binary).write(bad.data(), long(bad.size()));
    return dir;
}

std::unique_ptr<engine::Scene> sceneOf(const std::vector<std::string>& files) {
    auto scene = engine::Scene::create();
    float x = 50;
    for (const std::string& f : files) {
        scene->addChild(engine::Sprite::create(f))->setPosition({x, 75});
        x += 50;
    }
    return scene;
}

}  // namespace

TEST(PicturePreparing, DamagedPicturesAreReportedOnceEachWhenFirstDrawnInDrawingOrderAsWithout) {
    const std::string dir = damagedFolder();
    std::vector<std::string> reference;
    for (const bool prepared : {false, true}) {
        SCOPED_TRACE(prepared ? "prepared" : "the renderer decodes");
        engine::Engine fresh;  // its own texture cache: nothing loaded, nothing told yet
        testing_support::PixelStage stage(250, 150);
        ASSERT_TRUE(engine::textures().setAssetRoot(dir));
        engine::Engine& game = engine::currentEngine();
        game.picturePreparer().setAllowed(prepared);
        std::vector<std::string> errors;
        game.setEventSink(engine::traceLinesTo([&](std::string_view l) {
            if (l.starts_with("log error")) errors.emplace_back(l);
        }));
        stage.capture();  // a renderer draws this engine
        game.director().replaceSceneWithFade(
            1.0f, sceneOf({"damaged-b.png", "good.png", "damaged-a.png"}));
        for (int i = 0; i < 20; ++i)
            game.director().frame(1.0 / 60);  // the fade's first half, not drawn
        EXPECT_TRUE(errors.empty()) << "nothing is told before the scene is drawn";
        for (int i = 0; i < 20; ++i) game.director().frame(1.0 / 60);
        stage.capture();
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_EQ(
            errors[0],
            "log error: image \"damaged-b.png\" cannot be decoded (the picture data is damaged)");
        EXPECT_EQ(
            errors[1],
            "log error: image \"damaged-a.png\" cannot be decoded (the picture data is damaged)");
        stage.capture();
        EXPECT_EQ(errors.size(), 2u) << "reported once";
        EXPECT_FALSE(engine::textures().addImage("damaged-a.png")->valid);
        EXPECT_TRUE(engine::textures().addImage("good.png")->valid);
        if (prepared) {
            EXPECT_EQ(errors, reference);
            EXPECT_GT(game.picturePreparer().stats().asked, 0u);
        }
        reference = errors;
        game.setEventSink(nullptr);
    }
}

TEST(PicturePreparing, AScenesPicturesGoWhenItIsReplacedBeforeItsFadeEnds) {
    const std::string dir = damagedFolder();
    testing_support::PixelStage stage(250, 150);
    ASSERT_TRUE(engine::textures().setAssetRoot(dir));
    engine::Engine& game = engine::currentEngine();
    stage.capture();
    const testing_support::Frame before = stage.capture();
    // One scene handed over, then at once another with a different picture: the first is never
    // shown.
    game.director().replaceSceneWithFade(1.0f, sceneOf({"damaged-a.png", "damaged-b.png"}));
    game.director().frame(1.0 / 60);
    game.director().replaceSceneWithFade(1.0f, sceneOf({"good.png"}));
    const engine::PicturePreparer::Stats replaced = game.picturePreparer().stats();
    EXPECT_EQ(replaced.asked, 3u);
    EXPECT_EQ(replaced.dropped, 2u) << "the first scene's two pictures went, made or not";
    for (int i = 0; i < 70; ++i) game.director().frame(1.0 / 60);
    const testing_support::Frame shown = stage.capture();
    EXPECT_NE(shown.rgba, before.rgba);
    const engine::PicturePreparer::Stats after = game.picturePreparer().stats();
    EXPECT_EQ(after.waitingBytes, 0u);
    EXPECT_TRUE(engine::textures().addImage("damaged-a.png")->valid)
        << "never drawn, so never told";
}

TEST(PicturePreparing, AnEngineGoesWithWorkInFlightAndABudgetOfOneByteStillDrawsEverything) {
    const std::string dir = damagedFolder();
    for (int round = 0; round < 3; ++round) {
        engine::Engine fresh;
        testing_support::PixelStage stage(250, 150);
        ASSERT_TRUE(engine::textures().setAssetRoot(dir));
        engine::Engine& game = engine::currentEngine();
        game.picturePreparer().setBudget(1);  // one picture waits at a time
        stage.capture();
        game.director().replaceScene(sceneOf({"good.png", "good.png", "damaged-a.png"}));
        if (round == 2) {
            game.director().frame(1.0 / 60);
            stage.capture();
            EXPECT_EQ(game.picturePreparer().stats().waitingBytes, 0u);
        }
        // The engine goes now, whatever its preparer is doing (rounds 0 and 1: at once after the
        // handover).
    }
}

TEST(PicturePreparing, WithoutARendererNothingIsDecoded) {
    testing_support::GameHarness game;
    const std::size_t decodes = engine::textures().pictureCounters().decodes;
    ASSERT_NE(testing_support::enterLevel(game, 3), nullptr);
    game.run("wait 1");
    EXPECT_EQ(engine::textures().pictureCounters().decodes, decodes);
    EXPECT_EQ(game.engine().picturePreparer().stats().asked, 0u);
}
