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

ScriptRun runScript(const std::string& script, const std::string& flags = "") {
    // One file per script in the process's own folder: copies of the suite may run at once.
    const std::string path = testing_support::processScratchFolder().file(
        "script-" + std::to_string(std::hash<std::string>{}(script + flags)) + ".txt");
    std::ofstream(path) << script;
    return testing_support::runProgramScript(path, flags);
}

}  // namespace

TEST(ScriptMode, BackInTheMenuEndsWithExitAndCodeZero) {
    const ScriptRun run = runScript("wait 0.5\nback\ntap 100 100\n");
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.front(), "scene HelloWorld");
    EXPECT_EQ(run.lines.back(), "exit");
}

TEST(ScriptMode, TimestampsShowTheClock) {
    const ScriptRun run = runScript("tap 67 62\nwait 0.3\n", "--timestamps");
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.front(), "0.000 scene HelloWorld");
    EXPECT_EQ(run.lines.back(), "0.300 log facebook clicked");
}

TEST(ScriptMode, DumpListsTheLayerAndItsSpritesInDrawingOrder) {
    const ScriptRun run = runScript("size 1280 720\ndump\n");
    std::vector<std::string> nodes;
    for (const auto& l : run.lines)
        if (l.starts_with("node ")) nodes.push_back(l);
    ASSERT_EQ(nodes.size(), 8u);
    EXPECT_EQ(nodes[0], "node 0 Layer - 0 0 1 1 255");
    EXPECT_EQ(nodes[1], "node 1 Sprite bg.png 640 360 1.25 0.9375 255");
    EXPECT_EQ(nodes[7], "node 1 Sprite sound.png 316.25 242.812 1.09375 1.09375 255");
}

TEST(ScriptMode, ABadLineIsReportedSkippedAndFailsTheRun) {
    for (const char* bad :
         {"jump 1 2", "tap 1", "wait -1", "tap x y", "size 0 0", "wait 1e30", "tap nan 3"}) {
        const ScriptRun run = runScript(std::string(bad) + "\ntap 67 62\nwait 0.3\n");
        EXPECT_EQ(run.exitCode, 2) << bad;
        ASSERT_FALSE(run.lines.empty());
        EXPECT_EQ(run.lines.back(), "log facebook clicked") << bad;
    }
}

TEST(ScriptMode, SizeAfterTheStartIsRefused) {
    const ScriptRun run = runScript("wait 0\nsize 800 600\ndump\n");
    EXPECT_EQ(run.exitCode, 2);
    bool sawBackground = false;
    for (const auto& l : run.lines) sawBackground |= l == "node 1 Sprite bg.png 512 384 1 1 255";
    EXPECT_TRUE(sawBackground);
}
