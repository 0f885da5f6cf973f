// The script mode's `screenshot PATH`: the game's frame as a PNG, drawn with
// no display. The fade between scenes is drawn: dark at its midpoint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "GlGameHarness.h"
#include "OffscreenGL.h"
#include "PixelStage.h"
#include "engine/CurrentEngine.h"
#include "support/Fixtures.h"

using namespace testing_support;

namespace {

// The fixture pictures are solid; the main menu's background is the first colour.
constexpr Rgb kMenuBackground{0x40, 0x60, 0x80};
// The play button's design centre, in view coordinates of a 1024 x 768 window.
const char* const kTapPlay = "tap 519 515";

}  // namespace

TEST(Screenshot, ShowsTheMainMenu) {
    GlGameHarness game;
    const std::string png = scratchFile("menu.png");
    game.run("screenshot " + png);
    const Frame f = readPng(png);
    ASSERT_EQ(f.width, 1024);
    ASSERT_EQ(f.height, 768);
    EXPECT_TRUE(near(f.at(40, 400), kMenuBackground)) << toString(f.at(40, 400));
}

TEST(Screenshot, TheFadeIsDarkAtItsMidpointAndLightAtItsEnds) {
    GlGameHarness game;
    const std::string quarter = scratchFile("fade-quarter.png"), middle = scratchFile("fade-middle.png"),
                      after = scratchFile("fade-after.png");
    // The play button runs its operation 0.3 s after the tap; the fade of 1 s starts the frame
    // after.
    game.run(std::string(kTapPlay) + "\nwait 0.3\nwait 0.25\nscreenshot " + quarter +
             "\nwait 0.25\nscreenshot " + middle + "\nwait 0.6\nscreenshot " + after);
    EXPECT_LE(readPng(middle).brightest(), 1);
    const int halfLit = readPng(quarter).at(40, 400).b;
    EXPECT_GT(halfLit, 0x80 / 4);
    EXPECT_LT(halfLit, 0x80 * 3 / 4);
    EXPECT_GT(readPng(after).brightest(), 0x40) << "the level select shows when the fade is over";
}

TEST(Screenshot, TheProgramWritesTheWindowSizedFrame) {
    const std::string png = scratchFile("program.png");
    const std::string cmd = std::string("printf 'size 320 240\\nwait 0.1\\nscreenshot ") + png +
                            "\\n' | " HIDDENTEN_BINARY " --headless --script - --assets " + fixtureDir() +
                            " > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const Frame f = readPng(png);
    ASSERT_EQ(f.width, 320);
    ASSERT_EQ(f.height, 240);
    EXPECT_TRUE(near(f.at(10, 120), kMenuBackground)) << toString(f.at(10, 120));
}

TEST(Screenshot, AnUnwritablePathIsReportedAndTheScriptGoesOn) {
    const std::string cmd = std::string("printf 'screenshot /no/such/folder/x.png\\ndump\\n' | " HIDDENTEN_BINARY
                                        " --headless --script - --assets ") +
                            fixtureDir() + " 2>/dev/null";
    std::FILE* out = popen(cmd.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string trace;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out)) trace += buffer;
    const int status = pclose(out);
    EXPECT_EQ(WEXITSTATUS(status), 2) << "a failed line makes the exit code 2";
    EXPECT_NE(trace.find("log error: screenshot \"/no/such/folder/x.png\" cannot be written"), std::string::npos)
        << trace;
    EXPECT_NE(trace.find("node 1 Sprite bg.png"), std::string::npos) << "the dump after it still ran";
}

TEST(Screenshot, ALevelScreenWithItsEffectsTakesAtMostFourDrawCalls) {
    GlGameHarness game;
    const std::string png = scratchFile("level.png");
    // Play, level 1, a find on object 1 (a burst and a "+10") and a hint (a glow).
    game.run(std::string(kTapPlay) +
             "\nwait 1.5\ndesign-tap 177 506\nwait 1.5\ndesign-tap 354 376\n"
             "design-tap 513 43\nwait 0.1\nscreenshot " +
             png);
    ASSERT_TRUE(std::find(game.trace().begin(), game.trace().end(), "scene LevelScene1") !=
                game.trace().end());
    const engine::RenderStats stats = engine::offscreenLastFrame(engine::currentEngine());
    EXPECT_GT(stats.quads, 30u);
    EXPECT_LE(stats.drawCalls, 4u);
}

TEST(Screenshot, AFrameTallerThanABandIsWrittenInBandsThatMeetExactly) {
    // 4096 wide: a band is 1024 rows, so this frame is written in two, the second short.
    GlGameHarness game(4096, 1600);
    game.run(std::string("design-tap 519 253\nwait 1.4\ndesign-tap 178 504\nwait 1.4\ndesign-tap 354 376\n"
                         "design-tap 513 43\nwait 0.1"));
    const std::string png = scratchFile("banded.png");
    game.run("screenshot " + png);
    std::vector<std::uint8_t> whole;
    int w = 0, h = 0;
    ASSERT_TRUE(engine::offscreenCapture(engine::currentEngine(), whole, w, h));
    const Frame f = readPng(png);
    ASSERT_EQ(f.width, 4096);
    ASSERT_EQ(f.height, 1600);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < whole.size(); i += 4)
        differing += whole[i] != f.rgba[i] || whole[i + 1] != f.rgba[i + 1] || whole[i + 2] != f.rgba[i + 2];
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(f.brightest(), 0x40);
}
