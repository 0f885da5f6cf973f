// What the engine knows about its next frame: whether it can differ from the
// last one drawn (back ends skip drawing and presenting one that cannot), and
// when a host that renders on demand must send the next one. Played through
// the game as a player does; the pixels of a skipped frame are compared in
// tests/gl/frame_skip_test.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Renderer.h"
#include "support/GameHarness.h"
#include "support/LevelDriver.h"

namespace {

using testing_support::GameHarness;

class CountingRenderer : public engine::Renderer {
public:
    void drawFrame(engine::Scene*, float) override { ++drawn; }
    int drawn = 0;
};

// Frames drawn while the script plays.
int drawnDuring(GameHarness& game, CountingRenderer& counter, const std::string& script) {
    const int before = counter.drawn;
    game.run(script);
    return counter.drawn - before;
}

constexpr double kNever = std::numeric_limits<double>::infinity();

}  // namespace

TEST(FrameChanges, OnlyAFrameThatShowsSomethingNewIsDrawn) {
    CountingRenderer counter;  // outlives the game, which holds it
    GameHarness game;
    game.engine().director().setRenderer(&counter);
    // A new renderer has nothing on screen: its first frame is drawn, then the menu stands still.
    EXPECT_EQ(drawnDuring(game, counter, "wait 2"), 1);
    // A tap on Play starts its press feedback and, after 0.3 s, the fade into
    // the level select: every frame moves until the fade's end (1.3 s in),
    // then the level select stands still.
    const int moving = drawnDuring(game, counter, "tap 519 515\nwait 1.5");
    EXPECT_GE(moving, 76);
    EXPECT_LE(moving, 80);
    EXPECT_EQ(drawnDuring(game, counter, "wait 2"), 0);
    // A new surface shows the same frame anew.
    EXPECT_EQ(drawnDuring(game, counter, "surface 800 600\nwait 1"), 1);
    game.engine().director().setRenderer(nullptr);
}

TEST(FrameChanges, AnIdleLevelDrawsOnlyWhenItsClockTicks) {
    CountingRenderer counter;
    GameHarness game;
    game.engine().director().setRenderer(&counter);
    ASSERT_NE(testing_support::enterLevel(game, 1), nullptr);
    game.run("wait 2");  // what the level's start sets moving comes to rest
    EXPECT_EQ(drawnDuring(game, counter, "wait 5"), 5);
    // Paused, nothing moves and the clock stops.
    game.run(testing_support::designTap(hiddenten::levellayout::kPauseButton.position) +
             "\nwait 1");
    EXPECT_EQ(drawnDuring(game, counter, "wait 5"), 0);
    game.engine().director().setRenderer(nullptr);
}

TEST(FrameChanges, TheNextFrameIsDueWhenSomethingMovesOrATimerRuns) {
    GameHarness game;
    engine::Engine& engine = game.engine();
    game.run("wait 0.1");
    // The main menu has nothing moving and no timer: nothing is due until input.
    EXPECT_EQ(engine.nextFrameDue(), kNever);
    // A press changes the frame: due now.
    game.run("down 519 515");
    EXPECT_EQ(engine.nextFrameDue(), 0);
    game.run("up 519 515\nwait 0.1");
    EXPECT_EQ(engine.nextFrameDue(), 0) << "the press feedback and the fade move";
    ASSERT_NE(testing_support::enterLevel(game, 1), nullptr);
    game.run("wait 2.5");
    // The level's clock ticks each second: due at the next tick.
    const double due = engine.nextFrameDue();
    EXPECT_GT(due, 0);
    EXPECT_LE(due, 1);
    // The host waits that long and sends one frame of that length: the clock
    // moves on by the whole wait (a stall is still cut, a promised wait is not).
    const double before = engine.director().time();
    engine.input(engine::InputEvent::frame(due));
    EXPECT_DOUBLE_EQ(engine.director().time(), before + due);
    // Waiting for input, a long wait is played in full; a stall the engine did not promise is cut.
    game.run(testing_support::designTap(hiddenten::levellayout::kPauseButton.position) +
             "\nwait 1");
    EXPECT_EQ(engine.nextFrameDue(), kNever);
    const double paused = engine.director().time();
    engine.input(engine::InputEvent::frame(30));
    EXPECT_DOUBLE_EQ(engine.director().time(), paused + 30);
    engine.input(engine::InputEvent::frame(30));
    EXPECT_DOUBLE_EQ(engine.director().time(), paused + 30 + engine::kLongestFrame);
    // Input ends the promise: the frame after it is cut as a stall, so what
    // the input started (here the popup's resume) is not skipped in one step.
    EXPECT_EQ(engine.nextFrameDue(), kNever);
    game.run(testing_support::designTap(hiddenten::levellayout::kPausePopupResume.position));
    const double resumed = engine.director().time();
    engine.input(engine::InputEvent::frame(30));
    EXPECT_DOUBLE_EQ(engine.director().time(), resumed + engine::kLongestFrame);
}
