// The level clock and the completion board with its items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/HostCommands.h"
#include "common/Sound.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "support/GameHarness.h"
#include "support/LevelDriver.h"

using testing_support::designTap;
using testing_support::enterLevel;
using testing_support::findAllScript;
using testing_support::GameHarness;
using testing_support::levelOn;
using namespace hiddenten;

namespace {

// Waits whole seconds until the clock has ticked `ticks` times since the level began.
void waitUntilTicks(GameHarness& game, const Level& level, int ticks) {
    // Waiting only moves the clock forward, so a target already passed fails here instead of
    // making a negative wait. A failed ASSERT leaves just this helper; the calling test goes on.
    ASSERT_LE(level.elapsedSeconds, ticks);
    game.run("wait " + std::to_string(ticks - level.elapsedSeconds));
    ASSERT_EQ(level.elapsedSeconds, ticks);
}

// Level n entered and all ten objects found: the board is up.
Level* finishedLevel(GameHarness& game, int n) {
    // Null comes back both when the level was not entered and when no board is up after the wait,
    // so callers assert the result before they use it. The script of finds ends its own last line,
    // which is why "wait" follows it directly.
    auto* level = enterLevel(game, n);
    if (!level) return nullptr;
    game.run(findAllScript(n) + "wait 0.5");
    return level->completeMenu ? level : nullptr;
}

struct Node {
    std::string kind, shows;
    float x, y, scaleX, scaleY;
};

// Takes a copy of the values a board test compares, so an expected node can be written as one
// braced row in the same field order.
Node describe(const engine::Node& n) {
    return {n.kind(), n.describe(), n.position().x, n.position().y, n.scaleX(), n.scaleY()};
}

void expectNode(const engine::Node& n, const Node& want) {
    // Many nodes pass through these same lines; the trace adds to a failure which of them was
    // being compared.
    SCOPED_TRACE(want.shows);
    const Node got = describe(n);
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.shows, want.shows);
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    EXPECT_FLOAT_EQ(got.scaleX, want.scaleX);
    EXPECT_FLOAT_EQ(got.scaleY, want.scaleY);
}

}  // namespace

TEST(LevelClock, TextsAtTheMinuteAndTheHourWrap) {
    GameHarness game;
    auto* level = enterLevel(game, 4);
    ASSERT_NE(level, nullptr);
    struct Case {
        int ticks;
        const char* text;
    };
    // One level runs through all the cases, so the ticks must rise from row to row. The label
    // wraps at the hour while elapsedSeconds keeps counting: 3661 ticks less 3600 leave 61
    // seconds, shown as "01:01".
    for (const Case c : {Case{59, "00:59"}, Case{60, "01:00"}, Case{3599, "59:59"}, Case{3600, "00:00"},
                         Case{3661, "01:01"}}) {
        waitUntilTicks(game, *level, c.ticks);
        EXPECT_EQ(level->timeLabel->string(), c.text) << c.ticks;
    }
}

TEST(LevelClock, TheFirstTickComesOneSecondAfterTheLevelStartsRunning) {
    GameHarness game;
    game.run(designTap(mainmenu::kPlay.position) + "\nwait 1.4");
    game.run(designTap(levelselect::levelButtonPosition(7)) + "\nwait 0.3");  // the level is made now
    game.run("wait 0.017");  // and runs from this frame on, under the fade
    auto* level = levelOn(game, 7);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->timeLabel->string(), "00:00");
    // The frame before and the 58 in this wait make 59, just short of a second at 60 frames a
    // second. The 0.017 that follows is the sixtieth frame and brings the first tick.
    game.run("wait 0.967");  // 59 frames of the level
    EXPECT_EQ(level->timeLabel->string(), "00:00");
    game.run("wait 0.017");
    EXPECT_EQ(level->timeLabel->string(), "00:01");
}

