// The desktop's --record writer: what reaches the input contract comes out as
// script lines (the size first, one wait per gap, touches in view coordinates
// with their ids when they need them), and a recorded session played again by
// the script mode gives the same trace, clock times included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptRecorder.h"
#include "ScriptRunner.h"
#include "SdlInput.h"
#include "app/GameApplication.h"
#include "common/Sound.h"
#include "engine/CurrentEngine.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Numbers.h"
#include "engine/Texture.h"
#include "levels/LevelCatalogue.h"
#include "support/Fixtures.h"
#include "support/LevelDriver.h"

namespace {

using engine::InputEvent;
using engine::ScriptRecorder;
using engine::Touch;
using Kind = InputEvent::Kind;
using Lines = std::vector<std::string>;

// Keeps the recorder's two outputs apart, so a case can demand exact script lines and still count
// separately the remarks about input that will not replay exactly.
struct Recorded {
    Lines script, problems;
};

// Feeds the events straight to a recorder, with no engine or game behind it. finish() has to come
// after the last event: a run of frames becomes one wait only when its end is known, and in a case
// such as the first, with 90 frames and nothing after them, only finish() marks that end.
Recorded record(const std::vector<InputEvent>& events) {
    Recorded r;
    // Both callbacks copy the view into a string of their own, so the lines kept do not depend on
    // the recorder's buffer after the call.
    ScriptRecorder recorder([&](std::string_view l) { r.script.emplace_back(l); },
                            [&](std::string_view l) { r.problems.emplace_back(l); });
    for (const InputEvent& e : events) recorder.observe(e);
    recorder.finish();
    return r;
}

// A frame of exactly the script mode's step. The recorder counts frames instead of adding up their
// lengths, so frames of another length get a remark, as the last case of the table shows.
InputEvent frame() { return InputEvent::frame(engine::ScriptRunner::kStep); }
// n must not be negative, since the cast to an unsigned size would turn it into a huge count.
std::vector<InputEvent> frames(int n) { return std::vector<InputEvent>(std::size_t(n), frame()); }
InputEvent touches(Kind kind, std::vector<Touch> t) {
    return InputEvent::touchesOf(kind, std::move(t));
}

// Flattens the parts in order, so a case can mix single events in braces with runs from frames().
// The parts are copied, because the elements of an initializer list are const.
std::vector<InputEvent> join(std::initializer_list<std::vector<InputEvent>> parts) {
    std::vector<InputEvent> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// One row of the table: the events go in, script must match line for line, and problems is
// compared only as a count, so the wording of the remarks is free to change.
struct RecordCase {
    const char* name;
    std::vector<InputEvent> events;
    Lines script;
    std::size_t problems;  // lines about what will not replay exactly
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();
// A 4:3 surface, just inside the range that fills the window without bars, so it is recorded as a
// size line. The 2560 by 1080 case, about 2.37 to 1, lies outside that range and is recorded as a
// surface line instead.
const InputEvent kSize = InputEvent::surface(1024, 768);

// Each row is self-contained and starts from a recorder that has seen nothing. Most rows open with
// kSize because touches and frames before the first usable size do not become playable lines.
std::vector<RecordCase> recordCases() {
    // The waits are frames divided by 60: 1 frame is 0.0166667, 6 are 0.1, 7 are 0.116667 and 90
    // are 1.5. The long gap is 864030 frames, cut into 14400 seconds (864000 frames) and 0.5 (the
    // other 30). A comment line in the script need not mean a problem: the row with the cancel
    // expects three comment lines but only two problems.
    return {
        {"the size comes first and the trailing frames are a wait",
         join({{kSize}, frames(90)}),
         {"size 1024 768", "wait 1.5"},
         0},
        {"frames between two events are one wait; none between events of one frame",
         join({{kSize},
               frames(1),
               {touches(Kind::TouchesBegan, {{0, {67, 62}}})},
               {touches(Kind::TouchesEnded, {{0, {67, 62}}})},
               frames(7),
               {InputEvent::of(Kind::Back)}}),
         {"size 1024 768", "wait 0.0166667", "down 67 62", "up 67 62", "wait 0.116667", "back"},
         0},
        {"touch 0 alone is plain X Y; fractions as the finger gave them; negative outside the "
         "window",
         join({{kSize}, {touches(Kind::TouchesMoved, {{0, {512.345f, -3.5f}}})}}),
         {"size 1024 768", "move 512.345 -3.5"},
         0},
        {"another touch, and several in one event, carry their ids",
         join({{kSize},
               {touches(Kind::TouchesBegan, {{3, {10, 20}}})},
               {touches(Kind::TouchesEnded, {{0, {1, 2}}, {1, {3, 4}}})}}),
         {"size 1024 768", "down 10 20 3", "up 1 2 0 3 4 1"},
         0},
        {"the lifecycle and Back as plain words, repeats kept for the policy to drop",
         join({{kSize},
               {InputEvent::of(Kind::Background)},
               {InputEvent::of(Kind::Background)},
               frames(6),
               {InputEvent::of(Kind::Foreground)},
               {InputEvent::of(Kind::Foreground)}}),
         {"size 1024 768", "background", "background", "wait 0.1", "foreground", "foreground"},
         0},
        {"a gap beyond the longest wait line is cut into two",
         join({{kSize}, frames(4 * 3600 * 60 + 30), {InputEvent::of(Kind::Back)}}),
         {"size 1024 768", "wait 14400", "wait 0.5", "back"},
         0},
        {"before the first usable size: comments, and frames that reached nothing",
         join({frames(3),
               {touches(Kind::TouchesBegan, {{0, {5, 5}}})},
               {InputEvent::surface(0, 768)},
               {kSize},
               frames(2)}),
         {"# before the start: down 5 5", "# surface 0 768", "size 1024 768", "wait 0.0333333"},
         2},
        {"a later size moves where the frame is drawn: a surface line",
         join({{kSize}, frames(1), {InputEvent::surface(800, 600)}}),
         {"size 1024 768", "wait 0.0166667", "surface 800 600"},
         0},
        {"a first surface outside 4:3 to 16:9 gives a frame with bars: a surface line",
         join({{InputEvent::surface(2560, 1080)}, frames(1)}),
         {"surface 2560 1080", "wait 0.0166667"},
         0},
        {"a later unusable size has an error line the replay lacks: said",
         join({{kSize}, {InputEvent::surface(800, 0)}}),
         {"size 1024 768", "# surface 800 0"},
         1},
        {"what the language cannot say: a cancel, a position that is not a number",
         join({{kSize},
               {touches(Kind::TouchesCancelled, {{2, {1, 1}}})},
               {touches(Kind::TouchesBegan, {{0, {kNaN, 1}}})},
               {touches(Kind::TouchesEnded, {})}}),
         {"size 1024 768", "# cancel 1 1 2", "# down nan 1",
          "# up (no touches: nothing reached the game)"},
         2},
        {"a frame of another length is counted as one step, and said once",
         join({{kSize}, {InputEvent::frame(0.1), InputEvent::frame(0.1)}}),
         {"size 1024 768", "wait 0.0333333"},
         1},
    };
}

TEST(ScriptRecorder, WritesTheContractsEventsAsScriptLines) {
    for (const RecordCase& c : recordCases()) {
        // Names the row in every failure below, since all rows share the same two expectations.
        SCOPED_TRACE(c.name);
        const Recorded r = record(c.events);
        // Compares whole vectors, so a line too many, a missing one or a changed order fails as
        // well as a wrong text.
        EXPECT_EQ(r.script, c.script);
        EXPECT_EQ(r.problems.size(), c.problems) << ::testing::PrintToString(r.problems);
    }
}

// Every wait the recorder writes is rounded by the script mode back to the frames it stands for.
TEST(ScriptRecorder, EveryWaitReadsBackAsItsFramesAndCoordinatesAsTheirFloats) {
    // The longest single wait as a number of frames: 14400 seconds at 60 steps a second is 864000.
    // The division is rounded because the step has no exact binary value.
    const long long kLongest =
        std::llround(double(engine::ScriptRunner::kLongestWait) / engine::ScriptRunner::kStep);
    std::vector<long long> counts;
    // Short gaps are tested one by one up to 2000 frames; the rest of the range is sampled.
    for (long long f = 1; f <= 2000; ++f) counts.push_back(f);
    // The stride of 997 shares no factor with 60, so successive samples pass through every
    // fraction of a second a wait can end on. It takes 865 samples, the last at 863409.
    for (long long f = 2001; f <= kLongest; f += 997) counts.push_back(f);
    // The stride steps past the upper bound, so the bound is added by hand.
    counts.push_back(kLongest);
    for (const long long f : counts) {
        const Lines lines = ScriptRecorder::waitLines(f);
        // No count here exceeds the longest wait, so none may be split. The assertion also guards
        // the lines[0] reads below.
        ASSERT_EQ(lines.size(), 1u) << f;
        float seconds = 0;
        // Skips the five characters of "wait " and reads the rest with the engine's own number
        // parser.
        ASSERT_TRUE(engine::parseNumber(lines[0].substr(5), seconds)) << lines[0];
        // The text need not be exact, only within half a step of the true time: 0.116667 seconds
        // is 7.00002 steps and rounds to 7. A float is still fine enough at the top of the range,
        // where neighbouring values near 14400 lie about 0.001 seconds apart and half a step is
        // about 0.008.
        EXPECT_EQ(std::llround(double(seconds) / engine::ScriptRunner::kStep), f) << lines[0];
    }
    // Values that are hard to write briefly: 0.1 has no exact binary form, 511.99997 and 16383.999
    // are the last floats below 512 and 16384, and 3.4e38 is close to the largest float.
    for (const float v :
         {0.0f, 1.0f, 1023.0f, 0.1f, 511.99997f, 1e-3f, -0.25f, 16383.999f, 3.4e38f}) {
        std::string text;
        ASSERT_TRUE(ScriptRecorder::number(v, text)) << v;
        float back = 0;
        ASSERT_TRUE(engine::parseNumber(text, back)) << text;
        // Equality is exact on purpose, because a replayed touch must land on the same float. Six
        // significant digits would turn 511.99997 into 512 and fail here.
        EXPECT_EQ(back, v) << text;
    }
    std::string text;
    // A value the script cannot carry is reported by the return value; the recorder then has to
    // fall back to a comment line, as the row with the nan position expects.
    EXPECT_FALSE(ScriptRecorder::number(std::numeric_limits<float>::infinity(), text));
    EXPECT_FALSE(ScriptRecorder::number(1e-42f, text));  // a subnormal: the reader refuses it
}

// Plays script lines in a fresh game (with timestamps); with a recorder, it observes the contract.
Lines play(const std::string& script, ScriptRecorder* recorder = nullptr) {
    // A global that outlives any one engine, so it is set before each run. The recorded run and
    // its replay must begin in the same state, or their traces could not be compared.
    hiddenten::MUSIC = 1;
    engine::Engine engine;
    engine.textures().setAssetRoot(testing_support::fixtureDir());
    // Set before the runner plays anything, so the recorder also sees the first surface size,
    // without which its script would have no opening size line.
    if (recorder)
        engine.setInputObserver([recorder](const InputEvent& e) { recorder->observe(e); });
    // Declared before the runner, whose callback writes into it by reference.
    Lines trace;
    engine::ScriptHooks hooks;
    hooks.start = [](int w, int h) { hiddenten::nativeInit(w, h); };
    {
        // The last argument turns the timestamps on, which makes the comparison of two traces
        // cover the time of each line too.
        engine::ScriptRunner runner(
            engine, [&](std::string_view l) { trace.emplace_back(l); }, hooks, true);
        std::istringstream in(script);
        EXPECT_EQ(runner.run(in), 0) << script;
    }
    // The observer holds a bare pointer to the caller's recorder, so it is removed first. finish()
    // then closes the last gap with nothing able to arrive after it.
    engine.setInputObserver(nullptr);
    if (recorder) recorder->finish();
    return trace;
}

// A session of every kind of input, played by script; its recording replays to the same trace.
TEST(ScriptRecorder, ARecordedSessionReplaysToTheSameTrace) {
    using testing_support::designTap;
    const auto& objects = hiddenten::levelRecord(1).objects;
    // The script ends the game itself with the second back. In between, tap2 gives two touches in
    // one event, the line with id 4 gives a touch that is not 0, and background and foreground are
    // doubled so that repeats are recorded and replayed too.
    const std::string session = "size 800 600\n" + testing_support::enterLevelScript(1) + "\n" +
                                designTap(objects[0]) + "\nwait 0.01\n" +  // a wait of under a step
                                designTap(objects[1]) + "\nwait 0.3\n" +
                                "tap 400 300\nwait 0.25\n"  // a miss
                                "tap2 100 100 700 500\nwait 0.2\n"
                                "down 10 10 4\nmove 20 20 4\nup 30 30 4\nwait 0.7\n"
                                "background\nbackground\nwait 2\nforeground\nforeground\nwait 1\n"
                                "back\nwait 1.5\nback\nwait 1\n";
    Lines script;
    ScriptRecorder recorder([&](std::string_view l) { script.emplace_back(l); });
    const Lines played = play(session, &recorder);
    // Stops here when nothing was recorded, since front() needs a first line.
    ASSERT_FALSE(script.empty());
    EXPECT_EQ(script.front(), "size 800 600");
    EXPECT_NE(std::find(script.begin(), script.end(), "down 10 10 4"), script.end());
    // The tap2 of the session comes back as one down line carrying both ids, because the two
    // touches began in a single event.
    EXPECT_NE(std::find(script.begin(), script.end(), "down 100 100 0 700 500 1"), script.end());
    // Trace lines open with their clock time, so only the end is compared. The space in front
    // keeps the text from matching in the middle of a longer word.
    auto playedHas = [&](const std::string& line) {
        return std::any_of(played.begin(), played.end(),
                           [&](const std::string& l) { return l.ends_with(" " + line); });
    };
    EXPECT_TRUE(playedHas("log right count is 2")) << "two finds";
    EXPECT_TRUE(playedHas("log faluse no objects found")) << "a miss";
    EXPECT_TRUE(playedHas("audio pause-music")) << "the background";
    EXPECT_TRUE(played.back().ends_with(" exit")) << "the session ends the game";

    std::string replay;
    for (const std::string& l : script) replay += l + "\n";
    // The replay runs without a recorder and is compared with the whole trace of the first run, so
    // a wait that is off by one frame shows up in the times.
    EXPECT_EQ(play(replay), played) << replay;
}

// Mouse positions are whole window coordinates, unlike those of sdlFinger, which are fractions of
// the window.
SDL_Event sdlMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}
// x and y run from 0 to 1 across the window. The device number is arbitrary but must not be
// SDL_MOUSE_TOUCHID, which marks touches SDL makes from the mouse.
SDL_Event sdlFinger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event sdlWindow(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// The desktop's own input, as the window delivers it: a finger and the mouse
// down at once (two ids), a minimise SDL reports twice. The recording keeps
// the finger's id and fractional position, and replays to the same trace.
TEST(ScriptRecorder, AFingerAndTheMouseFromSdlKeepTheirIdsAndReplay) {
    // Both lists live outside the block, so they survive it while the engine is destroyed before
    // play() builds another for the replay.
    Lines script, played;
    {
        hiddenten::MUSIC = 1;
        engine::Engine engine;
        engine.textures().setAssetRoot(testing_support::fixtureDir());
        ScriptRecorder recorder([&](std::string_view l) { script.emplace_back(l); });
        engine.setInputObserver([&](const InputEvent& e) { recorder.observe(e); });
        engine::ScriptHooks hooks;
        hooks.start = [](int w, int h) { hiddenten::nativeInit(w, h); };
        engine::ScriptRunner runner(
            engine, [&](std::string_view l) { played.emplace_back(l); }, hooks, true);
        // Has the same size as the size line below, because finger fractions are scaled by it:
        // 519.5 / 1024 must come back as 519.5.
        engine::SdlInput input(1024, 768);
        // One SDL event can become no input events, one or several, so each result is delivered in
        // turn.
        const auto sdl = [&](const SDL_Event& e) {
            for (const engine::SdlInputEvent& t : input.translate(e)) engine::deliver(t, engine);
        };
        // The surface size starts the game, and the half second lets its first scene run before
        // anything is pressed.
        for (const char* line : {"size 1024 768", "wait 0.5"}) ASSERT_TRUE(runner.runLine(line));
        // A finger on the play button, the mouse on the picture beside it.
        sdl(sdlFinger(SDL_FINGERDOWN, 42, 519.5f / 1024, 515.3f / 768));
        // Pressed while the finger is still down, so the two touches overlap and their ids have to
        // tell them apart.
        sdl(sdlMouse(SDL_MOUSEBUTTONDOWN, 10, 20));
        ASSERT_TRUE(runner.runLine("wait 0.1"));
        sdl(sdlFinger(SDL_FINGERUP, 42, 519.5f / 1024, 515.3f / 768));
        sdl(sdlMouse(SDL_MOUSEBUTTONUP, 12, 22));
        ASSERT_TRUE(runner.runLine("wait 1.5"));
        sdl(sdlWindow(SDL_WINDOWEVENT_MINIMIZED));
        sdl(sdlWindow(SDL_WINDOWEVENT_FOCUS_LOST));
        ASSERT_TRUE(runner.runLine("wait 0.5"));
        sdl(sdlWindow(SDL_WINDOWEVENT_RESTORED));
        sdl(sdlWindow(SDL_WINDOWEVENT_FOCUS_GAINED));
        ASSERT_TRUE(runner.runLine("wait 0.5"));
        // The observer refers to the recorder, which is destroyed before the engine at the end of
        // the block, so it is taken off first.
        engine.setInputObserver(nullptr);
        recorder.finish();
    }
    const auto has = [&](const Lines& lines, const std::string& text, bool prefix) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return prefix ? l.starts_with(text) : l.ends_with(text);
        });
    };
    // The match on y stops at the decimal point, because 515.3 divided and multiplied by 768 in
    // floats may not print as 515.3. For x, 1024 is a power of two and 519.5 survives exactly.
    const auto finger = std::find_if(script.begin(), script.end(), [](const std::string& l) {
        return l.starts_with("down 519.5 515.");
    });
    ASSERT_NE(finger, script.end()) << ::testing::PrintToString(script);
    // SDL's id 42 is not kept: the input numbers fingers from 1 and leaves 0 to the mouse.
    EXPECT_TRUE(finger->ends_with(" 1")) << "the first finger is touch 1";
    EXPECT_EQ(std::count(script.begin(), script.end(), "down 10 20"), 1) << "the mouse is touch 0";
    EXPECT_EQ(std::count(script.begin(), script.end(), "background"), 1)
        << "SDL's two signals are one";
    EXPECT_TRUE(has(played, "scene LevelScene", false)) << "the finger pressed play";

