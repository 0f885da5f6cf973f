// The engine's clock: timers, actions and the director's pause.
#include <gtest/gtest.h>

#include "engine/Actions.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

namespace {

// Frame counts in the tests turn into seconds through this step: 18 frames are 0.3 s and 60 are 1
// s.
constexpr double kStep = 1.0 / 60;

// Gives each test a new layer in a scene handed to the director; game time passes only through
// frames(), so no test waits on a real clock. The scene owns the layer and the pointer here only
// borrows it, so it must not be used once that scene has been replaced and let go.
class EngineClock : public ::testing::Test {
protected:
    void SetUp() override {
        auto scene = engine::Scene::create();
        layer = scene->addChild(std::make_unique<engine::Layer>());
        engine::director().runWithScene(std::move(scene));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::director().frame(kStep);
    }
    engine::Layer* layer = nullptr;
};

TEST_F(EngineClock, OnceRunsAfterItsDelayAndAPendingRunStands) {
    int runs = 0;
    layer->scheduleOnce("op", 0.3f, [&] { ++runs; });
    frames(6);
    // Taken up as a replacement, this would be due at frame 24 and add 100; the count of 1 at
    // frame 18 shows that the first request kept both its callback and its due time.
    layer->scheduleOnce("op", 0.3f, [&] { runs += 100; });  // ignored: one is pending
    frames(11);
    EXPECT_EQ(runs, 0);
    frames(1);  // frame 18 = 0.3 s
    EXPECT_EQ(runs, 1);
    frames(60);
    EXPECT_EQ(runs, 1);
    layer->scheduleOnce("op", 0.3f, [&] { ++runs; });  // nothing pending: accepted
    frames(18);
    EXPECT_EQ(runs, 2);
}

TEST_F(EngineClock, RepeatingTimerTicksOncePerIntervalWithoutDrift) {
    int ticks = 0;
    layer->schedule("timer", 1.0f, [&] { ++ticks; });
    frames(59);
    EXPECT_EQ(ticks, 0);
    frames(1);
    EXPECT_EQ(ticks, 1);
    // With the 60 frames before, this makes 216000 frames, or 3600 s. A small remainder lost at
    // each tick would add up over the hour and cost a tick.
    frames(60 * 3599);
    EXPECT_EQ(ticks, 3600);
}

TEST_F(EngineClock, PauseStopsTimersAndActionsAndResumeDoesNotReplayTheGap) {
    int ticks = 0;
    layer->schedule("timer", 1.0f, [&] { ++ticks; });
    layer->runAction(engine::MoveTo::create(1.0f, {100, 0}));
    frames(30);
    engine::director().pause();
    // Ten seconds of frames pass while paused. Had they counted, the timer would have ticked and
    // the move, halfway at 50 after 30 frames, would have ended.
    frames(600);
    EXPECT_EQ(ticks, 0);
    EXPECT_NEAR(layer->position().x, 50, 1e-3);
    engine::director().resume();
    frames(30);
    EXPECT_EQ(ticks, 1);
    EXPECT_FLOAT_EQ(layer->position().x, 100);
}

TEST_F(EngineClock, SequenceIsExactAndAZeroLengthStepEndsAtOnce) {
    auto node = layer->addChild(std::make_unique<engine::Node>());
    node->setOpacity(255);
    // The move takes 30 frames. On the frame that ends it the fade must also start and finish, so
    // opacity goes from 255 to 0 without a frame of its own.
    node->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, {0, 51}),
                                             engine::FadeOut::create(0.0f)));
    frames(29);
    EXPECT_EQ(node->opacity(), 255);
    EXPECT_LT(node->position().y, 51);
    frames(1);
    EXPECT_FLOAT_EQ(node->position().y, 51);
    EXPECT_EQ(node->opacity(), 0);
    EXPECT_EQ(engine::director().actionManager().running(), 0u);
}

TEST_F(EngineClock, TwoActionsOnOneNodeRunTogether) {
    auto node = layer->addChild(std::make_unique<engine::Node>());
    node->runAction(engine::ScaleTo::create(0.2f, 2.0f));
    node->runAction(engine::MoveTo::create(0.2f, {10, 10}));
    // Both actions last 12 frames; run one after the other, the second would still be at its start
    // here.
    frames(12);
    EXPECT_FLOAT_EQ(node->scaleX(), 2);
    EXPECT_FLOAT_EQ(node->position().x, 10);
}

TEST_F(EngineClock, TimersOfANodeEndQuietlyWithIt) {
    int runs = 0;
    {
        auto scene = engine::Scene::create();
        auto* other = scene->addChild(std::make_unique<engine::Layer>());
        other->scheduleOnce("op", 0.1f, [&] { ++runs; });
        other->runAction(engine::MoveTo::create(1, {5, 5}));
        engine::director().runWithScene(std::move(scene));  // replaces: old one goes next frame
    }
    frames(1);
    engine::director().replaceScene(engine::Scene::create());
    // The timer was due after 6 frames, so 30 would show it firing. The move needs 60, so an empty
    // action manager means it was dropped with its node, not finished.
    frames(30);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(engine::director().scheduler().pending(), 0u);
    EXPECT_EQ(engine::director().actionManager().running(), 0u);
}

TEST_F(EngineClock, ACallbackMayReplaceItsOwnSceneAndScheduleMore) {
    int runs = 0;
    layer->scheduleOnce("op", 0.1f, [&] {
        ++runs;
        layer->scheduleOnce("op2", 0.1f, [&] { ++runs; });
        engine::director().replaceScene(engine::Scene::create());
    });
    frames(6);
    EXPECT_EQ(runs, 1);
    frames(12);  // the layer is gone with its scene: op2 never runs
    EXPECT_EQ(runs, 1);
}

// A node's timers and actions run in the director of the engine it was made
// in, even while a nested engine is current (a test's fresh game inside another).
TEST_F(EngineClock, ANodeKeepsTheDirectorOfTheEngineItWasMadeIn) {
    // Taken before the nested engine exists, since engine::director() follows whichever engine is
    // current.
    engine::Director& outer = engine::director();
    int runs = 0;
    {
        engine::Engine nested;
        layer->scheduleOnce("op", 0.1f, [&] { ++runs; });
        layer->runAction(engine::MoveTo::create(0.1f, {5, 5}));
        EXPECT_EQ(&layer->director(), &outer);
        EXPECT_EQ(nested.director().scheduler().pending(), 0u);
        EXPECT_EQ(nested.director().actionManager().running(), 0u);
        // Twice the timer's 6-frame delay, spent on the nested clock alone.
        for (int i = 0; i < 12; ++i) nested.director().frame(kStep);
        EXPECT_EQ(runs, 0) << "the nested engine's clock does not run the outer node's timer";
    }
    frames(7);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(layer->position().x, 5);
}

}  // namespace