TEST(LevelClock, StopsUnderThePausePopupRunsUnderTheHomePopupAndTheBoard) {
    GameHarness game;
    auto* level = enterLevel(game, 2);
    ASSERT_NE(level, nullptr);
    game.run(designTap(levellayout::kPauseButton.position));
    // The text is kept instead of a fixed time, since entering the level may already have used
    // some seconds.
    const std::string paused = level->timeLabel->string();
    game.run("wait 5");
    EXPECT_EQ(level->timeLabel->string(), paused);
    game.run(designTap(levellayout::kPausePopupResume.position) + "\nwait 3");
    // substr(3) skips the minutes and the colon, which is enough while the clock is under a
    // minute: "00:07" gives 7, and three seconds after resuming the count must be 10. The five
    // paused seconds are not in it.
    EXPECT_EQ(level->elapsedSeconds, std::stoi(paused.substr(3)) + 3);

    const int before = level->elapsedSeconds;
    game.run(designTap(levellayout::kHomeButton.position) + "\nwait 4");
    EXPECT_EQ(level->elapsedSeconds, before + 4);
    game.run(designTap(levellayout::kHomePopupResume.position));

    game.run(findAllScript(2) + "wait 0.5");
    ASSERT_NE(level->completeMenu, nullptr);
    // The board's label takes the time once, when it is built. The level's own label goes on
    // ticking behind it, so the two agree now and differ three seconds later.
    const std::string onBoard = level->finalTimeLabel->string();
    EXPECT_EQ(onBoard, level->timeLabel->string());
    game.run("wait 3");
    EXPECT_EQ(level->finalTimeLabel->string(), onBoard);
    EXPECT_NE(level->timeLabel->string(), onBoard);
}

TEST(LevelBoard, BuiltInOrderWithTheAdvertisingCommandFirstAtAWideWindow) {
    GameHarness game(1280, 720);
    auto* level = enterLevel(game, 1);
    ASSERT_NE(level, nullptr);
    // The wait stops one frame short of the half second after which the board is up. The child
    // count and the emptied trace then belong to the moment before, and the next 0.017 holds the
    // building of the board alone.
    game.run(findAllScript(1) + "wait 0.483");
    const std::size_t before = level->children().size();
    game.take();
    game.run("wait 0.017");
    // The whole trace of that frame is compared, so an extra line or the two in another order
    // fails.
    EXPECT_EQ(game.take(), (std::vector<std::string>{std::string("host ") + advertisingUnitId,
                                                    "audio effect Level_Finish.mp3"}));
    EXPECT_FALSE(level->isTouchEnabled());
    // The stretch from a 1024 by 768 layout to this window: 1280 / 1024 = 1.25 and 720 / 768 =
    // 0.9375. The tests with a default window expect the same positions without it.
    const float sx = 1.25f, sy = 0.9375f;
    ASSERT_EQ(level->children().size(), before + 5);
    const auto& c = level->children();
    // The five new children go in ahead of the ten bursts. With 40 children before, they take
    // places 30 to 34 and the bursts move to 35 to 44.
    const std::size_t at = before - 10;  // the ten bursts of the finds sit at z 2, after everything
    expectNode(*c[at], {"Sprite", "level_complete_bg.png", 640, 360, sx, sy});
    expectNode(*c[at + 1], {"Sprite", "complete_board.png", 512 * sx, 444 * sy, sx, sy});
    expectNode(*c[at + 2], {"Label", "\"" + level->timeLabel->string() + "\"", 503 * sx, 348 * sy, 1, 1});
    expectNode(*c[at + 3], {"Label", "\"100\"", 500 * sx, 492 * sy, 1, 1});
    expectNode(*c[at + 4], {"Menu", "-", 0, 0, 1, 1});
    // The level's own pointers must name these very children, since the other tests reach the
    // board through them.
    EXPECT_EQ(c[at].get(), level->overlay);
    EXPECT_EQ(c[at + 1].get(), level->board);
    EXPECT_EQ(c[at + 2].get(), level->finalTimeLabel);
    EXPECT_EQ(c[at + 3].get(), level->finalScoreLabel);
    EXPECT_EQ(c[at + 4].get(), level->completeMenu);
    // The labels keep a scale of 1 in the rows above; on the score label the window's stretch sits
    // in the skew values instead.
    EXPECT_FLOAT_EQ(level->finalScoreLabel->skewX(), sx);
    EXPECT_FLOAT_EQ(level->finalScoreLabel->skewY(), sy);
    EXPECT_EQ(level->finalScoreLabel->fontSize(), 40);

    // The items' positions are stretched with the window but their own scale stays 1, unlike the
    // background and the board.
    const auto& items = level->completeMenu->children();
    ASSERT_EQ(items.size(), 5u);
    expectNode(*items[0], {"MenuItemImage", "restart_level.png", 508 * sx, 218 * sy, 1, 1});
    expectNode(*items[1], {"MenuItemImage", "go_to_home.png", 386 * sx, 218 * sy, 1, 1});
    expectNode(*items[2], {"MenuItemImage", "next_level.png", 628 * sx, 218 * sy, 1, 1});
    expectNode(*items[3], {"MenuItemImage", "fb1.png", 314 * sx, 561 * sy, 1, 1});
    expectNode(*items[4], {"MenuItemImage", "tw1.png", 705 * sx, 561 * sy, 1, 1});
    EXPECT_EQ(items[0].get(), level->restartItem);
    EXPECT_EQ(items[1].get(), level->homeItem);
    EXPECT_EQ(items[2].get(), level->nextItem);
    EXPECT_EQ(items[3].get(), level->facebookItem);
    EXPECT_EQ(items[4].get(), level->twitterItem);
}

