// The level screen as it is built: every node of the creation step, the
// level's own pictures from the catalogue, the music and the host command.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Faults.h"
#include "common/HostCommands.h"
#include "common/Sound.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "engine/Dump.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "common/SceneFactory.h"
#include "support/GameHarness.h"
#include "support/LevelDriver.h"

using testing_support::GameHarness;
using namespace hiddenten;

namespace {

// One expected child of the level layer. Its index in the vector from expectedRows is also its
// expected index among the layer's children, so the order of rows is part of what gets checked.
// Positions stay in 1024x768 design units until expectScreen scales them to the window.
struct Row {
    std::string kind;  // "Sprite" or "Label"
    std::string shows;  // image file, or the label's text in quotes
    // expectScreen tests the sign of x and y separately, so a real design point must not have a
    // negative coordinate.
    float x, y;         // design point; (-1, -1) is the window centre
    bool frame;         // stretched with the window (the room and its hidden things), else avgScale
};

// Formats into 80 bytes; vsnprintf cuts longer text and still ends it with a null. The longest
// name built here, "level_15_scene_object_10.png", has 28 characters. The attribute lets the
// compiler check the arguments against a literal format.
[[gnu::format(printf, 1, 2)]] std::string fmt(const char* f, ...) {
    char s[80];
    va_list args;
    va_start(args, f);
    std::vsnprintf(s, sizeof s, f, args);
    va_end(args);
    return s;
}

// The creation step's node table, written out from the level's point of view.
std::vector<Row> expectedRows(int level, bool soundOn) {
    // Two thumbnails move with the level: the seventh has x 725 on level 2 and 752 elsewhere, and
    // the eighth is at (825, 39) from level 8 on and at (829, 35) before.
    const int thumbX[10] = {50, 127, 218, 293, 370, 661, level == 2 ? 725 : 752, level >= 8 ? 825 : 829, 904, 980};
    const int thumbY[10] = {41, 41, 37, 39, 36, 31, 35, level >= 8 ? 39 : 35, 40, 43};
    // The background comes first. All nodes are expected at z-order 0, so the order of the
    // children alone decides what lies on top.
    std::vector<Row> rows = {
        {"Sprite", fmt("level_%d_bg.png", level), 508, 420, true},
        {"Sprite", "play_bg.png", -1, -1, true},
        {"Sprite", "hint_button.png", 513, 43, false},
        {"Sprite", "home_button.png", 973, 736, false},
        {"Sprite", "pause_button.png", 48, 739, false},
    };
    for (int k = 1; k <= 10; ++k)
        rows.push_back({"Sprite", fmt("level_%d_thub_object_%02d.png", level, k), float(thumbX[k - 1]),
                        float(thumbY[k - 1]), false});
    // Found objects change their file pattern after level 5: object 9 is "level_5_scene_09.png"
    // there but "level_6_scene_object_09.png" on level 6. Positions come from the catalogue
    // itself; the LevelCatalogue test holds the spot values for them.
    for (int k = 1; k <= 10; ++k) {
        const DesignPoint p = levelRecord(level).objects[k - 1];
        rows.push_back({"Sprite",
                        fmt(level <= 5 ? "level_%d_scene_%02d.png" : "level_%d_scene_object_%02d.png", level, k),
                        p.x, p.y, true});
    }
    // The inner quotes belong to the expected text, because describe() is compared with the
    // label's string in quotes.
    rows.push_back({"Label", "\"0\"", 610, 120, false});
    rows.push_back({"Label", "\"*\"", 696, 117, false});
    rows.push_back({"Label", "\"00:00\"", 417, 118, false});
    rows.push_back({"Sprite", soundOn ? "sound_button.png" : "muteSound.png", 304, 118, false});
    return rows;
}

// Compares the layer's children with the table one by one. The size is asserted first because the
// loop indexes the children by row; a failed ASSERT leaves only this helper, not the calling test.
void expectScreen(const engine::Layer& layer, int level, float w, float h, bool soundOn) {
    const std::vector<Row> rows = expectedRows(level, soundOn);
    ASSERT_EQ(layer.children().size(), rows.size());
    // At 1280x720 this gives sx = 1.25, sy = 0.9375 and avg = 1.09375. Positions use sx and sy for
    // every row; only the node's scale depends on the frame flag.
    const float sx = w / 1024, sy = h / 768, avg = (sx + sy) / 2;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const engine::Node& n = *layer.children()[i];
        SCOPED_TRACE("level " + std::to_string(level) + " row " + std::to_string(i + 1) + " " + r.shows);
        EXPECT_EQ(n.kind(), r.kind);
        EXPECT_EQ(n.describe(), r.shows);
        EXPECT_FLOAT_EQ(n.position().x, r.x < 0 ? w / 2 : r.x * sx);
        EXPECT_FLOAT_EQ(n.position().y, r.y < 0 ? h / 2 : r.y * sy);
        EXPECT_FLOAT_EQ(n.scaleX(), r.frame ? sx : avg);
        EXPECT_FLOAT_EQ(n.scaleY(), r.frame ? sy : avg);
        EXPECT_EQ(n.zOrder(), 0);
        EXPECT_EQ(n.opacity(), 255);
    }
}

