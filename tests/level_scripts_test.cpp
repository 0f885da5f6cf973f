// The level scripts under tests/scripts, played by the hiddenten program in
// script mode on the fixture content, as players' tools run them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/HostCommands.h"
#include "support/ProgramRun.h"

namespace {

using ScriptRun = testing_support::ProgramRun;

// Finds the script beside this source file through __FILE__, so the source tree must still be
// there when the test runs. If the compiler was given a relative path, it is resolved against the
// working directory.
ScriptRun play(const std::string& scriptName) {
    const std::filesystem::path script = std::filesystem::path(__FILE__).parent_path() / "scripts" / scriptName;
    return testing_support::runProgramScript(script.string());
}

}  // namespace

TEST(LevelScripts, AllFifteenLevelsInAChainThroughTheNextItems) {
    const ScriptRun run = play("level_chain.txt");
    ASSERT_EQ(run.exitCode, 0);
    // The whole list is compared, so each level must open exactly once, in rising order, with no
    // return to the level select between them.
    std::vector<std::string> scenes = {"scene HelloWorld", "scene LevelScene"};
    for (int n = 1; n <= 15; ++n) scenes.push_back("scene LevelScene" + std::to_string(n));
    EXPECT_EQ(run.starting("scene "), scenes);
    EXPECT_EQ(run.starting("log you win").size(), 15u);
    EXPECT_TRUE(run.starting("audio effect Wrong_tap.wav").empty());
    EXPECT_TRUE(run.starting("log error").empty());
    // One advertising request from the level select, then one per completion board.
    const std::string ad = std::string("host ") + hiddenten::advertisingUnitId;
    // The expected total is 17 lines: one from the level select, one from creating level 1, and
    // fifteen from the boards.
    std::vector<std::string> hosts = {ad, "host chartboost interstitial"};
    for (int n = 1; n <= 15; ++n) hosts.push_back(ad);
    EXPECT_EQ(run.starting("host "), hosts);
    // Equality over all lines with this prefix means that the run's dumps hold these four menu
    // items once each, in this order, and no others at that depth.
    EXPECT_EQ(run.starting("node 2 "), (std::vector<std::string>{
                                            "node 2 MenuItemImage restart_level.png 628 218 1 1 255",
                                            "node 2 MenuItemImage go_to_home.png 386 218 1 1 255",
                                            "node 2 MenuItemImage fb1.png 314 561 1 1 255",
                                            "node 2 MenuItemImage tw1.png 705 561 1 1 255",
                                        }));
    // Looks for one complete line, scale and opacity included, where the checks above select lines
    // by their beginning.
    EXPECT_TRUE(std::find(run.lines.begin(), run.lines.end(), "node 1 Label \"100\" 500 492 1 1 255") !=
                run.lines.end());
}

TEST(LevelScripts, RestartGoHomeAndComeBackEachGiveAFreshLevel) {
    const ScriptRun run = play("restart_home_reenter.txt");
    ASSERT_EQ(run.exitCode, 0);
    // Level 3 appears three times in a row, the first entry and two restarts, which agrees with
    // the two restart logs below. HelloWorld comes back twice but the home item is logged once, so
    // one of those returns takes another way.
    EXPECT_EQ(run.starting("scene "),
              (std::vector<std::string>{"scene HelloWorld", "scene LevelScene", "scene LevelScene3", "scene LevelScene3",
                                        "scene LevelScene3", "scene HelloWorld", "scene LevelScene",
                                        "scene LevelScene3", "scene HelloWorld"}));
    EXPECT_EQ(run.starting("log game is restart").size(), 2u);
    EXPECT_EQ(run.starting("log home pop up clicked").size(), 1u);
    EXPECT_EQ(run.lines.back(), "exit");
    // The three dumps: the score label as each fresh level shows it, and no board.
    EXPECT_EQ(run.starting("node 1 Label \"0\" 610 120").size(), 2u);
    // Two dumps with score 0 and one with 10 account for all three.
    EXPECT_EQ(run.starting("node 1 Label \"10\" 610 120").size(), 1u);
    // The position is left out of this prefix, so such a label is caught wherever it stands.
    EXPECT_TRUE(run.starting("node 1 Label \"-5\"").empty());
    EXPECT_TRUE(run.starting("node 1 Sprite complete_board.png").empty());
    EXPECT_TRUE(run.starting("node 1 Sprite pause_msg.png").empty());
    // The first hidden object must be in every dump at its catalogue place, so the count equals
    // the number of dumps.
    EXPECT_EQ(run.starting("node 1 Sprite level_3_scene_01.png 567 258 1 1 255").size(), 3u);
}