TEST(LevelBoard, TheLastLevelHasFourItemsWithRestartInTheNextItemsPlace) {
    GameHarness game;
    auto* level = finishedLevel(game, 15);
    ASSERT_NE(level, nullptr);
    const auto& items = level->completeMenu->children();
    // Without a next item the later ones move up one place, so an index from the five-item board
    // does not fit here. nextItem stays null and must be checked before use on this level.
    ASSERT_EQ(items.size(), 4u);
    expectNode(*items[0], {"MenuItemImage", "restart_level.png", 628, 218, 1, 1});
    expectNode(*items[1], {"MenuItemImage", "go_to_home.png", 386, 218, 1, 1});
    expectNode(*items[2], {"MenuItemImage", "fb1.png", 314, 561, 1, 1});
    expectNode(*items[3], {"MenuItemImage", "tw1.png", 705, 561, 1, 1});
    EXPECT_EQ(level->nextItem, nullptr);
    game.take();
    // The tap lands where other levels have their next item, so the trace must show level 15
    // starting again.
    game.run(designTap(628, 218) + "\nwait 0.1");
    EXPECT_TRUE(game.has("log game is restart"));
    EXPECT_TRUE(game.has("scene LevelScene15"));
}

TEST(LevelBoard, ShowsTheScoreAtTheMomentItIsBuiltMinusSignIncluded) {
    GameHarness game;
    auto* level = enterLevel(game, 10);
    ASSERT_NE(level, nullptr);
    std::string misses;
    // The misses come before the finds, so the score goes below zero and must not stop there. If
    // ten finds bring 100, as on the wide board, 25 misses at 5 points each take 125, which leaves
    // -25.
    for (int i = 0; i < 25; ++i) misses += designTap(400 + float(i), 660) + "\n";
    game.run(misses + findAllScript(10) + "wait 0.5");
    ASSERT_NE(level->completeMenu, nullptr);
    EXPECT_EQ(level->finalScoreLabel->string(), "-25");
    // After the board nothing in the level takes taps: the score stays.
    game.run(designTap(400, 660) + "\n" + designTap(levellayout::kHintButton.position));
    EXPECT_EQ(level->score, -25);
    EXPECT_FALSE(game.has("log display hint"));
}

TEST(LevelBoard, NextItemRunsThePressFeedbackExceptInLevelFive) {
    struct Case {
        int level;
        bool feedback;
    };
    // Expects a level whose board is already up. The trace is emptied first, so that the lines
    // compared begin with the tap on the next item.
    auto check = [](Level* level, GameHarness& game, const Case& c) {
        ASSERT_NE(level, nullptr);
        game.take();
        game.run(designTap(628, 218));
        const std::vector<std::string> trace = game.take();
        ASSERT_GE(trace.size(), 4u);
        // Only the first three lines and the last are fixed; the new scene may add lines of its
        // own between them.
        EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.begin() + 3),
                  (std::vector<std::string>{"log 1", "audio effect Button Tap.wav",
                                            "scene LevelScene" + std::to_string(c.level + 1)}));
        EXPECT_EQ(trace.back(), "transition fade 1");
        game.run("wait 0.1");
        // Read 0.1 s into the one-second fade, while the old level is still shown. The check after
        // the longer wait asks the game for its layer, which by then is the next level's.
        EXPECT_EQ(level->nextItem->scaleX() > 1, c.feedback);
        game.run("wait 1");
        EXPECT_EQ(game.layer()->className(), "LevelScene" + std::to_string(c.level + 1));
    };
    {
        // Each case has its own block, so one game is gone before the next is made. Level 5 is the
        // exception, 4 its neighbour, and 14 the last level with a next item.
        GameHarness game;
        check(finishedLevel(game, 5), game, {5, false});
    }
    {
        GameHarness game;
        check(finishedLevel(game, 4), game, {4, true});
    }
    {
        GameHarness game;
        check(finishedLevel(game, 14), game, {14, true});
    }
}

