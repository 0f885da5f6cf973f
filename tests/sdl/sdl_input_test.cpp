// SDL events as the game sees them: the mouse and fingers as touches (never a
// tap twice), the Back keys, and background / foreground from the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdlInput.h"
#include "engine/Application.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TouchTracker.h"
#include "support/EmptyGame.h"
#include "support/GameHarness.h"

namespace {

using Kind = engine::SdlInputEvent::Kind;
using support::EmptyGame;

// The defaults describe a real left click. Passing SDL_TOUCH_MOUSEID as which marks the event as
// SDL's mouse copy of a touch, which the input has to drop.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event down(int x, int y) { return mouseButton(SDL_MOUSEBUTTONDOWN, x, y); }
SDL_Event up(int x, int y) { return mouseButton(SDL_MOUSEBUTTONUP, x, y); }
// buttons is the mask of buttons held during the motion: the drag cases pass SDL_BUTTON_LMASK, and
// 0 means hovering.
SDL_Event motion(int x, int y, Uint32 which = 0, Uint32 buttons = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.state = buttons;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// Positions are fractions of the window, so the expected points depend on its size. Passing
// SDL_MOUSE_TOUCHID as device marks SDL's touch copy of the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// A repeat other than 0 is a key held down. The table sends such an Escape last and expects no
// further back for it.
SDL_Event key(SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}
SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
// For events whose type says everything, such as quitting and the mobile lifecycle.
SDL_Event plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// For a size change SDL carries the new width and height in data1 and data2.
SDL_Event resized(int w, int h) {
    SDL_Event e = window(SDL_WINDOWEVENT_SIZE_CHANGED);
    e.window.data1 = w;
    e.window.data2 = h;
    return e;
}

// What reached the engine's input contract, as the tracker numbered it.
std::string describe(const engine::InputEvent& e) {
    using In = engine::InputEvent::Kind;
    // Adds id, x and y for each touch, in the event's order. Positions are cut to whole numbers,
    // so a finger at 0.1 of 1024 points, 102.4, reads as 102 in the table, and 204.8 as 204.
    std::string touches;
    for (const engine::InputTouch& t : e.touches)
        touches += " " + std::to_string(t.id) + " " + std::to_string(int(t.location.x)) + " " +
                   std::to_string(int(t.location.y));
    switch (e.kind) {
        case In::TouchesBegan:
            return "began" + touches;
        case In::TouchesMoved:
            return "moved" + touches;
        case In::TouchesEnded:
            return "ended" + touches;
        case In::TouchesCancelled:
            return "cancelled" + touches;
        case In::Back:
            return "back";
        case In::Background:
            return "background";
        case In::Foreground:
            return "foreground";
        case In::SurfaceSize:
            return "size " + std::to_string(e.width) + " " + std::to_string(e.height);
        case In::Frame:
            return "frame";
    }
    // Every listed kind returns above; this answers only for a value outside them.
    return "?";
}

// A started empty game whose contract's input is written down.
struct ContractProbe {
    // The callbacks set in the constructor capture this probe, so it has to stay where it was
    // built and must not be copied or moved.
    engine::Engine engine;
    std::vector<std::string> reached;
    std::vector<std::string> log;
    bool quit = false;
    ContractProbe() {
        // Set first, so that an error during the start is logged as well.
        engine.setEventSink(
            engine::logLinesTo([this](std::string_view l) { log.emplace_back(l); }));
        engine.setGameStart(
            [this](int, int) { engine.startApplication(std::make_unique<EmptyGame>()); });
        // The first surface size is what triggers the game start set above, so the order of these
        // two calls matters.
        engine.input(engine::InputEvent::surface(1024, 768));
        // Installed only after the start, so the opening size is not in reached and each case
        // begins with an empty list.
        engine.setInputObserver(
            [this](const engine::InputEvent& e) { reached.push_back(describe(e)); });
    }
    // Takes the path of the desktop loop: translate each SDL event, then deliver what came out, in
    // order. Contract events land in reached through the observer, while window events are written
    // here by hand, so a single list shows the order of both.
    void play(engine::SdlInput& input, const std::vector<SDL_Event>& events) {
        for (const SDL_Event& e : events)
            for (const engine::SdlInputEvent& i : input.translate(e)) {
                // The window's own events: written down here, none reaches the contract.
                if (i.kind == Kind::Quit) reached.emplace_back("quit");
                if (i.kind == Kind::ToggleFullscreen) reached.emplace_back("toggle fullscreen");
                if (i.kind == Kind::Exposed) {
                    // Marks the current frame as shown first, so that a change reported after the
                    // delivery can only come from the exposed event.
                    engine.frameShown();
                    engine::deliver(i, engine);
                    reached.emplace_back(engine.frameChanged() ? "drawn again" : "not drawn");
                    // This event has already been delivered above and must not be delivered a
                    // second time.
                    continue;
                }
                engine::deliver(i, engine);
            }
    }
};

// One row: SDL events in, and the exact list of descriptions they must produce. An empty list
// means that nothing may get through.
struct InputCase {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<std::string> expected;
};

// Larger than any id expected in the table, so a raw SDL id that slipped through would be noticed.
const SDL_FingerID kA = 101, kB = 202;

// In the expected texts touch 0 is the mouse and fingers count from 1, taking the lowest free
// number. Finger points are the fraction times the window size: 0.5 and 0.25 of 1024 by 768 give
// 512 192, and after the resize to 2048 the same 0.5 gives 1024. The size with a zero width yields
// nothing. When the focus goes, the cancel comes before the background and carries each touch's
// last position, such as 11 21 for the mouse.
const InputCase kCases[] = {
    {"a click is one touch that begins and ends",
     {down(10, 20), up(10, 20)},
     {"began 0 10 20", "ended 0 10 20"}},
    {"dragging moves the touch",
     {down(10, 20), motion(30, 40, 0, SDL_BUTTON_LMASK), up(30, 40)},
     {"began 0 10 20", "moved 0 30 40", "ended 0 30 40"}},
    {"hovering is not touching", {motion(5, 5), up(5, 5)}, {}},
    {"other buttons are not touches",
     {mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT)},
     {}},
    {"SDL's mouse copies of touches are dropped",
     {mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
      motion(2, 2, SDL_TOUCH_MOUSEID),
      mouseButton(SDL_MOUSEBUTTONUP, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
     {}},
    {"SDL's touch copies of the mouse are dropped",
     {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),
      finger(SDL_FINGERUP, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)},
     {}},
    {"a finger is a touch in window points",
     {finger(SDL_FINGERDOWN, kA, 0.5f, 0.25f), finger(SDL_FINGERMOTION, kA, 0.5f, 0.5f),
      finger(SDL_FINGERUP, kA, 0.5f, 0.5f)},
     {"began 1 512 192", "moved 1 512 384", "ended 1 512 384"}},
    {"two fingers are two touches; a freed id is used again",
     {finger(SDL_FINGERDOWN, kA, 0, 0), finger(SDL_FINGERDOWN, kB, 0.1f, 0),
      finger(SDL_FINGERUP, kA, 0, 0), finger(SDL_FINGERDOWN, 303, 0.2f, 0)},
     {"began 1 0 0", "began 2 102 0", "ended 1 0 0", "began 1 204 0"}},
    {"a finger never seen to begin is ignored",
     {finger(SDL_FINGERMOTION, kA, 0, 0), finger(SDL_FINGERUP, kA, 0, 0)},
     {}},
    {"Escape, Backspace and the Android Back key are Back",
     {key(SDLK_ESCAPE), key(SDLK_BACKSPACE), key(SDLK_AC_BACK), key(SDLK_a), key(SDLK_ESCAPE, 1)},
     {"back", "back", "back"}},
    {"minimising goes to the background once, restoring comes back once",
     {window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_FOCUS_LOST),
      window(SDL_WINDOWEVENT_RESTORED), window(SDL_WINDOWEVENT_FOCUS_GAINED)},
     {"background", "foreground"}},
    {"losing and regaining the focus",
     {window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_FOCUS_GAINED)},
     {"background", "foreground"}},
    {"a focus gained at start changes nothing",
     {window(SDL_WINDOWEVENT_FOCUS_GAINED), window(SDL_WINDOWEVENT_SHOWN)},
     {}},
    {"the mobile lifecycle events",
     {plain(SDL_APP_WILLENTERBACKGROUND), plain(SDL_APP_DIDENTERFOREGROUND)},
     {"background", "foreground"}},
    {"touches still down are cancelled by the background; their release after it ends nothing",
     {down(10, 20), motion(11, 21, 0, SDL_BUTTON_LMASK), finger(SDL_FINGERDOWN, kA, 0, 0),
      window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_FOCUS_GAINED), up(11, 21),
      finger(SDL_FINGERUP, kA, 0, 0)},
     {"began 0 10 20", "moved 0 11 21", "began 1 0 0", "cancelled 0 11 21 1 0 0", "background",
      "foreground"}},
    {"a press whose release was lost ends the old touch first",
     {down(1, 2), down(3, 4)},
     {"began 0 1 2", "ended 0 1 2", "began 0 3 4"}},
    {"a new window size is the surface's, and fingers follow it",
     {resized(2048, 768), finger(SDL_FINGERDOWN, kA, 0.5f, 0.5f), resized(0, 768)},
     {"size 2048 768", "began 1 1024 384"}},
    {"a window shown again is drawn again; F11 toggles full screen",
     {window(SDL_WINDOWEVENT_EXPOSED), key(SDLK_F11)},
     {"drawn again", "toggle fullscreen"}},
    {"closing the window", {plain(SDL_QUIT)}, {"quit"}},
};

}  // namespace

