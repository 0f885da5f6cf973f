// The engine's one input contract (engine/Input.h), as every back end meets
// it: the frame clamp, the surface sizes, background and foreground in turn,
// nothing before the start or after the end. And the typed events the core
// emits, as the script mode writes them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TraceFormat.h"
#include "engine/Application.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/FramePacer.h"
#include "engine/Input.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TouchTracker.h"
#include "support/Fixtures.h"
#include "support/GameHarness.h"
#include "support/LevelDriver.h"

namespace {

using Kind = engine::InputEvent::Kind;

// What reached the game: the application's lifecycle calls and the layer's input.
struct Reached {
    std::vector<std::string> calls;
    std::vector<engine::Vec2>
        points;  // where each touch reached the layer, in frame view coordinates
};

class ProbeLayer : public engine::Layer {
public:
    explicit ProbeLayer(Reached& r) : reached_(r) {
        // Both kinds of input are switched on before the layer joins a scene, so an empty record
        // is never down to the probe not having asked for them.
        setTouchEnabled(true);
        setKeypadEnabled(true);
    }
    void touchesBegan(const std::vector<engine::Touch>& t) override { note("began", t); }
    void touchesMoved(const std::vector<engine::Touch>& t) override { note("moved", t); }
    void touchesEnded(const std::vector<engine::Touch>& t) override { note("ended", t); }
    void touchesCancelled(const std::vector<engine::Touch>& t) override { note("cancelled", t); }
    void backKeyPressed() override { reached_.calls.push_back("back"); }

private:
    void note(const char* what, const std::vector<engine::Touch>& t) {
        reached_.calls.push_back(std::string(what) + " " + std::to_string(t.size()));
        for (const engine::Touch& one : t) reached_.points.push_back(one.location);
    }
    Reached& reached_;
};

class ProbeApplication : public engine::Application {
public:
    explicit ProbeApplication(Reached& r) : reached_(r) {}
    // The entry is written after the scene has been handed over, so "launched" stands for a launch
    // that ran to its end. One entry per launch lets a test see that a later surface did not start
    // the game again.
    bool launchFinished() override {
        auto scene = engine::Scene::create();
        scene->addChild(std::make_unique<ProbeLayer>(reached_));
        engine::director().runWithScene(std::move(scene));
        reached_.calls.push_back("launched");
        return true;
    }
    void enteredBackground() override { reached_.calls.push_back("background"); }
    void willEnterForeground() override { reached_.calls.push_back("foreground"); }

private:
    Reached& reached_;
};

// A fresh engine whose game is the probe, started by the first usable surface.
struct Probe {
    // Declared before the engine, so it is destroyed after it: the application and its layers hold
    // references to this record.
    Reached reached;
    engine::Engine engine;
    std::vector<std::string> log;
    Probe() {
        // The sink gets a string_view, so each line is copied into a string of its own. These are
        // the texts of log events without the "log " that a full trace line puts in front: an
        // error is expected as "error: ...", and a normal start leaves the list empty.
        engine.setEventSink(
            engine::logLinesTo([this](std::string_view l) { log.emplace_back(l); }));
        // This is merely stored; it runs when the engine accepts a surface. The frame size is set
        // before the application starts, so that the launch already finds it.
        engine.setGameStart([this](int w, int h) {
            engine.setFrameSize({float(w), float(h)});
            engine.startApplication(std::make_unique<ProbeApplication>(reached));
        });
    }
    void send(const engine::InputEvent& e) { engine.input(e); }
    // 1024x768 lies inside the accepted range, so the game starts during this call. No frame is
    // run: tests that want touches to reach the scene send a frame of zero afterwards.
    void start() { send(engine::InputEvent::surface(1024, 768)); }
    // Uses touchesOf with a ready-made touch 0, where the tests about numbering send a platform's
    // own touches through pointers().
    void touch(Kind kind) { send(engine::InputEvent::touchesOf(kind, {{0, {10, 10}}})); }
};

}  // namespace

TEST(InputContract, FramesAreClampedAndBadOnesCountAsNoTime) {
    struct Case {
        const char* what;
        double dt;
        // What the director's clock must gain from the one frame sent.
        double advanced;
        const char* errorLine;  // null: none
    };
    // NaN gets a row of its own because it compares false with any number: a test such as dt < 0
    // does not catch it.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"an ordinary frame", 1.0 / 60, 1.0 / 60, nullptr},
        {"exactly the longest frame", engine::kLongestFrame, engine::kLongestFrame, nullptr},
        {"a stall is cut to the longest frame", 3.0, engine::kLongestFrame, nullptr},
        {"no time", 0, 0, nullptr},
        {"negative", -1, 0, "error: a frame of -1 s: taken as no time"},
        {"not a number", nan, 0, "error: a frame of nan s: taken as no time"},
        {"infinite", inf, 0, "error: a frame of inf s: taken as no time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh engine for each row, so the clock starts at zero and no error line is left over
        // from the row before.
        Probe p;
        p.start();
        p.send(engine::InputEvent::frame(c.dt));
        EXPECT_DOUBLE_EQ(p.engine.director().time(), c.advanced);
        // The whole log is compared, not searched. So cutting a 3 s stall must be silent, and a
        // bad frame must give its one line and nothing else.
        EXPECT_EQ(p.log,
                  c.errorLine ? std::vector<std::string>{c.errorLine} : std::vector<std::string>{});
    }
}

