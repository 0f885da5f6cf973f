// Pictures are held once: decoded for the upload and let go after it; a lost
// GL context (a phone's new surface, a browser's lost context) or a page
// emptied when a scene leaves places them again, decoding the files anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "FreeTypeText.h"
#include "GlGameHarness.h"
#include "OffscreenGL.h"
#include "PixelStage.h"
#include "TraceFormat.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "levels/LevelLayout.h"
#include "support/Fixtures.h"
#include "support/LevelDriver.h"

using testing_support::differingPixels;
using testing_support::Frame;
using testing_support::GlGameHarness;

TEST(PictureMemory, ALevelDrawnAgainAfterTheContextIsLostLooksTheSameAndPlaysOn) {
    // Both frames from a context that starts empty: the offscreen renderer is
    // shared by the tests of this process, and what earlier tests left on its
    // text page would move where a mid-frame refill falls.
    engine::offscreenDropContext(engine::currentEngine());
    GlGameHarness game;
    auto* level = testing_support::enterLevel(game, 2);
    ASSERT_NE(level, nullptr);
    // A find (its "+10" and burst), the hint's glow, the clock's label.
    const auto& objects = hiddenten::levelRecord(2).objects;
    game.run(testing_support::designTap(objects[0]) + "\n" + testing_support::designTap(513, 43) +
             "\nwait 0.1");
    const Frame before = testing_support::captureFrame();
    ASSERT_GT(before.width, 0);
    EXPECT_EQ(engine::textures().pictureCounters().decodedBytes, 0u)
        << "pixels are let go once on the page";
    const std::size_t decodes = engine::textures().pictureCounters().decodes;
    auto* text = dynamic_cast<engine::FreeTypeText*>(game.engine().textService());
    ASSERT_NE(text, nullptr);
    const std::size_t rasterised = text->rasterisations();

    engine::offscreenDropContext(engine::currentEngine());
    const Frame after = testing_support::captureFrame();
    EXPECT_EQ(differingPixels(before, after), 0u);
    EXPECT_GT(engine::textures().pictureCounters().decodes, decodes)
        << "the pictures came from the files again";
    EXPECT_GT(text->rasterisations(), rasterised) << "and the texts from FreeType";
    EXPECT_EQ(engine::textures().pictureCounters().decodedBytes, 0u);

    // The level goes on in the new context: a second find is drawn.
    game.run(testing_support::designTap(objects[1]) + "\nwait 1");
    EXPECT_EQ(level->rightCount, 2);
    const Frame later = testing_support::captureFrame();
    EXPECT_GT(differingPixels(after, later), 0u);
    EXPECT_TRUE(game.lines("log error").empty())
        << ::testing::PrintToString(game.lines("log error"));
}

TEST(PictureMemory, LeavingAScenePutsItsPicturesOffThePages) {
    GlGameHarness game;
    game.run("wait 0.1");
    testing_support::captureFrame();
    const engine::RenderStats menu = engine::offscreenLastFrame(engine::currentEngine());
    ASSERT_TRUE(testing_support::enterLevel(game, 5));
    testing_support::captureFrame();
    const std::size_t uploadsInLevel = engine::offscreenLastFrame(engine::currentEngine()).uploads;
    game.run("back\nwait 1.5");  // straight back to the main menu
    ASSERT_TRUE(game.has("scene HelloWorld"));
    const Frame again = testing_support::captureFrame();
    const engine::RenderStats back = engine::offscreenLastFrame(engine::currentEngine());
    EXPECT_EQ(back.imagePageBytes, menu.imagePageBytes) << "the level's pictures left with it";
    EXPECT_GT(back.uploads, uploadsInLevel) << "the menu's pictures were placed again";
    EXPECT_EQ(engine::textures().pictureCounters().decodedBytes, 0u);
}