TEST(LevelBoard, FacebookAndTwitterOnlySoundAndAnimate) {
    GameHarness game(1280, 720);
    auto* level = finishedLevel(game, 6);
    ASSERT_NE(level, nullptr);
    game.take();
    game.run(designTap(levellayout::kFacebookItem.position) + "\n" +
             designTap(levellayout::kTwitterItem.position) + "\nwait 1");
    // Both taps come before the wait, so the exact list proves one sound for each item and no
    // other audio in the second after.
    EXPECT_EQ(game.lines("audio"),
              (std::vector<std::string>{"audio effect Button Tap.wav", "audio effect Button Tap.wav"}));
    EXPECT_TRUE(game.lines("host").empty());
    EXPECT_TRUE(game.lines("scene").empty());
    EXPECT_TRUE(game.lines("transition").empty());
    for (auto* item : {level->facebookItem, level->twitterItem}) {
        // The size reached is the same on both axes even though the window stretches them
        // differently: 1.09375 is the mean of 1.25 and 0.9375.
        EXPECT_FLOAT_EQ(item->scaleX(), 1.09375f);
        EXPECT_FLOAT_EQ(item->scaleY(), 1.09375f);
    }
    // The three items that were not tapped must keep their size, so the feedback belongs to the
    // pressed item alone.
    for (auto* item : {level->restartItem, level->homeItem, level->nextItem}) EXPECT_EQ(item->scaleX(), 1);
}

TEST(LevelBoard, RestartGivesAFreshLevelAndHomeFadesToTheMenu) {
    GameHarness game;
    auto* level = finishedLevel(game, 3);
    ASSERT_NE(level, nullptr);
    game.take();
    game.run(designTap(levellayout::kRestartItem.position));
    const std::vector<std::string> trace = game.take();
    ASSERT_GE(trace.size(), 5u);
    // The restart is logged after the sound and before the new scene is made, so the order of
    // these four lines matters.
    EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.begin() + 4),
              (std::vector<std::string>{"log 1", "audio effect Button Tap.wav", "log game is restart",
                                        "scene LevelScene3"}));
    EXPECT_EQ(trace.back(), "transition fade 1");
    game.run("wait 1.1");
    auto* fresh = levelOn(game, 3);
    ASSERT_NE(fresh, nullptr);
    // The old level serves only as an address to compare with; every later check goes through the
    // fresh one.
    EXPECT_NE(fresh, level);
    EXPECT_EQ(fresh->score, 0);
    EXPECT_EQ(fresh->rightCount, 0);
    EXPECT_EQ(fresh->scoreLabel->string(), "0");
    // All ten objects are back at their normal size and their thumbnails fully opaque, so nothing
    // found in the first round carries over.
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(fresh->hiddenObjects[k]->scaleX(), 1);
        EXPECT_EQ(fresh->listThumbs[k]->opacity(), 255);
    }
    EXPECT_EQ(fresh->completeMenu, nullptr);

    // The restarted level is played to its end as well, which shows that its board comes up a
    // second time and gives the home item to tap.
    game.run(findAllScript(3) + "wait 0.5");
    game.take();
    game.run(designTap(levellayout::kHomeItem.position) + "\nwait 0.1");
    EXPECT_TRUE(game.has("transition fade 1"));
    EXPECT_TRUE(game.has("scene HelloWorld"));
    EXPECT_GT(fresh->homeItem->scaleX(), 1);  // the press runs under the fade
}

TEST(LevelBoard, WithSoundOffTheBoardAndItsItemsAreSilent) {
    GameHarness game;
    // Sound is switched off in the main menu before any level is entered, so the setting has to
    // carry over into the level. The take then drops what this tap itself left in the trace.
    game.run(designTap(mainmenu::kSoundOn.position) + "\nwait 0.3");
    game.take();
    auto* level = finishedLevel(game, 8);
    ASSERT_NE(level, nullptr);
    game.run(designTap(levellayout::kTwitterItem.position) + "\n" + designTap(levellayout::kNextItem.position) +
             "\nwait 1.1");
    EXPECT_TRUE(game.lines("audio effect").empty());
    EXPECT_TRUE(game.lines("audio music").empty());
    // An item's tap logs 1 with sound on, as the tests above show, and 0 with it off. The two
    // lines are the Twitter and the next item, so both taps were handled though neither was heard.
    EXPECT_EQ(game.lines("log 0").size(), 2u);
    EXPECT_TRUE(game.has("scene LevelScene9"));
}
