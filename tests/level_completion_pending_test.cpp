// Leaving a level in the half second between the tenth find and the
// completion board: the outgoing level keeps running until its fade ends, so
// the pending completion still comes at its time, once: the advertising
// command, the finish sound and the board on the level that is fading out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/CurrentEngine.h"
#include "levels/LevelLayout.h"
#include "support/GameHarness.h"
#include "support/LevelDriver.h"

using testing_support::designTap;
using testing_support::GameHarness;
namespace L = hiddenten::levellayout;

namespace {

long count(const std::vector<std::string>& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
}

}  // namespace

TEST(LevelCompletionPending, RunsOnTheFadingLevelWhenThePlayerLeavesBeforeTheBoard) {
    struct Way {
        const char* name;
        std::string leave;  // taps within the half second after the tenth find
        const char* next;   // the scene the fade brings
    };
    const Way ways[] = {
        {"home popup: home", designTap(L::kHomeButton.position) + "\n" + designTap(L::kHomePopupHome.position),
         "scene HelloWorld"},
        {"pause popup: home", designTap(L::kPauseButton.position) + "\n" + designTap(L::kPausePopupHome.position),
         "scene HelloWorld"},
        {"pause popup: restart",
         designTap(L::kPauseButton.position) + "\n" + designTap(L::kPausePopupRestart.position), "scene LevelScene3"},
    };
    const std::string advertising = std::string("host ") + HIDDENTEN_ADVERTISING_UNIT_ID;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        GameHarness game;
        game.run(testing_support::enterLevelScript(3));
        game.run(testing_support::findAllScript(3) + "wait 0.1");
        game.take();
        game.run(way.leave + "\nwait 0.5");
        std::vector<std::string> trace = game.take();
        ASSERT_EQ(count(trace, way.next), 1);
        // The command and the sound come at the completion's time, from the outgoing level.
        EXPECT_EQ(count(trace, advertising), 1);
        EXPECT_EQ(count(trace, "audio effect Level_Finish.mp3"), 1);
        const auto next = std::find(trace.begin(), trace.end(), way.next);
        const auto command = std::find(trace.begin(), trace.end(), advertising);
        EXPECT_LT(next - trace.begin(), command - trace.begin()) << "the next scene is made first, at the tap";
        // Never a second time, neither on the way out nor in the scene that follows.
        game.run("wait 3");
        trace = game.take();
        EXPECT_EQ(count(trace, advertising), 0);
        EXPECT_EQ(count(trace, "audio effect Level_Finish.mp3"), 0);
    }
}
