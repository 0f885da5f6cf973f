// The hiddenten program in script mode, as players' tools use it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace {

using ScriptRun = testing_support::ProgramRun;

// The file name comes from a hash of the script and its flags joined, so the same pair run again
// in one process overwrites its own file, while a different pair gets another.
ScriptRun runScript(const std::string& script, const std::string& flags = "") {
    // One file per script in the process's own folder: copies of the suite may run at once.
    const std::string path = testing_support::processScratchFolder().file(
        "script-" + std::to_string(std::hash<std::string>{}(script + flags)) + ".txt");
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // program started next reads the whole script.
    std::ofstream(path) << script;
    return testing_support::runProgramScript(path, flags);
}

}  // namespace

TEST(ScriptMode, BackInTheMenuEndsWithExitAndCodeZero) {
    const ScriptRun run = runScript("wait 0.5\nback\ntap 100 100\n");
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.front(), "scene HelloWorld");
    // The script's last tap comes after the exit and must leave no output, so "exit" is still the
    // last line.
    EXPECT_EQ(run.lines.back(), "exit");
}

TEST(ScriptMode, TimestampsShowTheClock) {
    const ScriptRun run = runScript("tap 67 62\nwait 0.3\n", "--timestamps");
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.front(), "0.000 scene HelloWorld");
    // A button operates 0.3 s after its tap. The tap falls at 0.000, so a wait of 0.3 is just long
    // enough for the click to be logged.
    EXPECT_EQ(run.lines.back(), "0.300 log facebook clicked");
}

TEST(ScriptMode, DumpListsTheLayerAndItsSpritesInDrawingOrder) {
    const ScriptRun run = runScript("size 1280 720\ndump\n");
    std::vector<std::string> nodes;
    for (const auto& l : run.lines)
        if (l.starts_with("node ")) nodes.push_back(l);
    // Fatal on purpose: the fixed indexes below would read past the end of a shorter list.
    ASSERT_EQ(nodes.size(), 8u);
    EXPECT_EQ(nodes[0], "node 0 Layer - 0 0 1 1 255");
    // The 1024x768 design stretched to 1280x720: 1280 / 1024 = 1.25 across, 720 / 768 = 0.9375
    // down, centred at 640, 360.
    EXPECT_EQ(nodes[1], "node 1 Sprite bg.png 640 360 1.25 0.9375 255");
    // The position scales per axis: 253 * 1.25 = 316.25 and 259 * 0.9375 = 242.8125, printed to
    // six digits. The sprite keeps its proportions with the mean of the two scales, (1.25 +
    // 0.9375) / 2 = 1.09375.
    EXPECT_EQ(nodes[7], "node 1 Sprite sound.png 316.25 242.812 1.09375 1.09375 255");
}

TEST(ScriptMode, ABadLineIsReportedSkippedAndFailsTheRun) {
    for (const char* bad :
         {"jump 1 2", "tap 1", "wait -1", "tap x y", "size 0 0", "wait 1e30", "tap nan 3"}) {
        // The bad line comes first, so the click logged at the end proves that the script went on
        // past it.
        const ScriptRun run = runScript(std::string(bad) + "\ntap 67 62\nwait 0.3\n");
        EXPECT_EQ(run.exitCode, 2) << bad;
        ASSERT_FALSE(run.lines.empty());
        EXPECT_EQ(run.lines.back(), "log facebook clicked") << bad;
    }
}

TEST(ScriptMode, SizeAfterTheStartIsRefused) {
    // Even a wait of zero starts the game. The refused size leaves the default 1024x768 frame,
    // whose background is centred at 512, 384 with scale 1.
    const ScriptRun run = runScript("wait 0\nsize 800 600\ndump\n");
    EXPECT_EQ(run.exitCode, 2);
    bool sawBackground = false;
    for (const auto& l : run.lines) sawBackground |= l == "node 1 Sprite bg.png 512 384 1 1 255";
    EXPECT_TRUE(sawBackground);
}

TEST(ScriptMode, TheFirstFrameLineSetsTheFrameAndALaterOneIsASurfaceChange) {
    struct Case {
        const char* what;
        const char* script;
        int exitCode;
        const char* width;
        bool surfaceChanged;  // the play button is then drawn at twice the size
    };
    // The play button, drawn on a 2048x1536 surface from a 1024x768 frame.
    const std::string tapPlayAtTwice = "tap 1038 1030\nwait 1.5\n";
    const Case cases[] = {
        {"two surfaces", "surface 1024 768\nsurface 2048 1536\n", 0, "log Width=1024.000000", true},
        {"two surfaces, a wait between", "surface 1024 768\nwait 0.5\nsurface 2048 1536\n", 0,
         "log Width=1024.000000", true},
        {"a size, then a surface", "size 1024 768\nsurface 2048 1536\n", 0, "log Width=1024.000000",
         true},
        {"two sizes: the second is refused", "size 800 600\nsize 1024 768\n", 2,
         "log Width=800.000000", false},
        {"two sizes, a wait between", "size 800 600\nwait 0.5\nsize 1024 768\n", 2,
         "log Width=800.000000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScriptRun run = runScript(c.script + tapPlayAtTwice);
        EXPECT_EQ(run.exitCode, c.exitCode);
        // Each screen says its width when it is made: the menu's is the first.
        const std::vector<std::string> widths = run.starting("log Width=");
        ASSERT_FALSE(widths.empty());
        EXPECT_EQ(widths.front(), c.width);
        // The play button's centre is 519, 253 with y up, so 519, 515 from the top, and 1038, 1030
        // at twice the size. Where the second size is refused the frame stays 800x600, the tap
        // lands outside it and no level scene opens.
        EXPECT_EQ(run.starting("scene LevelScene").size(), c.surfaceChanged ? 1u : 0u);
    }
}

TEST(ScriptMode, AFrameSideIsAWholeNumberOfPixels) {
    struct Case {
        const char* line;
        int exitCode;
        const char* width;  // the default frame after a refused line
    };
    // The value counts, not its spelling: 800.0 passes as 800, while 1e9 is whole and still
    // refused.
    const Case cases[] = {
        {"size 1023.5 768", 2, "log Width=1024.000000"},
        {"surface 1280 719.5", 2, "log Width=1024.000000"},
        {"size 800 600.25", 2, "log Width=1024.000000"},
        {"size 1e9 768", 2, "log Width=1024.000000"},
        {"size 800.0 600", 0, "log Width=800.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ScriptRun run = runScript(std::string(c.line) + "\ntap 67 62\nwait 0.3\n");
        EXPECT_EQ(run.exitCode, c.exitCode);
        // Comparing the whole list also checks that just one screen was made: the facebook button
        // only logs.
        EXPECT_EQ(run.starting("log Width="), std::vector<std::string>{c.width});
        ASSERT_FALSE(run.lines.empty());
        EXPECT_EQ(run.lines.back(), "log facebook clicked") << "the script goes on";
    }
}