TEST(SdlInput, EachEventSequenceMeansWhatThePlayerDid) {
    for (const InputCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // A new probe and a new input for each row, because both remember state between events:
        // touches still down, the window size, and whether the game is in the background.
        ContractProbe probe;
        engine::SdlInput input(1024, 768);
        probe.play(input, c.events);
        EXPECT_EQ(probe.reached, c.expected);
    }
}

// Fourteen fingers go down and none of the first ten is lifted, so fingers 11 to 14 find no free
// number.
TEST(SdlInput, AnEleventhFingerIsIgnoredWithOneErrorLine) {
    ContractProbe probe;
    engine::SdlInput input(1024, 768);
    std::vector<SDL_Event> events;
    for (SDL_FingerID id = 1; id <= 14; ++id) events.push_back(finger(SDL_FINGERDOWN, id, 0, 0));
    events.push_back(finger(SDL_FINGERUP, 12, 0, 0));  // one of the ignored ones
    probe.play(input, events);
    // Ten begins and nothing else: the release of ignored finger 12 must not show up as an ended
    // touch either.
    EXPECT_EQ(probe.reached.size(), engine::TouchTracker::kMostFingers);
    // The accepted fingers were numbered 1 to 10 in the order they came down.
    EXPECT_EQ(probe.reached.back(), "began 10 0 0");
    // Four fingers were turned away, yet the log holds a single line.
    EXPECT_EQ(probe.log, std::vector<std::string>{
                             "error: more than 10 fingers at once; the extra ones are ignored"});
}

