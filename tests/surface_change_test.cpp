// The host's surface as a player meets it: a first surface of an odd shape
// gives the game a frame of the nearest shape it knows (4:3 to 16:9) and
// that frame's size is what the game reports; a surface that changes during
// play keeps the frame, and a tap where a button or an object is now drawn
// reaches it, while a tap on a bar reaches nothing. Taps are computed here by
// hand from the surface's pixels, not through the engine's own transform.
#include <gtest/gtest.h>

#include <string>

#include "engine/CurrentEngine.h"
#include "levels/LevelCatalogue.h"
#include "scenes/MainMenuLayout.h"
#include "support/GameHarness.h"
#include "support/LevelDriver.h"

using namespace testing_support;

namespace {

// A tap at a design point of a 1024x768 frame drawn at `scale` from (left, top) on the surface.
std::string tapDrawn(hiddenten::DesignPoint p, float scale, float left, float top) {
    return "tap " + std::to_string(left + p.x * scale) + " " +
           std::to_string(top + (768 - p.y) * scale);
}

}  // namespace

TEST(SurfaceChange, AnOddFirstSurfaceGivesTheFrameOfTheNearestShape) {
    struct Case {
        int w, h;
        const char* width;
        const char* height;
    };
    const Case cases[] = {{2560, 1080, "log Width=1920.000000", "log Height=1080.000000"},
                          {2340, 1080, "log Width=1920.000000", "log Height=1080.000000"},
                          {1280, 1024, "log Width=1280.000000", "log Height=960.000000"},
                          {1280, 720, "log Width=1280.000000", "log Height=720.000000"},
                          // Within a pixel's rounding of 16:9 or 4:3: the surface is the frame.
                          {1366, 768, "log Width=1366.000000", "log Height=768.000000"},
                          {1023, 768, "log Width=1023.000000", "log Height=768.000000"},
                          // A pixel more is shape, not rounding: bars.
                          {1367, 768, "log Width=1365.000000", "log Height=768.000000"},
                          {1024, 769, "log Width=1024.000000", "log Height=768.000000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        HarnessOptions options;
        options.width = c.w;
        options.height = c.h;
        options.surface = true;
        GameHarness game(options);
        EXPECT_EQ(game.lines("log Width="), std::vector<std::string>{c.width});
        EXPECT_EQ(game.lines("log Height="), std::vector<std::string>{c.height});
    }
}

TEST(SurfaceChange, ATapOnPlayWhereItIsDrawnAfterTheSurfaceChangedOpensTheLevelSelect) {
    struct Case {
        const char* what;
        int w, h;
        float scale, left, top;
    };
    // A 1024x768 frame on each: drawn at one scale, centred.
    const Case cases[] = {{"a smaller window, bars left and right", 800, 480, 0.625f, 80, 0},
                          {"a portrait turn, bars above and below", 768, 1024, 0.75f, 0, 224},
                          {"a larger window of the frame's shape", 2048, 1536, 2, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness game;
        game.run("wait 0.1\nsurface " + std::to_string(c.w) + " " + std::to_string(c.h) +
                 "\nwait 0.1");
        game.take();
        game.run(tapDrawn(hiddenten::mainmenu::kPlay.position, c.scale, c.left, c.top) +
                 "\nwait 1.5");
        EXPECT_TRUE(game.has("scene LevelScene"));
    }
}

TEST(SurfaceChange, ATapOnAnObjectWhereItIsDrawnFindsItAndOneOnABarCostsNothing) {
    GameHarness game;
    ASSERT_NE(enterLevel(game, 1), nullptr);
    game.run("surface 800 480\nwait 0.5");
    game.take();
    // The left bar is 80 pixels wide: nothing there is the game's, not even a miss.
    game.run("tap 40 240\nwait 0.1");
    EXPECT_TRUE(game.lines("log score").empty());
    game.run(tapDrawn(hiddenten::levelRecord(1).objects[0], 0.625f, 80, 0) + "\nwait 0.1");
    EXPECT_TRUE(game.has("log score is 10"));
}
