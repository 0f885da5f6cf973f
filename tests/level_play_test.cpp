// Play in a level: finds, misses, the play area, the button tap mark and the
// end of a level, through taps as a player makes them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "support/GameHarness.h"
#include "support/LevelDriver.h"

using testing_support::designTap;
using testing_support::enterLevel;
using testing_support::findAllScript;
using testing_support::GameHarness;
using namespace hiddenten;

namespace {

// Takes raw view coordinates, unlike designTap, so the bounds test does its own conversion. The
// points used there need at most five decimals at either window size, for instance 720 - 144.5 *
// 0.9375 = 584.53125, so the six decimals of std::to_string lose nothing at the edges.
std::string viewTap(float x, float y) { return "tap " + std::to_string(x) + " " + std::to_string(y); }

// Trace lines of play only: log lines but the touch ends, and the sounds.
std::vector<std::string> playLines(const std::vector<std::string>& trace) {
    std::vector<std::string> out;
    for (const auto& l : trace)
        if ((l.starts_with("log ") && !l.starts_with("log x==>")) || l.starts_with("audio effect")) out.push_back(l);
    return out;
}

// The text is the sole filter, so any label with the same words would count. Both callers have
// passed a score of -5 by then (-10 and -2500), so the score text can't be taken for a penalty.
std::vector<engine::Label*> labelsShowing(const Level& level, const std::string& text) {
    std::vector<engine::Label*> out;
    for (const auto& c : level.children())
        if (auto* l = dynamic_cast<engine::Label*>(c.get()); l && l->string() == text) out.push_back(l);
    return out;
}

}  // namespace

// Runs at the design size, where the ratios are 1, and at 1280x720, where a missing or swapped
// ratio shows.
TEST(LevelPlay, TheFirstMissCostsFiveWithSoundRedLabelAndThreeLogLines) {
    for (const auto& [w, h] : {std::pair{1024, 768}, std::pair{1280, 720}}) {
        SCOPED_TRACE(w);
        GameHarness game(w, h);
        auto* level = enterLevel(game, 1);
        ASSERT_NE(level, nullptr);
        game.take();
        game.run(designTap(500, 650));
        // At 1280x720 the design point (500, 650) becomes (625, 609.375). The divisors are floats
        // because w and h are ints, and 1280 / 1024 would give 1.
        const float x = w / 1024.f * 500, y = h / 768.f * 650;
        // The whole trace is compared, so order counts: sound, the three play lines, then the
        // touch end when the finger lifts.
        EXPECT_EQ(game.take(), (std::vector<std::string>{"audio effect Wrong_tap.wav", "log faluse no objects found",
                                                        "log score is -5", "log right count is 0",
                                                        engine::format("log x==>%f,y==>%f", double(x), double(y))}));
        EXPECT_EQ(level->score, -5);
        EXPECT_EQ(level->scoreLabel->string(), "-5");
        engine::Label* penalty = level->penaltyLabel;
        ASSERT_NE(penalty, nullptr);
        EXPECT_EQ(penalty->string(), "-5");
        EXPECT_EQ(penalty->color(), (engine::Color3B{255, 0, 0}));
        EXPECT_EQ(penalty->fontSize(), 30);
        EXPECT_EQ(penalty->position(), (engine::Vec2{x, y}));
        // The window ratio is held in the skew while the scale stays 1, so code that reads the
        // label's scale does not see the stretch.
        EXPECT_FLOAT_EQ(penalty->skewX(), w / 1024.f);
        EXPECT_FLOAT_EQ(penalty->skewY(), h / 768.f);
        EXPECT_EQ(penalty->scaleX(), 1);
        EXPECT_EQ(penalty->zOrder(), 0);
        // The label rises while still opaque: halfway it has moved but its opacity is untouched.
        // By 0.517 s it has stopped and is fully transparent.
        game.run("wait 0.25");
        EXPECT_GT(penalty->position().y, y);
        EXPECT_EQ(penalty->opacity(), 255);
        game.run("wait 0.267");
        // Fifty screen points plus one design point of height, whatever the window.
        EXPECT_FLOAT_EQ(penalty->position().y, y + 50 + h / 768.f);
        EXPECT_FLOAT_EQ(penalty->position().x, x);
        EXPECT_EQ(penalty->opacity(), 0);
        // A spent label is invisible, not removed, so the pointer in penaltyLabel still refers to
        // a live child.
        EXPECT_EQ(penalty->parent(), level);
    }
}