// Runs the whole way from an SDL click to the button's action in the real game, where the table
// above stops at the input contract.
TEST(SdlInput, AClickOnTheFacebookButtonRunsItsOperation) {
    testing_support::GameHarness game;
    engine::SdlInput input(1024, 768);
    // The button's design centre (67, 706) is (67, 62) in the window, y down.
    for (const SDL_Event& e : {down(67, 62), up(67, 62)})
        for (const engine::SdlInputEvent& i : input.translate(e))
            engine::deliver(i, engine::currentEngine());
    // The press and release were delivered without a frame between them; the wait lets the game
    // run on before its output is checked.
    game.run("wait 0.3");
    // The game logs design coordinates with y upwards: 768 - 62 = 706.
    EXPECT_TRUE(game.has("log x==>67.000000,y==>706.000000"));
    EXPECT_TRUE(game.has("log facebook clicked"));
    // Compares the full list of effects, so a click that arrived twice, as mouse and as touch,
    // would fail with a second sound.
    EXPECT_EQ(game.lines("audio effect"), std::vector<std::string>{"audio effect Button Tap.wav"})
        << "one click, one tap sound";
}

TEST(SdlInput, BackgroundAndForegroundReachTheApplication) {
    testing_support::GameHarness game;
    // Called before the window events, so the audio lines from the game's start do not count in
    // the comparison below.
    game.take();
    engine::SdlInput input(1024, 768);
    for (const SDL_Event& e : {window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_RESTORED)})
        for (const engine::SdlInputEvent& i : input.translate(e))
            engine::deliver(i, engine::currentEngine());
    // Exactly one pause and one resume, in that order.
    EXPECT_EQ(game.lines("audio"),
              (std::vector<std::string>{"audio pause-music", "audio resume-music"}));
    // Coming back must also set the director running again; the music alone would not show a scene
    // that stayed paused.
    EXPECT_FALSE(engine::director().isPaused());
}
