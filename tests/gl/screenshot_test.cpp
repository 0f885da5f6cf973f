// The script mode's `screenshot PATH`: the game's frame as a PNG, drawn with
// no display. The fade between scenes is drawn: dark at its midpoint.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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
    const std::string quarter = scratchFile("fade-quarter.png"),
                      middle = scratchFile("fade-middle.png"),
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
                            "\\n' | " HIDDENTEN_BINARY " --headless --script - --assets " +
                            fixtureDir() + " > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const Frame f = readPng(png);
    ASSERT_EQ(f.width, 320);
    ASSERT_EQ(f.height, 240);
    EXPECT_TRUE(near(f.at(10, 120), kMenuBackground)) << toString(f.at(10, 120));
}

TEST(Screenshot, AnUnwritablePathIsReportedAndTheScriptGoesOn) {
    const std::string cmd =
        std::string("printf 'screenshot /no/such/folder/x.png\\ndump\\n' | " HIDDENTEN_BINARY
                    " --headless --script - --assets ") +
        fixtureDir() + " 2>/dev/null";
    std::FILE* out = popen(cmd.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string trace;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out)) trace += buffer;
    const int status = pclose(out);
    EXPECT_EQ(WEXITSTATUS(status), 2) << "a failed line makes the exit code 2";
    EXPECT_NE(trace.find("log error: screenshot \"/no/such/folder/x.png\" cannot be written"),
              std::string::npos)
        << trace;
    EXPECT_NE(trace.find("node 1 Sprite bg.png"), std::string::npos)
        << "the dump after it still ran";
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
    game.run(std::string(
        "design-tap 519 253\nwait 1.4\ndesign-tap 178 504\nwait 1.4\ndesign-tap 354 376\n"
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
        differing +=
            whole[i] != f.rgba[i] || whole[i + 1] != f.rgba[i + 1] || whole[i + 2] != f.rgba[i + 2];
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(f.brightest(), 0x40);
}

namespace {

// The program's trace of a script, run with its files limited to `blocks` of
// 512 bytes (0: no limit), as on a disk with that much room left. The trace
// goes to a pipe, which no limit touches.
struct LimitedRun {
    int exitCode = -1;
    std::string trace;
};

LimitedRun runWithRoom(const std::string& script, int blocks) {
    const std::string limit =
        blocks > 0 ? "trap '' XFSZ; ulimit -f " + std::to_string(blocks) + "; " : "";
    const std::string cmd = "printf '" + script + "' | (" + limit +
                            "exec " HIDDENTEN_BINARY " --headless --script - --assets " +
                            fixtureDir() + " 2>/dev/null)";
    LimitedRun run;
    std::FILE* out = popen(cmd.c_str(), "r");
    if (!out) return run;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out)) run.trace += buffer;
    const int status = pclose(out);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(Screenshot, AFullDiskLeavesThePathAsItWasAndNoPartOfAPicture) {
    struct Case {
        const char* what;
        bool earlier;  // a screenshot of the menu is at the path already
    };
    const Case cases[] = {{"an earlier screenshot stays whole", true}, {"no file appears", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = scratchFile(c.earlier ? "full-disk-earlier" : "full-disk-new");
        std::filesystem::create_directories(folder);
        const std::string png = folder + "/shot.png";
        if (c.earlier) {
            ASSERT_EQ(runWithRoom("screenshot " + png + "\\n", 0).exitCode, 0);
        }
        const std::string before = bytesOf(png);
        // 1024x768 is 2.3 MB of pixels: 64 KiB of room ends the picture part way.
        const LimitedRun full = runWithRoom(
            std::string(kTapPlay) + "\\nwait 1.5\\nscreenshot " + png + "\\ndump\\n", 128);
        EXPECT_EQ(full.exitCode, 2);
        EXPECT_NE(full.trace.find("log error: screenshot \"" + png + "\" cannot be written"),
                  std::string::npos)
            << full.trace;
        EXPECT_NE(full.trace.find("node 1 Sprite"), std::string::npos) << "the script goes on";
        EXPECT_EQ(filesIn(folder),
                  c.earlier ? std::vector<std::string>{"shot.png"} : std::vector<std::string>{});
        EXPECT_EQ(bytesOf(png), before) << "the path holds what it held";
        if (c.earlier) {
            EXPECT_EQ(readPng(png).width, 1024);
        }
    }
}

TEST(Screenshot, APathThatIsNoRegularFileIsRefusedAndLeftAlone) {
    const std::string folder = scratchFile("not-a-file");
    std::filesystem::remove_all(folder);  // a repeated run starts afresh
    std::filesystem::create_directories(folder + "/inner");
    const std::string fifo = folder + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    for (const std::string& path : {folder + "/inner", fifo}) {
        SCOPED_TRACE(path);
        const LimitedRun run = runWithRoom("screenshot " + path + "\\ndump\\n", 0);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.trace.find("log error: screenshot \"" + path + "\" cannot be written"),
                  std::string::npos)
            << run.trace;
        EXPECT_NE(run.trace.find("node 1 Sprite"), std::string::npos) << "the script goes on";
    }
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"inner", "pipe"}));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}