// Builds a new game for each level, so nothing carries over between the levels of a loop. If the
// level can't be entered, the ASSERT ends this call and the test's loop goes on with the next
// number.
void checkLevelScreen(int n, int w, int h) {
    SCOPED_TRACE(n);
    GameHarness game(w, h);
    auto* level = testing_support::enterLevel(game, n);
    ASSERT_NE(level, nullptr);
    // The clock has run during the fade in; the table's "00:00" is the text at creation.
    level->timeLabel->setString("00:00");
    expectScreen(*level, n, float(w), float(h), true);
    EXPECT_EQ(level->winSize, (engine::Size{float(w), float(h)}));
    EXPECT_EQ(level->timeLabel->color(), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(level->hintCountLabel->color(), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(level->scoreLabel->fontSize(), 35);
    EXPECT_EQ(level->scoreLabel->font(), "Arial");
}

}  // namespace

TEST(LevelScreen, EveryNodeAtItsPlaceAt1024x768) {
    // The levels sit at the table's turning points: 2 for the moved seventh thumbnail, 5 and 6 on
    // either side of the file name change, 8 for the moved eighth thumbnail, 15 for a two-digit
    // number.
    for (int n : {1, 2, 5, 6, 8, 15}) checkLevelScreen(n, 1024, 768);
}

TEST(LevelScreen, EveryNodeAtItsPlaceAt1280x720) {
    // In this window sx, sy and their average all differ, so a node scaled by the wrong one shows
    // up; at 1024x768 all three are 1.
    for (int n : {1, 2, 5, 6, 8, 15}) checkLevelScreen(n, 1280, 720);
}

// Uses literal results instead of expectScreen's formula, so an error shared by the formula and
// the game would still be noticed.
TEST(LevelScreen, WideWindowNumbersAsAPlayerMeasuresThem) {
    GameHarness game(1280, 720);
    auto* level = testing_support::enterLevel(game, 7);
    ASSERT_NE(level, nullptr);
    EXPECT_FLOAT_EQ(level->scaleX, 1.25f);
    EXPECT_FLOAT_EQ(level->scaleY, 0.9375f);
    // The home button's design point (973, 736) becomes 973 * 1.25 = 1216.25 and 736 * 0.9375 =
    // 690.
    EXPECT_EQ(level->homeButton->position(), (engine::Vec2{1216.25f, 690}));
    EXPECT_EQ(level->playPanel->position(), (engine::Vec2{640, 360}));
    EXPECT_FLOAT_EQ(level->homeButton->scaleX(), 1.09375f);
    game.take();
    game.run("dump");
    // After the name come x, y, both scales and the opacity. The background's design point (508,
    // 420) gives 508 * 1.25 = 635 and 420 * 0.9375 = 393.75.
    EXPECT_TRUE(game.has("node 1 Sprite level_7_bg.png 635 393.75 1.25 0.9375 255"));
    EXPECT_TRUE(game.has("node 1 Sprite home_button.png 1216.25 690 1.09375 1.09375 255"));
}

TEST(LevelScreen, CreationTraceInOrderWithTheHostCommandOfLevelOneOnly) {
    struct Case {
        int level;
        bool command;
    };
    for (const Case c : {Case{1, true}, Case{2, false}, Case{15, false}}) {
        SCOPED_TRACE(c.level);
        GameHarness game;
        game.run(testing_support::designTap(mainmenu::kPlay.position) + "\nwait 1.4");
        game.take();
        // Waiting 0.3 seconds is just long enough for the level to be created, so the trace ends
        // with the start of the fade.
        game.run(testing_support::designTap(levelselect::levelButtonPosition(c.level)) + "\nwait 0.3");
        std::vector<std::string> expected = {"audio effect Button Tap.wav"};
        // This entry is copied from the trace, so its text isn't checked here. What is fixed is
        // that exactly one line stands between the tap sound and the scene line.
        expected.push_back(game.trace().at(1));  // the touch end's log line
        expected.push_back("scene LevelScene" + std::to_string(c.level));
        // The command belongs after the scene line and before the size logs; the comparison of the
        // whole trace holds it to that place.
        if (c.command) expected.push_back("host chartboost interstitial");
        for (const char* line : {"log Width=1024.000000", "log Height=768.000000", "audio resume-effects",
                                 "audio resume-music", "audio music BGM_Level.mp3 loop", "transition fade 1"})
            expected.push_back(line);
        EXPECT_EQ(game.take(), expected);
    }
}

TEST(LevelScreen, LevelOneSendsItsCommandAtEveryCreationAndRestart) {
    GameHarness game;
    auto* level = testing_support::enterLevel(game, 1);
    ASSERT_NE(level, nullptr);
    game.take();
    game.run(testing_support::designTap(levellayout::kPauseButton.position));
    game.run(testing_support::designTap(levellayout::kPausePopupRestart.position) + "\nwait 1.2");
    // A restart creates the level again without passing through the level select, so the level's
    // own command is the only host line.
    EXPECT_EQ(game.lines("host"), std::vector<std::string>{"host chartboost interstitial"});
    EXPECT_TRUE(game.has("scene LevelScene1"));
    game.take();
    game.run("back\nwait 0.1");
    game.run(testing_support::enterLevelScript(1));
    // This time the way leads through the level select, which sends its advertising line before
    // the level is created. The outer parentheses keep the commas inside the braces from splitting
    // the macro's arguments.
    EXPECT_EQ(game.lines("host"), (std::vector<std::string>{std::string("host ") + hiddenten::advertisingUnitId,
                                                           "host chartboost interstitial"}));
}

TEST(LevelScreen, OtherLevelsNeverSendACommandAtCreation) {
    for (int n = 2; n <= kLevelCount; ++n) {
        SCOPED_TRACE(n);
        GameHarness game;
        game.run(testing_support::designTap(mainmenu::kPlay.position) + "\nwait 1.4");
        // Drops the lines of the level select, including its advertising command. Without this the
        // check for no host lines would fail on every level.
        game.take();
        game.run(testing_support::designTap(levelselect::levelButtonPosition(n)) + "\nwait 1.4");
        EXPECT_TRUE(game.has("scene " + levelClassName(n)));
        EXPECT_TRUE(game.lines("host").empty());
    }
}

TEST(LevelScreen, WithSoundOffNoMusicStartsAndTheSwitchShowsMute) {
    GameHarness game;
    game.run(testing_support::designTap(mainmenu::kSoundOn.position) + "\nwait 0.3");
    ASSERT_EQ(MUSIC, 0);
    game.run(testing_support::designTap(mainmenu::kPlay.position) + "\nwait 1.4");
    game.take();
    game.run(testing_support::designTap(levelselect::levelButtonPosition(6)) + "\nwait 1.4");
    // With sound off the creation step stops effects and music where it would otherwise resume
    // them and start the level's track. The exact list also shows that the tap itself made no
    // sound.
    EXPECT_EQ(game.lines("audio"), (std::vector<std::string>{"audio stop-effects", "audio stop-music"}));
    auto* level = testing_support::levelOn(game, 6);
    ASSERT_NE(level, nullptr);
    level->timeLabel->setString("00:00");
    expectScreen(*level, 6, 1024, 768, false);
}

TEST(LevelScreen, FreshLevelStateAndTheClockScheduled) {
    GameHarness game;
    auto* level = testing_support::enterLevel(game, 3);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->rightCount, 0);
    EXPECT_EQ(level->score, 0);
    EXPECT_EQ(level->buttonTapMark, 0);
    // The empty braces value-initialise the array, so this compares with ten zeros.
    EXPECT_EQ(level->foundFlags, (std::array<int, 10>{}));
    EXPECT_EQ(level->hintCountLabel->string(), "*");
    EXPECT_TRUE(level->isScheduled("timer"));
    EXPECT_TRUE(level->isTouchEnabled());
    EXPECT_TRUE(level->isKeypadEnabled());
    for (auto* member : {level->overlay, level->board}) EXPECT_EQ(member, nullptr);
    EXPECT_EQ(level->popupMenu, nullptr);
    EXPECT_EQ(level->completeMenu, nullptr);
    EXPECT_EQ(level->penaltyLabel, nullptr);
    EXPECT_EQ(level->rewardLabel, nullptr);
}

