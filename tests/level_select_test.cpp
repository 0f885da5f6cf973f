// The level select: its grid, its buttons and the ways out, through taps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/HostCommands.h"
#include "common/Sound.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "scenes/LevelScene.h"
#include "support/Fixtures.h"
#include "support/GameHarness.h"
#include "support/LevelDriver.h"

using hiddenten::LevelScene;
using testing_support::designTap;
using testing_support::GameHarness;

namespace {

// From the main menu's play button to the level select, ready for touches.
LevelScene* openSelect(GameHarness& game) {
    // The wait outlasts the one-second fade, because touches made under a fade are not taken.
    game.run(designTap(hiddenten::mainmenu::kPlay.position) + "\nwait 1.4");
    return game.layerAs<LevelScene>();
}

// Design points with y growing upwards, so the top row comes first. Level n sits at column (n - 1)
// % 5 and row (n - 1) / 5: level 9 gives column 3 and row 1, which is (676, 363). They are written
// out here so that the tests don't depend on levelButtonPosition for their expectations.
const float kColumns[5] = {178, 341, 509, 676, 841};
const float kRows[3] = {504, 363, 221};

}  // namespace

TEST(LevelSelect, TheGridTheBoardTheHeadingAndTheBackButtonAtAWideWindow) {
    GameHarness game(1280, 720);
    LevelScene* select = openSelect(game);
    ASSERT_NE(select, nullptr);
    const float sx = 1.25f, sy = 0.9375f, avg = 1.09375f;
    struct Row {
        engine::Sprite* sprite;
        const char* image;
        float x, y, scaleX, scaleY;
    };
    // The order of the rows is the expected order of the layer's children: background, back
    // button, heading, board, then the fifteen buttons.
    std::vector<Row> rows = {
        {select->background, "bg.png", 640, 360, sx, sy},
        {select->backButton, "level_back_button.png", 91 * sx, 693 * sy, avg, avg},
        {select->headingSprite, "level_label.png", 514 * sx, 690 * sy, avg, avg},
        {select->levelBoard, "level_board.png", 514 * sx, 360 * sy, sx, sy},
    };
    std::vector<std::string> names;
    // All names are stored before any c_str() is taken. The rows keep bare pointers, and a later
    // push_back could reallocate the vector and leave them dangling; for the same reason names
    // must outlive rows.
    for (int n = 1; n <= 15; ++n) names.push_back("level_" + std::to_string(n) + ".png");
    // The levelButtons array is indexed by level number, from 1, while names counts from 0.
    for (int n = 1; n <= 15; ++n)
        rows.push_back({select->levelButtons[n], names[n - 1].c_str(), kColumns[(n - 1) % 5] * sx,
                        kRows[(n - 1) / 5] * sy, sx, sy});
    // Guards the indexing below and rules out extra children.
    ASSERT_EQ(select->children().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.image);
        EXPECT_EQ(select->children()[i].get(), r.sprite);  // drawn in table order
        EXPECT_EQ(r.sprite->texture()->name, r.image);
        EXPECT_FLOAT_EQ(r.sprite->position().x, r.x);
        EXPECT_FLOAT_EQ(r.sprite->position().y, r.y);
        EXPECT_FLOAT_EQ(r.sprite->scaleX(), r.scaleX);
        EXPECT_FLOAT_EQ(r.sprite->scaleY(), r.scaleY);
    }
}

TEST(LevelSelect, EachLevelButtonOpensItsLevelAfterAThirdOfASecondThroughAOneSecondFade) {
    for (int n = 1; n <= 15; ++n) {
        SCOPED_TRACE(n);
        GameHarness game;
        ASSERT_NE(openSelect(game), nullptr);
        game.take();
        game.run(designTap(kColumns[(n - 1) % 5], kRows[(n - 1) / 5]));
        EXPECT_EQ(game.lines("audio effect"),
                  std::vector<std::string>{"audio effect Button Tap.wav"});
        // The two waits add up to 0.3 seconds: nothing may open at 0.283, and one frame later the
        // scene must be there.
        game.run("wait 0.283");
        EXPECT_TRUE(game.lines("scene").empty());
        game.run("wait 0.017");
        EXPECT_EQ(game.lines("scene"),
                  std::vector<std::string>{"scene LevelScene" + std::to_string(n)});
        EXPECT_TRUE(game.has("transition fade 1"));
        // Under the fade no touch is taken; once it is over the level is the running layer.
        game.run("wait 0.983");
        // At 0.983 seconds the fade still runs; 0.034 more brings it to 1.017, past its one
        // second.
        EXPECT_TRUE(engine::director().inTransition());
        game.run("wait 0.034");
        EXPECT_FALSE(engine::director().inTransition());
        ASSERT_NE(game.layer(), nullptr);
        EXPECT_EQ(game.layer()->className(), "LevelScene" + std::to_string(n));
    }
}