    std::string replay;
    for (const std::string& l : script) replay += l + "\n";
    EXPECT_EQ(play(replay), played) << replay;
}

// The script lines the recorder writes for touches, as the script mode reads them.
TEST(ScriptRecorder, TouchLinesWithIdsAreReadAndMalformedOnesRefused) {
    struct LineCase {
        const char* line;
        bool understood;
    };
    // Coordinates may have a sign or an exponent, ids only plain digits within range. A single
    // touch may leave its id out, so two or three numbers are accepted; several touches need all
    // three numbers each, which is why four or five numbers are refused and six are read.
    const LineCase cases[] = {
        {"down 1 2", true},      {"move -1.5 2e1", true},   {"up 1 2 0", true},
        {"down 1 2 3", true},    {"up 1 2 0 3 4 1", true},  {"down 1", false},
        {"down 1 2 3 4", false}, {"down 1 2 3 4 5", false}, {"down 1 2 x", false},
        {"down 1 2 1.5", false}, {"down 1 2 +3", false},    {"down 1 2 99999999999", false},
        {"down nan 2 1", false}, {"up 1 2 0 3 4", false},
    };
    // Each line gets a fresh engine and runner, so no touch left down by one case can influence
    // the next.
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        hiddenten::MUSIC = 1;
        engine::Engine engine;
        engine.textures().setAssetRoot(testing_support::fixtureDir());
        engine::ScriptHooks hooks;
        hooks.start = [](int w, int h) { hiddenten::nativeInit(w, h); };
        engine::ScriptRunner runner(
            engine, [](std::string_view) {}, hooks);
        EXPECT_EQ(runner.runLine(c.line), c.understood);
    }
}

}  // namespace