// A find pays before it sounds, whereas a miss sounds before it costs. Object 3 sits at index 2 in
// the thumbs, the objects and the flags.
TEST(LevelPlay, AFindDimsTheThumbHidesTheObjectAndPaysTen) {
    GameHarness game;
    auto* level = enterLevel(game, 1);
    ASSERT_NE(level, nullptr);
    game.take();
    game.run(designTap(436, 349));  // object 3
    EXPECT_EQ(playLines(game.take()), (std::vector<std::string>{"log score is 10", "audio effect Correct_tap.wav",
                                                                "log right count is 1"}));
    EXPECT_EQ(level->listThumbs[2]->opacity(), 100);
    EXPECT_EQ(level->hiddenObjects[2]->scaleX(), 0);
    EXPECT_EQ(level->hiddenObjects[2]->scaleY(), 0);
    // 123 is the value that stands for found, and 0 for not found. The other nine flags are
    // compared too, so a find that spills over to a neighbour fails here.
    EXPECT_EQ(level->foundFlags, (std::array<int, 10>{0, 0, 123, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(level->rightCount, 1);
    EXPECT_EQ(level->scoreLabel->string(), "10");
    ASSERT_NE(level->rewardLabel, nullptr);
    EXPECT_EQ(level->rewardLabel->string(), "+10");
    EXPECT_EQ(level->rewardLabel->color(), (engine::Color3B{255, 255, 0}));
    EXPECT_EQ(level->rewardLabel->position(), (engine::Vec2{436, 349}));
    // The burst is the last child: z 2 puts it above everything at z 0.
    auto* burst = dynamic_cast<engine::ParticleSystem*>(level->children().back().get());
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->describe(), "Right_click.plist");
    EXPECT_EQ(burst->zOrder(), 2);
    EXPECT_EQ(burst->position(), (engine::Vec2{436, 349}));
    // The neighbours on both sides and the two ends are sampled, to catch an index that is off by
    // one.
    for (int k : {0, 1, 3, 9}) {
        EXPECT_EQ(level->listThumbs[k]->opacity(), 255);
        EXPECT_EQ(level->hiddenObjects[k]->scaleX(), 1);
    }
}

TEST(LevelPlay, PlayAreaBoundsAreStrict) {
    struct Case {
        float dx, dy;  // design point
        bool inside;
    };
    // A point lying on x 22, x 1000, y 144 or y 714 is outside, and half a design point further in
    // is inside. The last four points lie well beyond each edge.
    const Case cases[] = {
        {22, 400, false},    {22.5f, 400, true},   {1000, 400, false}, {999.5f, 400, true},
        {500, 144, false},   {500, 144.5f, true},  {500, 714, false},  {500, 713.5f, true},
        {10, 400, false},    {500, 100, false},    {500, 740, false},  {1010, 400, false},
    };
    for (const auto& [w, h] : {std::pair{1024, 768}, std::pair{1280, 720}})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(w) + " " + std::to_string(c.dx) + "," + std::to_string(c.dy));
            GameHarness game(w, h);
            auto* level = enterLevel(game, 1);
            ASSERT_NE(level, nullptr);
            game.take();
            // View coordinates, worked out here: y runs downwards from the top.
            game.run(viewTap(w / 1024.f * c.dx, h - h / 768.f * c.dy));
            // The inside points hit no object, so they show up as a miss: 5 off, one count line
            // and one sound. Outside, the tap must leave no trace of play at all, not even the
            // right count.
            EXPECT_EQ(level->score, c.inside ? -5 : 0);
            EXPECT_EQ(game.lines("log right count").size(), c.inside ? 1u : 0u);
            EXPECT_EQ(game.lines("audio").size(), c.inside ? 1u : 0u);
        }
}

TEST(LevelPlay, AButtonTapMarkPaysForTheNextMissButNotForAFind) {
    GameHarness game;
    auto* level = enterLevel(game, 2);
    ASSERT_NE(level, nullptr);
    // The sound switch, then two misses: the first is free.
    game.run(designTap(levellayout::kSoundOn.position));
    // The switch at y 118 lies below the play area, which starts above 144, so its own tap does
    // not use up the mark it sets.
    EXPECT_EQ(level->buttonTapMark, 1000);
    game.take();
    game.run(designTap(500, 650));
    // A miss paid for by the mark drops the sound, the "no objects found" line and the score line.
    // The right count is still logged.
    EXPECT_EQ(playLines(game.take()), std::vector<std::string>{"log right count is 0"});
    EXPECT_EQ(level->buttonTapMark, 0);
    EXPECT_EQ(level->score, 0);
    EXPECT_EQ(level->scoreLabel->string(), "0");
    game.run(designTap(500, 650));
    EXPECT_EQ(level->score, -5);

    // The hint button, a find, then a miss: the find leaves the mark, the miss uses it.
    game.run(designTap(levellayout::kHintButton.position));
    game.run(designTap(372, 421));  // object 1
    EXPECT_EQ(level->buttonTapMark, 1000);
    // The score was -5 from the second miss, and the find adds 10. The next miss is covered by the
    // mark, so it stays at 5.
    EXPECT_EQ(level->score, 5);
    game.run(designTap(500, 650));
    EXPECT_EQ(level->score, 5);
    EXPECT_EQ(level->buttonTapMark, 0);
}