TEST(LevelSelect, ASecondTapWhileALevelIsPendingRepeatsOnlySoundAndPress) {
    GameHarness game;
    LevelScene* select = openSelect(game);
    ASSERT_NE(select, nullptr);
    game.take();
    // The second tap lands 0.1 seconds into the first one's 0.3 second delay. Both play the sound,
    // but the level opens on the first tap's time.
    game.run(designTap(341, 504) + "\nwait 0.1\n" + designTap(341, 504) + "\nwait 0.2");
    EXPECT_EQ(game.lines("audio effect").size(), 2u);
    EXPECT_EQ(game.lines("scene"), std::vector<std::string>{"scene LevelScene2"});
    // Runs well past the moment when a delay started by the second tap would have ended. Reading
    // the lines doesn't remove them, so the list must still hold the single scene.
    game.run("wait 1.5");
    EXPECT_EQ(game.lines("scene"), std::vector<std::string>{"scene LevelScene2"});
}

// The button starts with separate scales of 1.25 and 0.9375, but the press feedback sets both axes
// alike and does not bring the original pair back.
TEST(LevelSelect, PressFeedbackLeavesALevelButtonAtTheUniformScale) {
    GameHarness game(1280, 720);
    LevelScene* select = openSelect(game);
    ASSERT_NE(select, nullptr);
    game.run(designTap(676, 363) + "\nwait 0.2");  // level 9
    // The pressed size is 1.2 times the average scale: 2.1875 * 1.2 * 0.5 = 1.3125. It is worked
    // out in double and then rounded to float for the comparison.
    EXPECT_FLOAT_EQ(select->levelButtons[9]->scaleX(), float((1.25 + 0.9375) * 1.2 * 0.5));
    EXPECT_FLOAT_EQ(select->levelButtons[9]->scaleY(), float((1.25 + 0.9375) * 1.2 * 0.5));
    game.run("wait 0.2");  // the old scene still runs under the fade
    EXPECT_FLOAT_EQ(select->levelButtons[9]->scaleX(), 1.09375f);
    EXPECT_FLOAT_EQ(select->levelButtons[9]->scaleY(), 1.09375f);
}