TEST(LevelScreen, AFailedSetUpLeavesAnEmptySceneAndDoesNothingElse) {
    GameHarness game;
    game.run(testing_support::designTap(mainmenu::kPlay.position) + "\nwait 1.4");
    game.take();
    // Set only after the level select exists, so that the single failure falls on the level's
    // layer.
    engine::testhooks::failNextLayerInits(game.engine(), 1);
    game.run(testing_support::designTap(levelselect::levelButtonPosition(1)) + "\nwait 1.4");
    EXPECT_TRUE(game.lines("host").empty());
    EXPECT_TRUE(game.lines("audio music").empty());
    EXPECT_FALSE(game.has("scene LevelScene1"));
    EXPECT_TRUE(game.has("log error: LevelScene1 could not be set up; its scene stays empty"));
    // The failed level has no layer to ask for, so the test looks at the scene the director is
    // running.
    engine::Scene* shown = engine::director().runningScene();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->children().empty());
    game.run("tap 500 300\nback\nwait 1");  // nothing there to take them, and nothing breaks
}

TEST(LevelScreen, NoLevelOutsideOneToFifteen) {
    GameHarness game;
    game.take();
    for (int n : {0, 16, -3}) EXPECT_EQ(levelScene(n), nullptr);
    // Each of the three refused numbers must log its own error as well as return null.
    EXPECT_EQ(game.lines("log error").size(), 3u);
}