// Every level draws its frame and buttons alike: the next level, entered from
// a board as a player does, finds them on the GPU and decodes only its own.
TEST(PictureMemory, TheNextLevelDecodesOnlyThePicturesItDoesNotShareWithTheLast) {
    engine::offscreenDropContext(engine::currentEngine());
    GlGameHarness game;
    ASSERT_TRUE(testing_support::enterLevel(game, 1));
    testing_support::captureFrame();
    game.run(testing_support::findAllScript(1) + "wait 0.5");  // the completion board
    const Frame board = testing_support::captureFrame();
    ASSERT_GT(board.width, 0);
    const std::size_t decodesBefore = engine::textures().pictureCounters().decodes;

    game.run(testing_support::designTap(hiddenten::levellayout::kNextItem.position) + "\nwait 1.1");
    auto* level = testing_support::levelOn(game, 2);
    ASSERT_NE(level, nullptr);
    testing_support::captureFrame();
    std::set<const engine::Texture*> own, shared;
    for (const auto& child : level->children())
        if (auto* sprite = dynamic_cast<const engine::Sprite*>(child.get());
            sprite && sprite->isVisible() && sprite->texture() &&
            sprite->texture()->source == engine::PixelSource::File)
            (sprite->texture()->heldAcrossScenes ? shared : own).insert(sprite->texture());
    const std::set<const engine::Texture*> expectedShared{
        level->playPanel->texture(), level->hintButton->texture(), level->homeButton->texture(),
        level->pauseButton->texture()};
    EXPECT_EQ(shared, expectedShared) << "the frame and three buttons";
    EXPECT_EQ(engine::textures().pictureCounters().decodes - decodesBefore, own.size())
        << "the level's painting, thumbnails, objects and sound button, and nothing else";
    EXPECT_TRUE(game.lines("log error").empty())
        << ::testing::PrintToString(game.lines("log error"));
}

TEST(PictureMemory, DamagedPixelDataIsReportedOnceWhenFirstDrawnNotWhenLoaded) {
    const std::vector<char> bytes = testing_support::damagedPngBytes();
    ASSERT_FALSE(bytes.empty());
    const std::string dir = testing_support::scratchFile("damaged");
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/damaged.png", std::ios::binary).write(bytes.data(), long(bytes.size()));

    testing_support::PixelStage stage;
    ASSERT_TRUE(engine::textures().setAssetRoot(dir));  // the test's own engine: nothing loaded yet
    std::vector<std::string> errors;
    engine::currentEngine().setEventSink(engine::traceLinesTo([&](std::string_view l) {
        if (l.starts_with("log error")) errors.emplace_back(l);
    }));
    auto* sprite = stage.layer().addChild(engine::Sprite::create("damaged.png"));
    sprite->setPosition({100, 75});
    EXPECT_EQ(sprite->contentSize(), (engine::Size{80, 80})) << "the size is the header's";
    EXPECT_TRUE(errors.empty()) << "nothing is decoded before the first draw";
    stage.capture();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "log error: image \"damaged.png\" cannot be decoded (the picture data is damaged)");
    stage.capture();
    EXPECT_EQ(errors.size(), 1u) << "reported once";
    engine::currentEngine().setEventSink(nullptr);
}

// Each engine draws through its own offscreen renderer and counts its own
// pictures, whichever engine is current: a nested game (a test's fresh game
// inside another) neither draws into nor counts for the engine around it.
TEST(PictureMemory, AnEngineDrawsAndCountsItsOwnPicturesWhileAnotherIsCurrent) {
    const auto capture = [](engine::Engine& engine) {
        Frame f;
        EXPECT_TRUE(engine::offscreenCapture(engine, f.rgba, f.width, f.height))
            << "no offscreen GL";
        return f;
    };
    engine::Engine& outer = engine::currentEngine();
    outer.textures().setAssetRoot(testing_support::fixtureDir());
    testing_support::PixelStage stage;
    stage.layer().addChild(engine::Sprite::create("fb.png"))->setPosition({100, 75});
    const Frame outerAlone = capture(outer);
    const engine::PictureCounters outerDrawn = outer.textures().pictureCounters();
    EXPECT_EQ(outerDrawn.decodes, 1u);
    {
        engine::Engine nested;
        nested.setFrameSize({200, 150});
        nested.textures().setAssetRoot(testing_support::fixtureDir());
        auto scene = engine::Scene::create();
        scene->addChild(engine::Sprite::create("play_button.png"))->setPosition({100, 75});
        nested.director().runWithScene(std::move(scene));
        const Frame nestedFrame = capture(nested);
        EXPECT_EQ(differingPixels(capture(outer), outerAlone), 0u)
            << "the outer engine's frame is its own";
        EXPECT_GT(differingPixels(nestedFrame, outerAlone), 0u);
        EXPECT_EQ(nested.textures().pictureCounters().decodes, 1u);
        EXPECT_EQ(outer.textures().pictureCounters().decodes, outerDrawn.decodes)
            << "the outer picture is on the outer engine's page already";
        EXPECT_EQ(engine::offscreenLastFrame(nested).quads, 1u);
        EXPECT_EQ(nested.textures().pictureCounters().decodedBytes, 0u);
    }
    EXPECT_EQ(differingPixels(capture(outer), outerAlone), 0u)
        << "the nested engine went with its own renderer";
    EXPECT_EQ(outer.textures().pictureCounters().decodedBytes, 0u);
}
