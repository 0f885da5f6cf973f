// The page's events as the browser platform translates them, without a
// browser: the mouse and fingers (by the DOM's touch identifiers) reach the
// engine's contract numbered by its tracker, and hiding the page or blurring
// the window is one trip to the background however the two come.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WebInput.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "support/EmptyGame.h"

namespace {

using Phase = engine::WebInput::Phase;
using support::EmptyGame;

// A started game whose contract's input is written down as the tracker numbered it.
struct Page {
    engine::Engine engine;
    engine::WebInput input{engine};
    std::vector<std::string> reached;
    Page() {
        engine.setGameStart(
            [this](int, int) { engine.startApplication(std::make_unique<EmptyGame>()); });
        engine.input(engine::InputEvent::surface(1024, 768));
        engine.setInputObserver([this](const engine::InputEvent& e) {
            using K = engine::InputEvent::Kind;
            static const char* const kNames[] = {"began",      "moved", "ended",
                                                 "cancelled",  "back",  "background",
                                                 "foreground", "size",  "frame"};
            std::string line = kNames[int(e.kind)];
            if (e.kind <= K::TouchesCancelled)
                for (const engine::InputTouch& t : e.touches)
                    line += " " + std::to_string(t.id) + "@" + std::to_string(int(t.location.x));
            reached.push_back(line);
        });
    }
};

}  // namespace

TEST(WebInput, ThePagesEventsReachTheContractAsThePlayerMeantThem) {
    struct Case {
        const char* what;
        void (*play)(engine::WebInput&);
        std::vector<std::string> reached;
    };
    const Case cases[] = {
        {"a click; moves of a mouse not pressed are nothing",
         [](engine::WebInput& in) {
             in.mouse(Phase::Moved, {1, 1});
             in.mouse(Phase::Began, {2, 2});
             in.mouse(Phase::Moved, {3, 3});
             in.mouse(Phase::Ended, {4, 4});
             in.mouse(Phase::Moved, {5, 5});
         },
         {"began 0@2", "moved 0@3", "ended 0@4"}},
        {"fingers by their identifiers, numbered from 1",
         [](engine::WebInput& in) {
             in.fingers(Phase::Began, {{57, {1, 0}}, {3, {2, 0}}});
             in.fingers(Phase::Ended, {{57, {1, 0}}});
             in.fingers(Phase::Began, {{99, {3, 0}}});
             in.fingers(Phase::Cancelled, {{3, {2, 0}}, {99, {3, 0}}});
         },
         {"began 1@1 2@2", "ended 1@1", "began 1@3", "cancelled 2@2 1@3"}},
        {"hidden and blurred, shown and focused: one trip away",
         [](engine::WebInput& in) {
             in.hidden(true);
             in.focused(false);
             in.focused(true);  // focus can come back while the page is still hidden
             in.hidden(false);
         },
         {"background", "foreground"}},
        {"a press held while the page is hidden is cancelled; its release after the return is "
         "nothing",
         [](engine::WebInput& in) {
             in.mouse(Phase::Began, {7, 7});
             in.fingers(Phase::Began, {{4, {8, 8}}});
             in.hidden(true);
             in.hidden(false);
             in.mouse(Phase::Ended, {7, 7});
             in.fingers(Phase::Ended, {{4, {8, 8}}});
         },
         {"began 0@7", "began 1@8", "cancelled 0@7 1@8", "background", "foreground"}},
        {"Escape and Backspace", [](engine::WebInput& in) { in.backKey(); }, {"back"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page page;
        c.play(page.input);
        EXPECT_EQ(page.reached, c.reached);
    }
}
