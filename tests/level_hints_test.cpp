// Hints: the first object not yet found gets an effect; unlimited and free.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "engine/ParticleSystem.h"
#include "support/GameHarness.h"
#include "support/LevelDriver.h"

using testing_support::designTap;
using testing_support::enterLevel;
using testing_support::GameHarness;
using namespace hiddenten;

namespace {

// A script is text with one command per line, so the tests below join repeated taps with "\n".
const std::string kHintTap = designTap(levellayout::kHintButton.position);

// Matches on the plist name as well as the type, because the burst of a find is a particle system
// among the same children. The result keeps child order, so with equal z the newest effect is
// last. The pointers are borrowed from the level and hold no longer than its children do.
std::vector<engine::ParticleSystem*> hintEffects(const Level& level) {
    std::vector<engine::ParticleSystem*> out;
    for (const auto& c : level.children())
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(c.get());
            p && p->describe() == "hideen_obj_hint_partical.plist")
            out.push_back(p);
    return out;
}

// Drops the touch end lines, whose coordinates would tie the expected lists to where the button
// sits, and the sound lines, which are checked separately.
std::vector<std::string> logLines(const std::vector<std::string>& trace) {
    std::vector<std::string> out;
    for (const auto& l : trace)
        if (l.starts_with("log ") && !l.starts_with("log x==>")) out.push_back(l);
    return out;
}

}  // namespace

// The window is not the design size, so the position shows the scaling: 1280/1024 = 1.25 and
// 720/768 = 0.9375 take (424, 628) to (530, 588.75). Object 1 is marked without a "hint N display"
// line of its own.
TEST(LevelHints, AFreshLevelMarksObjectOneWithOnlyDisplayHintLogged) {
    GameHarness game(1280, 720);
    auto* level = enterLevel(game, 12);
    ASSERT_NE(level, nullptr);
    game.take();
    game.run(kHintTap);
    EXPECT_EQ(logLines(game.trace()), (std::vector<std::string>{"log 1", "log display hint"}));
    EXPECT_EQ(game.lines("audio"), std::vector<std::string>{"audio effect Button Tap.wav"});
    const auto effects = hintEffects(*level);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->zOrder(), 2);
    EXPECT_EQ(effects[0]->position(), level->hiddenObjects[0]->position());
    EXPECT_EQ(effects[0]->position(), (engine::Vec2{424 * 1.25f, 628 * 0.9375f}));
}

TEST(LevelHints, TheFirstUnfoundObjectInObjectOrderIsMarked) {
    struct Case {
        std::vector<int> found;  // objects found before the hint
        int marked;
        const char* line;  // nullptr: none of the "hint N display" kind
    };
    // The second case leaves a gap at 1 after finds further on, so the search must restart from
    // the front. It also shows object 1 marked without a numbered line.
    const Case cases[] = {
        {{1, 2}, 3, "log hint 3 display"},
        {{2, 5, 7}, 1, nullptr},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 10, "log hint 10 display"},
        {{1, 3, 4, 5, 6, 7, 8, 9, 10}, 2, "log hint 2 display"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marked);
        GameHarness game;
        auto* level = enterLevel(game, 5);
        ASSERT_NE(level, nullptr);
        // Object numbers start at 1 and the arrays at 0, hence the k - 1 here and marked - 1
        // below.
        for (int k : c.found) game.run(designTap(levelRecord(5).objects[k - 1]));
        game.take();
        game.run(kHintTap);
        std::vector<std::string> expected = {"log 1", "log display hint"};
        if (c.line) expected.push_back(c.line);
        EXPECT_EQ(logLines(game.trace()), expected);
        const auto effects = hintEffects(*level);
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0]->position(), level->hiddenObjects[c.marked - 1]->position());
    }
}

// The script does not wait after the tenth find, so the hint button still takes the tap. It sounds
// and logs as usual, and the search then ends with "no hint" instead of an effect.
TEST(LevelHints, AllFoundGivesNoHintAndNoEffect) {
    GameHarness game;
    auto* level = enterLevel(game, 13);
    ASSERT_NE(level, nullptr);
    game.run(testing_support::findAllScript(13));
    game.take();
    game.run(kHintTap);  // in the half second before the board
    EXPECT_EQ(logLines(game.trace()), (std::vector<std::string>{"log 1", "log display hint", "log no hint"}));
    EXPECT_EQ(game.lines("audio"), std::vector<std::string>{"audio effect Button Tap.wav"});
    EXPECT_TRUE(hintEffects(*level).empty());
}

TEST(LevelHints, EveryTapAddsAnEffectAndCostsNothing) {
    GameHarness game;
    auto* level = enterLevel(game, 14);
    ASSERT_NE(level, nullptr);
    game.run(designTap(199, 662));  // object 1
    // Taken after the find, so the score compared below is 10 and not the 0 of a fresh level,
    // where a lost deduction could look like no change.
    const int score = level->score, seconds = level->elapsedSeconds;
    const std::string clock = level->timeLabel->string();
    game.run(kHintTap + "\n" + kHintTap + "\n" + kHintTap);
    const auto effects = hintEffects(*level);
    ASSERT_EQ(effects.size(), 3u);
    for (auto* e : effects) EXPECT_EQ(e->position(), (engine::Vec2{195, 328}));  // object 2
    EXPECT_EQ(level->score, score);
    EXPECT_EQ(level->scoreLabel->string(), std::to_string(score));
    EXPECT_EQ(level->hintCountLabel->string(), "*");
    EXPECT_EQ(level->elapsedSeconds, seconds);
    EXPECT_EQ(level->timeLabel->string(), clock);
    // Finding the marked object leaves its effects; the next hint marks object 3.
    game.run(designTap(195, 328) + "\n" + kHintTap);
    // Three effects on object 2 and one on object 3. All have the same z, so back() is the latest.
    ASSERT_EQ(hintEffects(*level).size(), 4u);
    EXPECT_EQ(hintEffects(*level).back()->position(), (engine::Vec2{776, 537}));
}

TEST(LevelHints, AnEffectLiesAboveAPopupOpenedAfterIt) {
    GameHarness game;
    auto* level = enterLevel(game, 1);
    ASSERT_NE(level, nullptr);
    game.run(kHintTap + "\n" + designTap(levellayout::kHomeButton.position));
    ASSERT_NE(level->popupMenu, nullptr);
    // Drawing order is child order: z 2 comes after every node at z 0.
    EXPECT_EQ(level->children().back().get(), hintEffects(*level).front());
    // And while the popup is up the hint button takes no tap.
    game.run(kHintTap);
    EXPECT_EQ(hintEffects(*level).size(), 1u);
}

TEST(LevelHints, EveryHintTapAddsAnEffectAndSpentEffectsLeaveTheActiveList) {
    GameHarness game;
    auto* level = enterLevel(game, 7);
    ASSERT_NE(level, nullptr);
    std::string flood;
    for (int i = 0; i < 300; ++i) flood += kHintTap + "\n";
    game.take();
    game.run(flood);
    EXPECT_EQ(hintEffects(*level).size(), 300u);
    EXPECT_EQ(game.lines("log display hint").size(), 300u);
    EXPECT_TRUE(game.lines("log error").empty());
    game.run("wait 10");  // every effect has had its time
    // Being spent takes an effect off the director's active list but not out of the level: the 300
    // nodes remain children until the level goes.
    EXPECT_EQ(engine::director().activeParticleSystems(), 0u);
    EXPECT_EQ(hintEffects(*level).size(), 300u);
    game.run(designTap(136, 305) + "\nwait 1");  // play goes on
    EXPECT_EQ(level->rightCount, 1);
}