TEST(LevelCatalogue, PositionsLieInThePlayAreaAndSpotValuesMatch) {
    for (const LevelRecord& r : kLevels)
        for (const DesignPoint& p : r.objects) {
            EXPECT_TRUE(p.x >= 44 && p.x <= 962 && p.y >= 196 && p.y <= 690) << r.number;
        }
    struct Spot {
        int level, k;
        float x, y;
    };
    // The spots include the limits used above: level 10 has the lowest x, 44; level 9 the lowest
    // y, 196; level 8 the highest y, 690. The values are whole numbers that a float holds exactly,
    // so plain equality is enough.
    for (const Spot s : {Spot{1, 1, 354, 376}, Spot{2, 7, 845, 246}, Spot{5, 9, 902, 674}, Spot{8, 5, 881, 690},
                         Spot{9, 10, 50, 196}, Spot{10, 3, 44, 291}, Spot{12, 7, 100, 400},
                         Spot{15, 10, 930, 674}}) {
        const DesignPoint p = levelRecord(s.level).objects[s.k - 1];
        EXPECT_EQ(p.x, s.x) << s.level << "/" << s.k;
        EXPECT_EQ(p.y, s.y) << s.level << "/" << s.k;
    }
    for (int n = 1; n <= kLevelCount; ++n) {
        // The chain ends at level 15 with 0, a number for which levelScene returns null.
        EXPECT_EQ(levelRecord(n).nextLevel, n == 15 ? 0 : n + 1);
        EXPECT_EQ(levelRecord(n).nextItemPressFeedback, n != 5);
        EXPECT_EQ(levelRecord(n).hostCommandAtCreation != nullptr, n == 1);
        EXPECT_EQ(levelRecord(n).tapSound, n == 1 ? TapSound::ClickedSound3 : TapSound::ClickedSound4);
    }
}