TEST(LevelSelect, ButtonEdgesHitAndTheGapsOnlyMoveTheTouchPoint) {
    // Taken from the fixture picture, so the edges follow if the picture changes. In the default
    // window the scale is 1, so the picture's size is also the button's size. The same size is
    // used for level 15's button.
    const float w = float(testing_support::fixtureWidth("level_1.png"));
    const float h = float(testing_support::fixtureHeight("level_1.png"));
    struct Case {
        float x, y;
        const char* opens;  // nullptr: nothing
    };
    // Points exactly on an edge or corner count as hits, and half a unit outside is a miss. The
    // midpoints between columns, (178 + 341) / 2 = 259.5, and between rows, (504 + 363) / 2 =
    // 433.5, lie in the gaps.
    const Case cases[] = {
        {178 - w / 2, 504, "scene LevelScene1"},  {178 + w / 2, 504 + h / 2, "scene LevelScene1"},
        {178 - w / 2 - 0.5f, 504, nullptr},       {(178 + 341) / 2.f, 504, nullptr},
        {509, (504 + 363) / 2.f, nullptr},        {514, 690, nullptr},  // heading
        {841, 221 - h / 2, "scene LevelScene15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        GameHarness game;
        LevelScene* select = openSelect(game);
        ASSERT_NE(select, nullptr);
        game.take();
        // Script coordinates count y from the top while touchPoint counts from the bottom, hence
        // 768 - y: design y 504 is sent as 264.
        game.run("down " + std::to_string(c.x) + " " + std::to_string(768 - c.y));
        EXPECT_FLOAT_EQ(select->touchPoint.x, c.x);
        EXPECT_FLOAT_EQ(select->touchPoint.y, c.y);
        // The finger is lifted far from every button, and the level still opens, so the point of
        // the touch down decides. The release is only logged, with y turned over: 768 - 5 = 763.
        game.run("up 5 5\nwait 0.3");
        EXPECT_TRUE(game.has("log x==>5.000000,y==>763.000000"));
        EXPECT_EQ(game.lines("audio effect").size(), c.opens ? 1u : 0u);
        if (c.opens)
            EXPECT_EQ(game.lines("scene"), std::vector<std::string>{c.opens});
        else
            EXPECT_TRUE(game.lines("scene").empty());
    }
}

TEST(LevelSelect, BackButtonFadesToTheMenuBackKeyLeavesAtOnceWithoutSound) {
    {
        GameHarness game;
        ASSERT_NE(openSelect(game), nullptr);
        game.take();
        // The back button has the same 0.3 second delay as the level buttons, checked one frame on
        // either side.
        game.run(designTap(91, 693) + "\nwait 0.283");
        EXPECT_TRUE(game.lines("scene").empty());
        game.run("wait 0.017");
        EXPECT_TRUE(game.has("scene HelloWorld"));
        EXPECT_TRUE(game.has("transition fade 1"));
    }
    {
        GameHarness game;
        ASSERT_NE(openSelect(game), nullptr);
        game.take();
        // The back key has no delay: the scene line appears without any wait, and the layer itself
        // changes on the next frame.
        game.run("back");
        EXPECT_EQ(game.lines("transition"), std::vector<std::string>{"transition none"});
        EXPECT_TRUE(game.has("scene HelloWorld"));
        EXPECT_TRUE(game.lines("audio effect").empty());
        game.run("wait 0.017");  // the next frame
        ASSERT_NE(game.layer(), nullptr);
        EXPECT_EQ(game.layer()->className(), "HelloWorld");
    }
}

TEST(LevelSelect, OneAdvertisingCommandAtEveryCreationAndTheMenusMusicGoesOn) {
    GameHarness game;
    // Clears what the main menu wrote at start-up, so that the exact lists below cover only the
    // way to the level select.
    game.take();
    ASSERT_NE(openSelect(game), nullptr);
    EXPECT_EQ(game.lines("host"),
              std::vector<std::string>{std::string("host ") + hiddenten::advertisingUnitId});
    EXPECT_EQ(game.lines("audio"),
              std::vector<std::string>{"audio effect Button Tap.wav"});  // play's tap only
    game.run("back\nwait 0.1");
    ASSERT_NE(openSelect(game), nullptr);
    // Nothing was taken since the first visit, so this is the total for both: one command for each
    // creation and none for the return to the menu.
    EXPECT_EQ(game.lines("host").size(), 2u);
}

TEST(LevelSelect, WithSoundOffTheButtonsAreSilentButWork) {
    GameHarness game;
    game.run(designTap(hiddenten::mainmenu::kSoundOn.position) + "\nwait 0.3");
    ASSERT_EQ(hiddenten::MUSIC, 0);
    ASSERT_NE(openSelect(game), nullptr);
    game.take();
    // Column 2 and row 2, counted from 0, make level 2 * 5 + 2 + 1 = 13.
    game.run(designTap(509, 221) + "\nwait 0.3");
    EXPECT_TRUE(game.lines("audio effect").empty());
    EXPECT_TRUE(game.has("scene LevelScene13"));
}

TEST(LevelSelect, ACatalogueOfAnySizeTheBoardHoldsLaysOutInRowsOfFiveWithNoButtonOverAnother) {
    using hiddenten::levelselect::levelButtonPosition;
    const float w = float(testing_support::fixtureWidth("level_1.png"));
    const float h = float(testing_support::fixtureHeight("level_1.png"));
    // The counts cover a lone button, rows left partly empty, full rows, and the first button of a
    // new row.
    for (int count : {1, 4, 5, 6, 10, 11, 15}) {
        SCOPED_TRACE(std::to_string(count) + " levels");
        // Rounds up: 5 levels give 9 / 5 = 1 row, 6 levels give 10 / 5 = 2.
        const int rows = (count + 4) / 5;
        for (int a = 1; a <= count; ++a) {
            const hiddenten::DesignPoint p = levelButtonPosition(a, count);
            // Columns don't depend on the count, so a row that isn't full starts at the left and
            // is not centred.
            EXPECT_FLOAT_EQ(p.x, kColumns[(a - 1) % 5]) << "level " << a;
            // The rows stay in the board's band, the top row first.
            EXPECT_LE(p.y, kRows[0]);
            EXPECT_GE(p.y, kRows[2]);
            // Level a - 5 has the same column one row up, so this keeps the rows in falling order
            // of y.
            if (a > 5) {
                EXPECT_LT(p.y, levelButtonPosition(a - 5, count).y) << "level " << a;
            }
            for (int b = a + 1; b <= count; ++b) {
                const hiddenten::DesignPoint q = levelButtonPosition(b, count);
                // Two buttons of equal size are apart once their centres differ by more than a
                // full width or a full height; one axis is enough.
                EXPECT_TRUE(std::abs(p.x - q.x) > w || std::abs(p.y - q.y) > h)
                    << "levels " << a << " and " << b << " overlap";
            }
        }
        if (rows == 1) {
            EXPECT_FLOAT_EQ(levelButtonPosition(1, count).y, kRows[1])
                << "one row sits in the middle";
        }
    }
    // The game's own fifteen are the board as drawn.
    for (int n = 1; n <= 15; ++n) {
        // Calls the form without a count, the one used to tap levels in the other tests, and
        // expects exactly the drawn values with no rounding allowed.
        EXPECT_EQ(levelButtonPosition(n).x, kColumns[(n - 1) % 5]);
        EXPECT_EQ(levelButtonPosition(n).y, kRows[(n - 1) / 5]);
    }
}