// One touch does two things in a fixed order: the button acts first and sets the mark, then the
// same touch is judged as a miss and spends it. The other way round, opening the popup here would
// cost 5 and leave a mark behind.
TEST(LevelPlay, TheHomeButtonsEdgeInThePlayAreaUsesItsOwnMark) {
    GameHarness game;
    auto* level = enterLevel(game, 3);
    ASSERT_NE(level, nullptr);
    game.take();
    // The home button's box reaches below y 714; this touch is in both.
    game.run(designTap(980, 712.5f));
    EXPECT_NE(level->popupMenu, nullptr);
    EXPECT_FALSE(level->isTouchEnabled());
    EXPECT_EQ(playLines(game.take()),
              (std::vector<std::string>{"log 1", "audio effect Button Tap.wav", "log right count is 0"}));
    EXPECT_EQ(level->buttonTapMark, 0);
    EXPECT_EQ(level->score, 0);
}

TEST(LevelPlay, AFoundObjectIsOutOfPlayEvenAtItsVeryCentre) {
    // The zero offset is the hard case: an object scaled to 0 has shrunk to a point, and a box
    // test that counts its edges still finds that point inside. Both taps must be ordinary misses,
    // 10 - 5 = 5.
    for (const float offset : {0.0f, 6.0f}) {
        SCOPED_TRACE(offset);
        GameHarness game;
        auto* level = enterLevel(game, 6);
        ASSERT_NE(level, nullptr);
        game.run(designTap(798, 328));  // object 1
        game.take();
        game.run(designTap(798 + offset, 328));
        EXPECT_EQ(playLines(game.take()), (std::vector<std::string>{"audio effect Wrong_tap.wav",
                                                                    "log faluse no objects found",
                                                                    "log score is 5", "log right count is 1"}));
        EXPECT_EQ(level->rightCount, 1);
    }
}

TEST(LevelPlay, OverlappingObjectsAreFoundLowerNumberFirst) {
    GameHarness game;
    auto* level = enterLevel(game, 4);
    ASSERT_NE(level, nullptr);
    // Objects 3 (144, 330) and 6 (115, 323) overlap around (130, 326).
    game.run(designTap(130, 326));
    // A tap stops at the first unfound object it hits, so one touch on the overlap pays once. The
    // same point then reaches object 6 because object 3 is out of play, and two finds give 20.
    EXPECT_EQ(level->foundFlags[2], 123);
    EXPECT_EQ(level->foundFlags[5], 0);
    game.run(designTap(130, 326));
    EXPECT_EQ(level->foundFlags[5], 123);
    EXPECT_EQ(level->listThumbs[5]->opacity(), 100);
    EXPECT_EQ(level->score, 20);
}

TEST(LevelPlay, TwoTouchesInOneEventAreHandledAsOne) {
    GameHarness game;
    auto* level = enterLevel(game, 1);
    ASSERT_NE(level, nullptr);
    game.take();
    // Objects 1 and 2 of level 1, touched in the same event.
    game.run("tap2 354 392 98 184");
    // The first touch is (354, 392) in view coordinates, which is object 1 at design y 768 - 392 =
    // 376. Handling both touches would give two finds and a score of 20.
    EXPECT_EQ(level->rightCount, 1);
    EXPECT_EQ(game.lines("log right count").size(), 1u);
    EXPECT_EQ(game.lines("log x==>").size(), 1u);
    EXPECT_EQ(level->score, 10);
}