TEST(InputContract, OnlyAUsableSurfaceStartsTheGameAndOnlyTheFirstCounts) {
    struct Case {
        int w, h;
        bool usable;
        engine::Size frame;  // what the game is started on
    };
    // Between 4:3 and 16:9 the surface is the frame; wider gives 16:9, taller 4:3.
    const Case cases[] = {{1, 1, true, {1, 1}},
                          {16384, 16384, true, {16384, 12288}},
                          {1024, 768, true, {1024, 768}},
                          {1280, 720, true, {1280, 720}},
                          {800, 480, true, {800, 480}},
                          {2340, 1080, true, {1920, 1080}},
                          {2560, 1080, true, {1920, 1080}},
                          {1280, 1024, true, {1280, 960}},
                          {0, 768, false, {}},
                          {1024, 0, false, {}},
                          {-5, 768, false, {}},
                          {16385, 768, false, {}},
                          {1024, 16385, false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Probe p;
        p.send(engine::InputEvent::surface(c.w, c.h));
        EXPECT_EQ(p.engine.application() != nullptr, c.usable);
        if (c.usable) {
            EXPECT_TRUE(p.log.empty());
            EXPECT_EQ(p.engine.frameSize(), c.frame);
        } else {
            EXPECT_EQ(p.log,
                      std::vector<std::string>{"error: a surface of " + std::to_string(c.w) + "x" +
                                               std::to_string(c.h) +
                                               " cannot show the game: waiting for another"});
        }
    }
    // The script mode's frame of any shape.
    Probe wide;
    wide.send(engine::InputEvent::frameSurface(2340, 1080));
    EXPECT_EQ(wide.engine.frameSize(), (engine::Size{2340, 1080}));
    EXPECT_FALSE(wide.engine.presentation().hasBars());

    Probe p;
    p.start();
    p.send(engine::InputEvent::surface(640, 480));  // a new GL context, a rotation
    // After the start nothing waits for a surface: an unusable one changes nothing, silently.
    p.send(engine::InputEvent::surface(0, 0));
    p.send(engine::InputEvent::surface(20000, 10));
    EXPECT_EQ(p.reached.calls, std::vector<std::string>{"launched"});
    EXPECT_EQ(p.engine.frameSize(), (engine::Size{1024, 768}));
    EXPECT_TRUE(p.log.empty()) << ::testing::PrintToString(p.log);
}

TEST(InputContract, BackgroundAndForegroundArePassedOnInTurnOnly) {
    struct Case {
        const char* what;
        // Sent one after the other with no frame between them, so the filtering cannot depend on
        // the game being stepped.
        std::vector<Kind> sent;
        std::vector<std::string> reached;
    };
    const Case cases[] = {
        {"one trip", {Kind::Background, Kind::Foreground}, {"background", "foreground"}},
        {"a repeated background",
         {Kind::Background, Kind::Background, Kind::Foreground},
         {"background", "foreground"}},
        {"a foreground without a background (a host's start)", {Kind::Foreground}, {}},
        {"a repeated foreground",
         {Kind::Background, Kind::Foreground, Kind::Foreground},
         {"background", "foreground"}},
        {"two trips",
         {Kind::Background, Kind::Foreground, Kind::Background, Kind::Foreground},
         {"background", "foreground", "background", "foreground"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probe p;
        p.start();
        // Drops "launched", so that the list holds just what the row's events cause.
        p.reached.calls.clear();
        for (Kind k : c.sent) p.send(engine::InputEvent::of(k));
        // The engine has to remember whether it is away. With Background, Background, Foreground
        // the first is passed on, the second changes nothing and is dropped, and the third is
        // passed on, which leaves one pair. A Foreground on its own finds the game not away and
        // leaves the list empty.
        EXPECT_EQ(p.reached.calls, c.reached);
    }
}

TEST(InputContract, NothingReachesAGameNotStartedOrEnded) {
    // Sends touches in their four phases, the back key, both lifecycle events and a frame, so the
    // two halves of the test put the same load on a game not yet started and on one that has
    // ended.
    auto sendAll = [](Probe& p) {
        p.touch(Kind::TouchesBegan);
        p.touch(Kind::TouchesMoved);
        p.touch(Kind::TouchesEnded);
        p.touch(Kind::TouchesCancelled);
        p.send(engine::InputEvent::of(Kind::Back));
        p.send(engine::InputEvent::of(Kind::Background));
        p.send(engine::InputEvent::of(Kind::Foreground));
        // The frame is longer than zero, so a clock that ran would show it.
        p.send(engine::InputEvent::frame(0.1));
    };
    // No surface has been sent, so there is no application for the events to go to.
    Probe before;
    sendAll(before);
    EXPECT_TRUE(before.reached.calls.empty());
    EXPECT_EQ(before.engine.director().time(), 0);

    Probe ended;
    ended.start();
    ended.send(engine::InputEvent::frame(0));  // the scene takes over
    // The end comes after the scene is running, so what is tested is a game that had been taking
    // input and must stop taking it.
    ended.engine.director().end();
    // Drops the launch and anything the ending itself may have recorded, so what is left can only
    // come from sendAll.
    ended.reached.calls.clear();
    sendAll(ended);
    EXPECT_TRUE(ended.reached.calls.empty());
    // The frame sent before the end was zero long, so a clock above zero could only come from the
    // 0.1 s sent after it.
    EXPECT_EQ(ended.engine.director().time(), 0);
}

TEST(InputContract, TouchesAndBackReachTheRunningSceneButNoneDuringATransition) {
    Probe p;
    p.start();
    p.send(engine::InputEvent::frame(0));
    p.reached.calls.clear();
    p.touch(Kind::TouchesBegan);
    p.send(engine::InputEvent::touchesOf(Kind::TouchesBegan, {}));  // an empty event is nothing
    p.touch(Kind::TouchesEnded);
    p.send(engine::InputEvent::of(Kind::Back));
    // The empty event would show as "began 0" if it were passed on.
    EXPECT_EQ(p.reached.calls, (std::vector<std::string>{"began 1", "ended 1", "back"}));

    auto next = engine::Scene::create();
    // The new scene's layer writes to the same record, so a touch is noticed whichever of the two
    // scenes gets it.
    next->addChild(std::make_unique<ProbeLayer>(p.reached));
    p.engine.director().replaceSceneWithFade(1.0f, std::move(next));
    // One frame of 1/60 s is a small part of the one-second fade, so the transition is still
    // running when the touch comes.
    p.send(engine::InputEvent::frame(1.0 / 60));
    p.reached.calls.clear();
    p.touch(Kind::TouchesBegan);
    EXPECT_TRUE(p.reached.calls.empty()) << "no touches while the fade runs";
}

namespace {

// A platform's touch: a finger by its id, or the mouse.
engine::InputTouch finger(std::int64_t id, float x = 0, float y = 0) { return {id, {x, y}, false}; }
// Has the same id as finger(0) and differs in the flag alone, so the tracker must look at both to
// tell the two apart.
engine::InputTouch mouse(float x = 0, float y = 0) { return {0, {x, y}, true}; }

// Gives, for example, "began 1@5 2@7": the phase, then each touch's id and x. The x is cut to a
// whole number and y is left out, so test positions are whole numbers that differ in x.
std::string describe(const engine::InputEvent& e) {
    static const char* const kNames[] = {"began", "moved", "ended", "cancelled"};
    // The kind is used as an index, so this needs the four touch kinds to be the first four values
    // of Kind, in this order. Background and Foreground have no name here; callers must deal with
    // them before calling.
    std::string out = kNames[int(e.kind)];
    for (const engine::InputTouch& t : e.touches)
        out += " " + std::to_string(t.id) + "@" + std::to_string(int(t.location.x));
    return out;
}

}  // namespace

TEST(TouchTracker, NumbersTheTouchesAndKeepsThePolicy) {
    struct Step {
        Kind kind;
        std::vector<engine::InputTouch> touches;  // as the platform reports them; empty: cancelAll
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        // One entry per event that comes out, not per step. A step may add none, as when an
        // unknown touch moves, or two, as when a held touch begins again and is ended first.
        std::vector<std::string> out;
        bool error = false;  // the finger cap's line
    };
    using B = std::vector<engine::InputTouch>;
    // Numbering, traced: finger 9001 gets 1, then -3 and 0 get 2 and 3. Once 9001 is up, 1 is free
    // again and goes to finger 77. In the last row twelve fingers begin in one step: ten get ids 1
    // to 10 and two are dropped with one error. The mouse still gets 0, because the cap counts
    // fingers. The move of finger 11 is dropped since it was never held, and when finger 1 lifts,
    // finger 13 takes id 1.
    const Case cases[] = {
        {"the mouse is touch 0",
         {{Kind::TouchesBegan, B{mouse(5)}},
          {Kind::TouchesMoved, B{mouse(6)}},
          {Kind::TouchesEnded, B{mouse(7)}}},
         {"began 0@5", "moved 0@6", "ended 0@7"}},
        {"fingers get the smallest free id from 1, whatever the platform calls them",
         {{Kind::TouchesBegan, B{finger(9001, 1)}},
          {Kind::TouchesBegan, B{finger(-3, 2), finger(0, 3)}},
          {Kind::TouchesEnded, B{finger(9001, 1)}},
          {Kind::TouchesBegan, B{finger(77, 4)}}},
         {"began 1@1", "began 2@2 3@3", "ended 1@1", "began 1@4"}},
        {"the mouse and a finger of the same platform id are two touches",
         {{Kind::TouchesBegan, B{mouse(1), finger(0, 2)}}, {Kind::TouchesEnded, B{finger(0, 2)}}},
         {"began 0@1 1@2", "ended 1@2"}},
        {"a touch that begins again lost its release: it ends first, where it was",
         {{Kind::TouchesBegan, B{mouse(1)}},
          {Kind::TouchesMoved, B{mouse(2)}},
          {Kind::TouchesBegan, B{mouse(3)}},
          {Kind::TouchesBegan, B{finger(5, 4)}},
          {Kind::TouchesBegan, B{finger(5, 6)}}},
         {"began 0@1", "moved 0@2", "ended 0@2", "began 0@3", "began 1@4", "ended 1@4",
          "began 1@6"}},
        {"moves, releases and cancels of touches not held are dropped",
         {{Kind::TouchesMoved, B{mouse(1)}},
          {Kind::TouchesEnded, B{mouse(1)}},
          {Kind::TouchesCancelled, B{finger(4)}},
          {Kind::TouchesBegan, B{finger(4, 1)}},
          {Kind::TouchesEnded, B{finger(4, 1), finger(8, 2)}}},
         {"began 1@1", "ended 1@1"}},
        {"a cancel lets go; the touch's later release ends nothing",
         {{Kind::TouchesBegan, B{finger(4, 1), finger(6, 2)}},
          {Kind::TouchesCancelled, B{finger(4, 1)}},
          {Kind::TouchesEnded, B{finger(4, 1), finger(6, 2)}}},
         {"began 1@1 2@2", "cancelled 1@1", "ended 2@2"}},
        {"cancelAll lets go of everything held, in one event; the releases after it end nothing",
         {{Kind::TouchesBegan, B{mouse(1)}},
          {Kind::TouchesBegan, B{finger(3, 2)}},
          {Kind::TouchesMoved, B{finger(3, 5)}},
          {Kind::Background, {}},
          {Kind::Background, {}},
          {Kind::TouchesEnded, B{mouse(1), finger(3, 2)}}},
         {"began 0@1", "began 1@2", "moved 1@5", "cancelled 0@1 1@5"}},
        {"an eleventh finger is ignored with one line, until the fingers are all up",
         {{Kind::TouchesBegan,
           B{finger(1), finger(2), finger(3), finger(4), finger(5), finger(6), finger(7), finger(8),
             finger(9), finger(10), finger(11), finger(12)}},
          {Kind::TouchesBegan, B{mouse(1)}},
          {Kind::TouchesMoved, B{finger(11)}},
          {Kind::TouchesEnded, B{finger(1)}},
          {Kind::TouchesBegan, B{finger(13)}}},
         {"began 1@0 2@0 3@0 4@0 5@0 6@0 7@0 8@0 9@0 10@0", "began 0@1", "ended 1@0", "began 1@0"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new tracker for each row, since the ids in use, the last positions and whether the
        // cap's line was given all carry over from step to step.
        engine::TouchTracker tracker;
        std::vector<std::string> out;
        int errors = 0;
        for (const Step& step : c.steps) {
            if (step.kind == Kind::Background) {
                // cancelAll returns nothing when no touch is held, which is why the second
                // Background of its row adds no entry. The positions are the last known ones: a
                // finger that began at 2 and moved to 5 is cancelled as 1@5.
                if (auto cancel = tracker.cancelAll()) out.push_back(describe(*cancel));
                continue;
            }
            const auto result =
                tracker.track(engine::InputEvent::pointers(step.kind, step.touches));
            // An error does not replace the events: the step with twelve fingers gives both the
            // error and a "began" with the ten accepted ones.
            if (!result.error.empty()) {
                ++errors;
                EXPECT_EQ(result.error,
                          "error: more than 10 fingers at once; the extra ones are ignored");
            }
            for (const engine::InputEvent& e : result.events) out.push_back(describe(e));
        }
        EXPECT_EQ(out, c.out);
        // Counted over the row, so repeating the line for each extra finger would fail as well.
        EXPECT_EQ(errors, c.error ? 1 : 0);
    }
}

// A script's touches are numbered already and pass as they are, even a
// release of nothing; but a touch the background let go of is let go of as on
// every other back end: its moves and release after the return end nothing.
TEST(TouchTracker, ScriptTouchesPassAsTheyAreButNoneOutlivesABackground) {
    struct Step {
        Kind kind;  // Background: cancelAll
        std::vector<engine::Touch> touches;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> out;
    };
    using T = std::vector<engine::Touch>;
    const Case cases[] = {
        {"a press and its release",
         {{Kind::TouchesBegan, T{{0, {1, 0}}}}, {Kind::TouchesEnded, T{{0, {2, 0}}}}},
         {"began 0@1", "ended 0@2"}},
        {"a move and a release of what was never down pass as they are",
         {{Kind::TouchesMoved, T{{3, {1, 0}}}}, {Kind::TouchesEnded, T{{3, {2, 0}}}}},
         {"moved 3@1", "ended 3@2"}},
        {"a press held through the background: its move and release after it end nothing",
         {{Kind::TouchesBegan, T{{0, {1, 0}}, {2, {5, 0}}}},
          {Kind::Background, {}},
          {Kind::TouchesMoved, T{{0, {3, 0}}}},
          {Kind::TouchesEnded, T{{0, {3, 0}}, {2, {6, 0}}, {4, {7, 0}}}}},
         {"began 0@1 2@5", "cancelled 0@1 2@5", "ended 4@7"}},
        {"begun again after the return, the touch is followed out",
         {{Kind::TouchesBegan, T{{1, {1, 0}}}},
          {Kind::Background, {}},
          {Kind::TouchesBegan, T{{1, {8, 0}}}},
          {Kind::TouchesEnded, T{{1, {9, 0}}}},
          {Kind::TouchesEnded, T{{1, {9, 0}}}}},
         {"began 1@1", "cancelled 1@1", "began 1@8", "ended 1@9", "ended 1@9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::TouchTracker tracker;
        std::vector<std::string> out;
        for (const Step& step : c.steps) {
            if (step.kind == Kind::Background) {
                if (auto cancel = tracker.cancelAll()) out.push_back(describe(*cancel));
                continue;
            }
            for (const engine::InputEvent& e :
                 tracker.track(engine::InputEvent::touchesOf(step.kind, step.touches)).events)
                out.push_back(describe(e));
        }
        EXPECT_EQ(out, c.out);
    }
}

// The tracker holds what the director's menus claim: a touch answers for its
// claim while its release is delivered, and not once it is settled.
TEST(TouchTracker, HoldsEachClaimUntilItsTouchIsSettled) {
    auto* const menuA = reinterpret_cast<engine::Menu*>(std::uintptr_t(0x10));
    auto* const menuB = reinterpret_cast<engine::Menu*>(std::uintptr_t(0x20));
    engine::TouchTracker tracker;
    EXPECT_FALSE(tracker.claim(0, menuA)) << "a touch not held cannot be claimed";
    tracker.track(engine::InputEvent::pointers(Kind::TouchesBegan, {mouse(1), finger(7, 2)}));
    EXPECT_TRUE(tracker.claim(0, menuA));
    EXPECT_FALSE(tracker.claim(0, menuB)) << "one claim a touch";
    EXPECT_TRUE(tracker.claims(menuA));
    EXPECT_FALSE(tracker.claims(menuB));
    EXPECT_EQ(tracker.claimant(1), nullptr);

    // The mouse begins again: its lost release comes first, with its claim.
    const auto again = tracker.track(engine::InputEvent::pointers(Kind::TouchesBegan, {mouse(3)}));
    ASSERT_EQ(again.events.size(), 2u);
    EXPECT_EQ(describe(again.events[0]), "ended 0@1");
    EXPECT_EQ(tracker.claimant(0), menuA) << "the release being delivered answers for its claim";
    EXPECT_FALSE(tracker.claims(menuA)) << "but the menu holds no touch still down";
    tracker.settle();
    EXPECT_EQ(tracker.claimant(0), nullptr) << "the new press is no one's";
    EXPECT_TRUE(tracker.claim(0, menuB));

    EXPECT_TRUE(tracker.claim(1, menuA));
    tracker.dropClaims(menuA);
    EXPECT_EQ(tracker.claimant(1), nullptr);
    EXPECT_EQ(tracker.claimant(0), menuB);
    tracker.dropClaims();
    EXPECT_EQ(tracker.claimant(0), nullptr);
    EXPECT_EQ(tracker.held(), 2u);
}

TEST(InputContract, TheBackgroundCancelsWhatIsHeldAndTheReleaseAfterTheReturnEndsNothing) {
    Probe p;
    p.start();
    p.send(engine::InputEvent::frame(0));
    std::vector<std::string> observed;
    // Set after the start and the first frame, so neither is observed. The two lifecycle kinds are
    // named here because describe() can only name touches.
    p.engine.setInputObserver([&](const engine::InputEvent& e) {
        observed.push_back(e.kind == Kind::Background   ? "background"
                           : e.kind == Kind::Foreground ? "foreground"
                                                        : describe(e));
    });
    p.reached.calls.clear();
    // Finger 40 becomes touch 1 and the mouse touch 0. They stay in the order they were sent,
    // hence "1@10 0@20" and not the order of the ids.
    p.send(engine::InputEvent::pointers(Kind::TouchesBegan, {finger(40, 10), mouse(20)}));
    p.send(engine::InputEvent::of(Kind::Background));
    p.send(engine::InputEvent::of(Kind::Foreground));
    // The cancel has already let both touches go, so this release matches nothing held and appears
    // in neither list.
    p.send(engine::InputEvent::pointers(Kind::TouchesEnded, {finger(40, 10), mouse(20)}));
    // The cancel must stand before "background": the layer lets go of its touches before the
    // application is told that it is going away.
    EXPECT_EQ(p.reached.calls,
              (std::vector<std::string>{"began 2", "cancelled 2", "background", "foreground"}));
    EXPECT_EQ(observed, (std::vector<std::string>{"began 1@10 0@20", "cancelled 1@10 0@20",
                                                  "background", "foreground"}))
        << "the recorder sees the cancel just before the background";
}

TEST(InputContract, TheFirstFrameAfterAForegroundIsAtMostOneOrdinaryFrame) {
    struct Case {
        const char* what;
        double interval;
        // Sent one after the other once the game is back; the first of them is the one held to the
        // interval.
        std::vector<double> frames;  // after the foreground
        double advanced;
    };
    const Case cases[] = {
        {"a long first frame (a hidden tab) is one frame", 1.0 / 60, {2.0}, 1.0 / 60},
        {"a short first frame stays as it is", 1.0 / 60, {0.004}, 0.004},
        {"the interval the game chose", 1.0 / 30, {2.0}, 1.0 / 30},
        {"only the first: the next long one is a stall, cut as ever",
         1.0 / 60,
         {2.0, 2.0},
         1.0 / 60 + engine::kLongestFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probe p;
        p.start();
        // Set before the trip away, because the limit on the first frame follows the interval in
        // force: 2 s become 1/30 s at an interval of 1/30, and 1/60 s at 1/60.
        p.engine.director().setAnimationInterval(c.interval);
        p.send(engine::InputEvent::of(Kind::Background));
        p.send(engine::InputEvent::frame(0.1));  // the back ends that keep stepping while away
        p.send(engine::InputEvent::of(Kind::Foreground));
        // Read after the return, so whatever the frame sent while away did to the clock is not
        // counted.
        const double before = p.engine.director().time();
        for (double dt : c.frames) p.send(engine::InputEvent::frame(dt));
        // With frames of 2 s and 2 s, the first counts as 1/60 s and the second as kLongestFrame,
        // and the clock gains their sum. A first frame of 0.004 s is below the interval and is not
        // stretched to it.
        EXPECT_DOUBLE_EQ(p.engine.director().time() - before, c.advanced);
    }
}

TEST(InputContract, TimeAwayDoesNotBringTheCompletionBoardSooner) {
    testing_support::GameHarness game;
    game.run(testing_support::enterLevelScript(3));
    game.run(testing_support::findAllScript(3));
    // Takes out what entering the level and finding everything has written, so the checks below
    // look at the trip away and what follows it.
    game.take();
    engine::Engine& engine = game.engine();
    // The tab hidden at once for 2 s; its first frame back measures all of it.
    engine.input(engine::InputEvent::of(Kind::Background));
    // No frame comes between the two events, so the whole absence arrives in the next frame.
    engine.input(engine::InputEvent::of(Kind::Foreground));
    engine.input(engine::InputEvent::frame(2.0));
    EXPECT_TRUE(game.lines("audio effect Level_Finish").empty())
        << ::testing::PrintToString(game.trace());
    // At an interval of 1/60 s the long frame counts for about 0.017 s. With 0.45 s more that
    // makes about 0.467 s, still short of the half second; the 0.05 s further down bring it to
    // about 0.517 s.
    game.run("wait 0.45");
    EXPECT_TRUE(game.lines("audio effect Level_Finish").empty())
        << "not before half a second of play";
    game.run("wait 0.05");
    // Exactly one line: the sound must come, and must not come twice.
    EXPECT_EQ(game.lines("audio effect Level_Finish").size(), 1u);
}

TEST(InputContract, TheScriptModeDropsARepeatedBackgroundAndALoneForeground) {
    testing_support::GameHarness game;
    game.take();
    // The first foreground finds the game not away and is dropped. Of the two backgrounds and two
    // foregrounds that follow, the first of each counts, which leaves one pause and one resume.
    game.run("foreground\nbackground\nbackground\nforeground\nforeground");
    EXPECT_EQ(game.lines("audio"),
              (std::vector<std::string>{"audio pause-music", "audio resume-music"}));
    // Had a repeated event been counted, pauses and resumes might no longer match; this looks at
    // the director's own state as well as at the trace.
    EXPECT_FALSE(game.engine().director().isPaused());
}

TEST(InputContract, DesignTapConvertsThroughTheGridTheGameRegistered) {
    // Twice the design size in both directions, so a design point and its surface point differ and
    // a missing conversion cannot go unnoticed.
    testing_support::GameHarness game(2048, 1536);
    EXPECT_EQ(game.engine().designSize(), (engine::Size{1024, 768}));
    game.take();
    game.run("design-tap 67 706");  // the facebook button's design centre
    // 67 x 2 = 134 and 706 x 2 = 1412, in the line the game itself logs for the tap.
    EXPECT_TRUE(game.has("log x==>134.000000,y==>1412.000000"))
        << ::testing::PrintToString(game.trace());
}

TEST(EngineEvents, EachEventIsOneTraceLine) {
    using E = engine::EngineEvent;
    auto event = [](E::Kind kind, std::string text = {}) {
        E e;
        e.kind = kind;
        e.text = std::move(text);
        return e;
    };
    auto audio = [&](engine::AudioCall call, std::string file = {}, bool loop = false) {
        E e = event(E::Kind::Audio, std::move(file));
        e.audio = call;
        e.loop = loop;
        return e;
    };
    auto fade = [&](float seconds) {
        E e = event(E::Kind::Transition);
        e.fade = true;
        e.seconds = seconds;
        return e;
    };
    const std::pair<E, const char*> cases[] = {
        {event(E::Kind::SceneCreated, "LevelScene7"), "scene LevelScene7"},
        {event(E::Kind::Transition), "transition none"},
        {fade(0.5f), "transition fade 0.5"},
        {fade(0), "transition fade 0"},
        {audio(engine::AudioCall::Effect, "Button Tap.wav"), "audio effect Button Tap.wav"},
        {audio(engine::AudioCall::Effect, "a.wav", true), "audio effect a.wav loop"},
        {audio(engine::AudioCall::Music, "BGM.mp3", true), "audio music BGM.mp3 loop"},
        {audio(engine::AudioCall::Music, "BGM.mp3", false), "audio music BGM.mp3 once"},
        {audio(engine::AudioCall::StopMusic), "audio stop-music"},
        {audio(engine::AudioCall::PauseMusic), "audio pause-music"},
        {audio(engine::AudioCall::ResumeMusic), "audio resume-music"},
        {audio(engine::AudioCall::StopEffects), "audio stop-effects"},
        {audio(engine::AudioCall::ResumeEffects), "audio resume-effects"},
        {audio(engine::AudioCall::End), "audio end"},
        {event(E::Kind::HostCommand, "more"), "host more"},
        {event(E::Kind::Log, "right count is 1"), "log right count is 1"},
        {event(E::Kind::NodeLine, "node 0 Sprite a.png 1 2 1 1 255"),
         "node 0 Sprite a.png 1 2 1 1 255"},
        {event(E::Kind::Exit), "exit"},
    };
    for (const auto& [e, line] : cases) EXPECT_EQ(engine::traceLine(e), line);
}

TEST(TextureCache, TheContentFolderStaysOnceAPictureIsLoaded) {
    engine::Engine engine;
    std::vector<std::string> log;
    engine.setEventSink(engine::logLinesTo([&](std::string_view l) { log.emplace_back(l); }));
    // Before the first picture the folder may change freely: both calls succeed, and the check on
    // the log below shows that they do so silently.
    EXPECT_TRUE(engine.textures().setAssetRoot("elsewhere"));
    EXPECT_TRUE(engine.textures().setAssetRoot(testing_support::fixtureDir()));
    auto sprite = engine::Sprite::create("play_bg.png");
    // Kept as a plain pointer to compare with what the cache returns later; the cache must not
    // replace or free the texture when it refuses a new folder.
    engine::Texture* texture = sprite->texture();
    // An assertion that stops the test: without a loaded picture the folder would not be fixed and
    // the checks below would mean nothing.
    ASSERT_TRUE(texture->valid);
    EXPECT_TRUE(log.empty());

    EXPECT_FALSE(engine.textures().setAssetRoot("elsewhere"));
    EXPECT_EQ(log, std::vector<std::string>{
                       "error: the content folder cannot change to \"elsewhere\" once "
                       "pictures are loaded: keeping \"" +
                       testing_support::fixtureDir() + "\""});
    EXPECT_EQ(engine.textures().assetRoot(), testing_support::fixtureDir());
    EXPECT_EQ(engine.textures().addImage("play_bg.png"), texture)
        << "the texture is the same, and alive";
    EXPECT_TRUE(texture->valid);
    // Setting the folder already in use succeeds even after loading, so a caller may repeat its
    // setup.
    EXPECT_TRUE(engine.textures().setAssetRoot(testing_support::fixtureDir()))
        << "the same folder is no change";
}

TEST(FramePacer, TakesTheDisplaysFramesAtTheGamesInterval) {
    struct Case {
        const char* what;
        double display;  // seconds between the display's frames
        int frames;      // how many the display shows
        int taken;       // how many the game takes at 1/60 s
    };
    // Each row covers two seconds, for example 288 frames at 144 Hz, so a game at 60 frames a
    // second takes 120 of them. The 30 Hz display offers just 60, and they are taken one and all.
    const Case cases[] = {
        {"a 60 Hz display: every frame", 1.0 / 60, 120, 120},
        {"a 120 Hz display: every other frame", 1.0 / 120, 240, 120},
        {"a 144 Hz display: 60 a second", 1.0 / 144, 288, 120},
        {"a 90 Hz display: 60 a second", 1.0 / 90, 180, 120},
        {"a 30 Hz display: every frame, each of two intervals", 1.0 / 30, 60, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::FramePacer pacer;
        int taken = 0;
        // The clock starts at 100 and not at zero, so a pacer that mistook the first timestamp for
        // elapsed time would play 100 s too many.
        double played = 0, lastTaken = 100;
        for (int i = 0; i < c.frames; ++i)
            if (const auto dt = pacer.tick(100 + i * c.display, 1.0 / 60)) {
                ++taken;
                // A frame that is passed over loses no time: its share goes into the next one
                // taken. At 120 Hz each later frame taken brings 2/120 s.
                played += *dt;
                lastTaken = 100 + i * c.display;
            }
        // One frame of slack, because rounding in i * display can put a frame just before or just
        // after the moment it falls due.
        EXPECT_NEAR(taken, c.taken, 1);
        EXPECT_NEAR(played, lastTaken - 100, 1e-9)
            << "every moment up to the last frame taken is played once";
    }
    // After a stall the schedule starts again: no burst of frames to catch up.
    engine::FramePacer pacer;
    // The first tick is taken but brings no time, as there is nothing before it to measure from.
    // The result is an optional that holds zero, which is not the same as an empty one.
    EXPECT_EQ(pacer.tick(0, 1.0 / 60), 0.0);
    EXPECT_TRUE(pacer.tick(2.0, 1.0 / 60));
    // Half an interval after the stall no frame is due. A schedule still counting from before the
    // stall would be about 120 frames behind and would take this one.
    EXPECT_FALSE(pacer.tick(2.0 + 1.0 / 120, 1.0 / 60));
    // A full interval after the late frame the next one is due, so the schedule now counts from
    // 2.0.
    EXPECT_TRUE(pacer.tick(2.0 + 1.0 / 60, 1.0 / 60));
}

TEST(InputContract, TouchesReachTheFrameThroughItsPlaceOnTheSurface) {
    struct Case {
        const char* what;
        int laterW, laterH;  // 0: the first surface stays
        engine::Vec2 view;
        bool reaches;
        engine::Vec2 inFrame;
    };
    // The first surface, 2340x1080, gives a 1920x1080 frame 210 pixels from the left.
    const Case cases[] = {
        {"the frame's corner", 0, 0, {210, 0}, true, {0, 0}},
        {"inside the frame", 0, 0, {310, 50}, true, {100, 50}},
        {"the frame's last pixel", 0, 0, {2129.5f, 1079.5f}, true, {1919.5f, 1079.5f}},
        {"the left bar", 0, 0, {100, 50}, false, {}},
        {"the left bar's last pixel", 0, 0, {209.5f, 500}, false, {}},
        {"the right bar", 0, 0, {2200, 500}, false, {}},
        {"the right bar's first pixel", 0, 0, {2130, 500}, false, {}},
        {"half the surface: half the scale", 1170, 540, {155, 25}, true, {100, 50}},
        {"half the surface: its bar", 1170, 540, {50, 25}, false, {}},
        {"turned upright: bars above and below", 1080, 2340, {540, 1170}, true, {960, 540}},
        {"turned upright: the top bar", 1080, 2340, {540, 100}, false, {}},
        // The frame is 608 pixels high there, from 866: 1474 is the bottom bar's first row.
        {"turned upright: the bottom bar's first row", 1080, 2340, {540, 1474}, false, {}},
        {"turned upright: the frame's last row",
         1080,
         2340,
         {540, 1473.5f},
         true,
         {960, 1079.112f}},
        {"the shape of the frame: no bars", 960, 540, {0, 0}, true, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probe p;
        p.send(engine::InputEvent::surface(2340, 1080));
        ASSERT_EQ(p.engine.frameSize(), (engine::Size{1920, 1080}));
        if (c.laterW) p.send(engine::InputEvent::surface(c.laterW, c.laterH));
        EXPECT_EQ(p.engine.frameSize(), (engine::Size{1920, 1080}))
            << "a later surface never changes the frame";
        p.send(engine::InputEvent::touchesOf(Kind::TouchesBegan, {{0, c.view}}));
        if (!c.reaches) {
            EXPECT_TRUE(p.reached.points.empty());
            continue;
        }
        ASSERT_EQ(p.reached.points.size(), 1u);
        EXPECT_NEAR(p.reached.points[0].x, c.inFrame.x, 0.01);
        EXPECT_NEAR(p.reached.points[0].y, c.inFrame.y, 0.01);
    }
}

TEST(InputContract, ATouchBegunOnABarIsNotTheGamesToItsEndWhileOneBegunInTheFrameIsFollowedOut) {
    Probe p;
    p.send(engine::InputEvent::surface(2560, 1080));  // a 1920x1080 frame, 320 pixels from the left
    auto event = [&](Kind kind, int id, float x) {
        p.send(engine::InputEvent::touchesOf(kind, {{id, {x, 500}}}));
    };
    event(Kind::TouchesBegan, 0, 100);  // on the left bar
    event(Kind::TouchesMoved, 0, 600);  // into the frame: still the bar's touch
    event(Kind::TouchesEnded, 0, 600);
    EXPECT_EQ(p.reached.calls, std::vector<std::string>{"launched"});
    event(Kind::TouchesBegan, 1, 600);   // in the frame
    event(Kind::TouchesMoved, 1, 2500);  // out onto the right bar
    event(Kind::TouchesEnded, 1, 2500);
    EXPECT_EQ(p.reached.calls,
              (std::vector<std::string>{"launched", "began 1", "moved 1", "ended 1"}));
    // The bar's id is free again: the same id begun in the frame is the game's.
    event(Kind::TouchesBegan, 0, 100);
    event(Kind::TouchesEnded, 0, 100);
    event(Kind::TouchesBegan, 0, 700);
    EXPECT_EQ(p.reached.calls.back(), "began 1");
    EXPECT_NEAR(p.reached.points.back().x, 380, 0.01);
}

// The engine's entry points belong to the game's thread; a platform hands the
// game to another thread with one explicit call. Debug builds only: release
// builds compile the check out.
TEST(EngineThreadDeathTest,
     AnEntryOffTheGamesThreadStopsADebugBuildUntilThePlatformHandsTheGameOver) {
#ifdef NDEBUG
    GTEST_SKIP() << "the thread check is compiled out of release builds";
#else
    // The test starts threads, so the child process runs the test afresh instead of carrying on
    // from a fork in the middle of it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto back = engine::InputEvent::of(Kind::Back);
    // The engine is made inside the statement, on the child's main thread, and then entered from a
    // second thread, which must stop the process. No game is started: the check does not wait for
    // one.
    EXPECT_DEATH(
        {
            engine::Engine engine;
            std::thread([&] { engine.input(back); }).join();
        },
        "Engine::input called off the game's thread");
    engine::Engine engine;
    // Called without an argument, setGameThread() gives the game to the calling thread, whose own
    // entry then passes. The join makes sure that the handover is complete before this thread
    // tries its luck below.
    std::thread([&] {
        engine.setGameThread();
        engine.input(back);
    }).join();
    // The statement runs in a child process, so this engine is still there, unchanged, for the
    // steps that follow.
    EXPECT_DEATH(engine.input(back), "off the game's thread")
        << "the old thread has handed the game over";
    engine.setGameThread({});  // no thread yet: the next entry's takes the game
    std::thread([&] { engine.input(back); }).join();
    // The thread that took the game has finished, but the game is still its own: the end of a
    // thread does not give the game back.
    EXPECT_DEATH(engine.input(back), "off the game's thread");
#endif
}

// A press held while the game goes away, played as a script and as a
// platform's mouse: the same lines either way, and the release after the
// return does nothing. Without the trip away the release is the game's.
TEST(InputContract, AHeldPressPlaysTheSameInTheScriptModeAsOnAPlatform) {
    struct Case {
        const char* what;
        hiddenten::DesignPoint at;
        bool away;
        bool released;  // the release's x==> line is logged
    };
    const Case cases[] = {
        {"the picture, held through a trip away", {300, 600}, true, false},
        {"the hint button, held through a trip away", hiddenten::levellayout::kHintButton.position,
         true, false},
        {"the picture, let go at home", {300, 600}, false, true},
    };
    using Touches = std::vector<engine::InputTouch>;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::Vec2 view{c.at.x, 768 - c.at.y};  // a 1024x768 window
        char at[64];
        std::snprintf(at, sizeof at, "%g %g", double(view.x), double(view.y));
        const std::string away = c.away ? "background\nforeground\n" : "";

        testing_support::GameHarness script;
        ASSERT_TRUE(testing_support::enterLevel(script, 3));
        script.take();
        script.run(std::string("down ") + at + "\n" + away + "up " + at + "\nwait 1");

        testing_support::GameHarness platform;
        ASSERT_TRUE(testing_support::enterLevel(platform, 3));
        platform.take();
        engine::Engine& e = platform.engine();
        e.input(engine::InputEvent::pointers(Kind::TouchesBegan, Touches{mouse(view.x, view.y)}));
        if (c.away) {
            e.input(engine::InputEvent::of(Kind::Background));
            e.input(engine::InputEvent::of(Kind::Foreground));
        }
        e.input(engine::InputEvent::pointers(Kind::TouchesEnded, Touches{mouse(view.x, view.y)}));
        platform.run("wait 1");

        EXPECT_EQ(script.trace(), platform.trace());
        bool logged = false;
        for (const std::string& line : script.trace()) logged |= line.starts_with("log x==>");
        EXPECT_EQ(logged, c.released);
    }
}