TEST(LevelPlay, TenFindsWinAndTheBoardComesOnceHalfASecondLaterEvenWithAMissBetween) {
    GameHarness game;
    auto* level = enterLevel(game, 1);
    ASSERT_NE(level, nullptr);
    game.take();
    game.run(findAllScript(1));
    const std::vector<std::string> play = playLines(game.trace());
    ASSERT_GE(play.size(), 2u);
    EXPECT_EQ(play[play.size() - 2], "log right count is 10");
    EXPECT_EQ(play.back(), "log you win");
    // The name of the scheduled call matters: it is how the pending completion is looked up.
    EXPECT_TRUE(level->isScheduled("levelCompleted"));
    game.run("wait 0.2");
    game.take();
    game.run(designTap(500, 650));  // a miss in the half second still costs, and wins again
    EXPECT_EQ(playLines(game.take()),
              (std::vector<std::string>{"audio effect Wrong_tap.wav", "log faluse no objects found",
                                        "log score is 95", "log right count is 10", "log you win"}));
    // 0.2 + 0.283 = 0.483 s after the tenth find, just short of the board. The miss logs a second
    // win, but it must neither restart the half second nor queue another completion.
    game.run("wait 0.283");
    EXPECT_EQ(level->completeMenu, nullptr);
    game.run("wait 0.017");  // 0.5 s after the tenth find, not after the miss
    ASSERT_NE(level->completeMenu, nullptr);
    // The board shows the score as it stands when the board comes, 100 - 5, not the score at the
    // tenth find.
    EXPECT_EQ(level->finalScoreLabel->string(), "95");
    game.run("wait 2");
    EXPECT_EQ(game.lines("host").size(), 1u);
    EXPECT_EQ(game.lines("audio effect Level_Finish.mp3").size(), 1u);
}

TEST(LevelPlay, FloatingLabelsStayAndTheMembersReferToTheLatest) {
    GameHarness game;
    auto* level = enterLevel(game, 9);
    ASSERT_NE(level, nullptr);
    // 0.6 s is past the end of both labels' rise and fade, so what is left are two spent labels in
    // child order, the older first.
    game.run(designTap(500, 650) + "\n" + designTap(700, 650) + "\nwait 0.6");
    const auto penalties = labelsShowing(*level, "-5");
    ASSERT_EQ(penalties.size(), 2u);
    EXPECT_EQ(level->penaltyLabel, penalties[1]);
    EXPECT_EQ(penalties[0]->opacity(), 0);
    EXPECT_FLOAT_EQ(penalties[1]->position().x, 700);
}

TEST(LevelPlay, AFloodOfMissesLeavesEveryLabelSpentAndIdle) {
    GameHarness game;
    auto* level = enterLevel(game, 11);
    ASSERT_NE(level, nullptr);
    game.take();
    const int taps = 500;
    std::string flood;
    // The x values run from 300 to 339 and start again, so the labels overlap heavily while all
    // the taps stay inside the play area and off the objects.
    for (int i = 0; i < taps; ++i) flood += designTap(300 + float(i % 40), 650) + "\n";
    game.run(flood);
    EXPECT_EQ(level->score, -5 * taps);
    EXPECT_EQ(level->scoreLabel->string(), std::to_string(-5 * taps));
    EXPECT_TRUE(game.lines("log error").empty());
    game.run("wait 0.6");
    const auto penalties = labelsShowing(*level, "-5");
    EXPECT_EQ(penalties.size(), std::size_t(taps));
    for (const engine::Label* label : penalties) EXPECT_EQ(label->opacity(), 0);
    // The labels are kept but their actions are not: once the last has run out, nothing may go on
    // costing time per frame. The latest label ends at 50 screen points plus 768/768 = 1 above the
    // tap.
    EXPECT_EQ(engine::director().actionManager().running(), 0u);
    EXPECT_FLOAT_EQ(level->penaltyLabel->position().y, 650 + 51);
}

namespace {

// Kept as a separate void function because a failed ASSERT returns from the function it is in. A
// broken level then ends its own run and the loop below goes on with the next one, with
// SCOPED_TRACE naming the level that failed.
void findWholeLevel(int n) {
    SCOPED_TRACE(n);
    GameHarness game;
    auto* level = enterLevel(game, n);
    ASSERT_NE(level, nullptr);
    game.take();
    game.run(findAllScript(n));
    EXPECT_EQ(level->rightCount, 10);
    EXPECT_EQ(level->score, 100);
    EXPECT_EQ(level->foundFlags, (std::array<int, 10>{123, 123, 123, 123, 123, 123, 123, 123, 123, 123}));
    EXPECT_EQ(game.lines("audio effect Correct_tap.wav").size(), 10u);
    // Ten finds alone would not prove the positions right, since a stray tap could still be made
    // good by another. No wrong tap and a score of exactly 100 mean that each of the ten taps
    // found something.
    EXPECT_TRUE(game.lines("audio effect Wrong_tap.wav").empty());
    EXPECT_EQ(game.lines("log you win").size(), 1u);
    game.run("wait 0.5");
    ASSERT_NE(level->completeMenu, nullptr);
    EXPECT_EQ(level->finalScoreLabel->string(), "100");
}

}  // namespace

TEST(LevelPlay, EveryLevelCanBeFoundWholeByTappingTheCataloguePositions) {
    for (int n = 1; n <= kLevelCount; ++n) findWholeLevel(n);
}
