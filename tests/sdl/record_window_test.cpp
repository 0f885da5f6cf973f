// A session played in the real window under Xvfb, with clicks, keys and a
// minimise synthesised through the X server (xdotool), recorded with
// --record and traced with --trace; the recording played by the script mode
// gives the window's trace again, line for line, clock times included. And a
// record or trace that cannot be written (a full disk) costs one error line
// and the exit code, not the game. Run by ctest inside xvfb-run, one case per
// program run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "WindowProcess.h"
#include "levels/LevelCatalogue.h"
#include "levels/LevelLayout.h"
#include "scenes/LevelSelectLayout.h"
#include "scenes/MainMenuLayout.h"
#include "support/ScratchFolder.h"

namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;
using hiddenten::DesignPoint;

using windowtest::kWindowHeight;
using windowtest::run;
using windowtest::slurp;

Lines linesOf(const std::string& text) {
    Lines out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Trace lines are "<seconds> <event>" (--timestamps): how many end with the event.
std::size_t countEvents(const std::string& trace, const std::string& event) {
    std::size_t n = 0;
    for (const std::string& l : linesOf(trace))
        if (l.ends_with(" " + event)) ++n;
    return n;
}

// The program in its window on the content pack (silent sound), with its trace in a file.
class WindowGame {
public:
    WindowGame(const std::vector<std::string>& options, std::string errPath, std::string tracePath)
        : trace_(std::move(tracePath)),
          process_(options, {{"SDL_AUDIODRIVER", "dummy"}}, std::move(errPath)) {}

    std::string errors() const { return process_.errors(); }
    std::string trace() const { return slurp(trace_); }

    // Waits (bounded, for slow machines) until the trace holds `event` `times` times.
    bool traced(const std::string& event, std::size_t times = 1,
                std::chrono::milliseconds bound = 15s) const {
        for (auto until = std::chrono::steady_clock::now() + bound;
             std::chrono::steady_clock::now() < until;) {
            if (countEvents(trace(), event) >= times) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    const std::string& window() { return process_.window(); }
    void xdotool(const std::string& command) { run("xdotool " + command); }
    void click(DesignPoint p) { process_.click(int(p.x), int(p.y)); }
    // A click at a design point of the 1024x768 frame drawn at `scale` from (left, top).
    void clickDrawn(DesignPoint p, float scale, float left, float top) {
        xdotool("mousemove --window " + window() + " " + std::to_string(int(left + p.x * scale)) +
                " " + std::to_string(int(top + (float(kWindowHeight) - p.y) * scale)) + " click 1");
    }
    bool clickDrawnUntil(DesignPoint p, float scale, float left, float top,
                         const std::string& event) {
        const std::size_t before = countEvents(trace(), event);
        for (int attempt = 0; attempt < 6; ++attempt) {
            clickDrawn(p, scale, left, top);
            if (traced(event, before + 1, 4s)) return true;
        }
        return false;
    }
    // Clicks until the trace shows `event` once more: a touch in a fade, or in a
    // window still settling, reaches no button. The patience is long, so that
    // a click that did land is not given twice.
    bool clickUntil(DesignPoint p, const std::string& event) {
        const std::size_t before = countEvents(trace(), event);
        for (int attempt = 0; attempt < 6; ++attempt) {
            click(p);
            if (traced(event, before + 1, 4s)) return true;
        }
        return false;
    }
    void key(const char* name) { xdotool("key --window " + window() + " " + name); }

    int exitCode(std::chrono::milliseconds bound = 20s) { return process_.exitCode(bound); }

private:
    std::string trace_;
    windowtest::WindowProcess process_;
};

// A session in the window, recorded and traced with timestamps into a scratch
// folder of its own; the program goes before its folder.
struct RecordedWindow {
    testing_support::ScratchFolder scratch{"hiddenten-record"};
    std::string record, trace;
    std::optional<WindowGame> game;
};

// Starts the recorded session and waits for its window on the main menu.
void openRecordedWindow(RecordedWindow& w, const std::string& recordName,
                        const std::string& traceName) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    ASSERT_TRUE(std::filesystem::is_directory(w.scratch.path()));
    w.record = w.scratch.file(recordName);
    w.trace = w.scratch.file(traceName);
    w.game.emplace(
        std::vector<std::string>{"--record", w.record, "--trace", w.trace, "--timestamps"},
        w.scratch.file("stderr.log"), w.trace);
    ASSERT_TRUE(w.game->traced("scene HelloWorld")) << w.game->errors();
    ASSERT_FALSE(w.game->window().empty());
}

// A line the recorder writes for a mouse session: a one-touch down/move/up at
// X Y, a wait, or a key or lifecycle word.
bool isRecordedLine(const std::string& line) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    std::vector<std::string> numbers;
    for (std::string w; in >> w;) numbers.push_back(w);
    const auto numeric = [](const std::string& w) {
        return !w.empty() && w.find_first_not_of("0123456789.e+-") == std::string::npos;
    };
    const bool allNumeric = std::all_of(numbers.begin(), numbers.end(), numeric);
    if (verb == "down" || verb == "move" || verb == "up") return numbers.size() == 2 && allNumeric;
    if (verb == "wait") return numbers.size() == 1 && allNumeric;
    if (verb == "surface") return numbers.size() == 2 && allNumeric;
    return numbers.empty() && (verb == "back" || verb == "background" || verb == "foreground");
}

// The script mode's trace of a script, with timestamps.
Lines replay(const std::string& script) {
    return linesOf(run(std::string(HIDDENTEN_BINARY) + " --headless --timestamps --assets " +
                       HIDDENTEN_ASSET_DIR + " --script '" + script + "' 2>/dev/null"));
}

// A point of the picture far from every object of level 1: a tap there misses.
constexpr DesignPoint kMiss{512, 640};

}  // namespace

TEST(RecordWindow, APlayedSessionReplaysHeadlessToTheSameTrace) {
    namespace L = hiddenten::levellayout;
    RecordedWindow session;
    ASSERT_NO_FATAL_FAILURE(openRecordedWindow(session, "session.txt", "window.trace"));
    WindowGame& game = *session.game;
    const std::string& record = session.record;

    // The main menu: facebook, then play.
    ASSERT_TRUE(game.clickUntil(hiddenten::mainmenu::kFacebook.position, "log facebook clicked"))
        << game.errors();
    ASSERT_TRUE(game.clickUntil(hiddenten::mainmenu::kPlay.position, "scene LevelScene"))
        << game.trace();
    // The level select, once its fade is over: level 1.
    ASSERT_TRUE(
        game.clickUntil(hiddenten::levelselect::levelButtonPosition(1), "scene LevelScene1"))
        << game.trace();
    // Level 1: three finds, a miss, a dragged miss, the hint.
    const auto& objects = hiddenten::levelRecord(1).objects;
    ASSERT_TRUE(game.clickUntil(objects[0], "log right count is 1")) << game.trace();
    ASSERT_TRUE(game.clickUntil(objects[1], "log right count is 2")) << game.trace();
    ASSERT_TRUE(game.clickUntil(kMiss, "log faluse no objects found")) << game.trace();
    game.xdotool("mousemove --window " + game.window() +
                 " 300 200 mousedown 1 mousemove --window " + game.window() +
                 " 340 230 mousemove --window " + game.window() + " 380 260 mouseup 1");
    ASSERT_TRUE(game.traced("log faluse no objects found", 2)) << game.trace();
    ASSERT_TRUE(game.clickUntil(L::kHintButton.position, "log display hint")) << game.trace();
    ASSERT_TRUE(game.clickUntil(objects[2], "log right count is 3")) << game.trace();
    // The pause popup (its button plays the tap sound) and resume.
    const std::size_t taps = countEvents(game.trace(), "audio effect Button Tap.wav");
    game.click(L::kPauseButton.position);
    ASSERT_TRUE(game.traced("audio effect Button Tap.wav", taps + 1)) << game.trace();
    ASSERT_TRUE(game.clickUntil(L::kPausePopupResume.position, "log clicked Resume popup"))
        << game.trace();
    // Minimised (unmapped: with no window manager SDL hears a minimise) and restored.
    const std::size_t pauses = countEvents(game.trace(), "audio pause-music");
    const std::size_t resumes = countEvents(game.trace(), "audio resume-music");
    game.xdotool("windowunmap " + game.window());
    ASSERT_TRUE(game.traced("audio pause-music", pauses + 1)) << game.trace();
    game.xdotool("windowmap " + game.window());
    ASSERT_TRUE(game.traced("audio resume-music", resumes + 1)) << game.trace();
    // Back twice: the level to the main menu, the main menu ends the game.
    const std::size_t menus = countEvents(game.trace(), "scene HelloWorld");
    game.key("Escape");
    ASSERT_TRUE(game.traced("scene HelloWorld", menus + 1)) << game.trace();
    // The menu's Back ends the game; a key that comes while the menu is still
    // only pending (the replace lands at the next frame) is not taken: again.
    int exitCode = -1;
    for (int attempt = 0; attempt < 5 && exitCode == -1; ++attempt) {
        game.key("Escape");
        exitCode = game.exitCode(4s);
    }
    ASSERT_EQ(exitCode, 0) << game.errors();

    // The recording: the size first, then only lines the script mode reads, background and
    // foreground among them.
    const Lines script = linesOf(slurp(record));
    ASSERT_FALSE(script.empty());
    EXPECT_EQ(script.front(), "size 1024 768");
    for (std::size_t i = 1; i < script.size(); ++i)
        EXPECT_TRUE(isRecordedLine(script[i])) << script[i];
    for (const char* word : {"background", "foreground", "back"})
        EXPECT_NE(std::find(script.begin(), script.end(), word), script.end()) << word;
    EXPECT_TRUE(std::any_of(script.begin(), script.end(),
                            [](const std::string& l) { return l.starts_with("move "); }));
    for (std::size_t i = 1; i < script.size(); ++i)
        EXPECT_FALSE(script[i].starts_with("wait ") && script[i - 1].starts_with("wait "))
            << "one wait per gap";

    // The replay: the window's trace, line for line.
    const Lines window = linesOf(game.trace());
    const Lines replayed = replay(record);
    ASSERT_GT(window.size(), 50u);
    EXPECT_TRUE(window.back().ends_with(" exit"));
    for (std::size_t i = 0; i < std::min(window.size(), replayed.size()); ++i)
        if (window[i] != replayed[i]) {
            ADD_FAILURE() << "first difference at trace line " << i + 1 << ": window \""
                          << window[i] << "\", replay \"" << replayed[i] << "\"";
            break;
        }
    EXPECT_EQ(window.size(), replayed.size());
}

TEST(RecordWindow, AResizedWindowTakesClicksWhereTheFrameIsNowDrawnAndReplaysTheSame) {
    RecordedWindow session;
    ASSERT_NO_FATAL_FAILURE(openRecordedWindow(session, "resized.txt", "resized.trace"));
    WindowGame& game = *session.game;
    const std::string& record = session.record;
    // 800x480: the 1024x768 frame at 0.625, 80 pixels from the left. Clicks go
    // where play is now drawn (until the resize has arrived they miss it).
    game.xdotool("windowsize " + game.window() + " 800 480");
    ASSERT_TRUE(game.clickDrawnUntil(hiddenten::mainmenu::kPlay.position, 0.625f, 80, 0,
                                     "scene LevelScene"))
        << game.trace();
    ASSERT_TRUE(game.clickDrawnUntil(hiddenten::levelselect::levelButtonPosition(1), 0.625f, 80, 0,
                                     "scene LevelScene1"))
        << game.trace();
    // In the level, 1280x720: the frame at 0.9375, 160 pixels from the left.
    game.xdotool("windowsize " + game.window() + " 1280 720");
    const auto& objects = hiddenten::levelRecord(1).objects;
    ASSERT_TRUE(game.clickDrawnUntil(objects[0], 0.9375f, 160, 0, "log right count is 1"))
        << game.trace();
    // A click on the bar is nobody's: no miss.
    game.xdotool("mousemove --window " + game.window() + " 40 360 click 1");
    ASSERT_TRUE(game.clickDrawnUntil(objects[1], 0.9375f, 160, 0, "log right count is 2"))
        << game.trace();
    EXPECT_EQ(countEvents(game.trace(), "log faluse no objects found"), 0u) << game.trace();
    int exitCode = -1;
    game.key("Escape");
    ASSERT_TRUE(game.traced("scene HelloWorld", 2)) << game.trace();
    for (int attempt = 0; attempt < 5 && exitCode == -1; ++attempt) {
        game.key("Escape");
        exitCode = game.exitCode(4s);
    }
    ASSERT_EQ(exitCode, 0) << game.errors();
    // The recording holds the window's sizes, and replays to the window's trace.
    const Lines script = linesOf(slurp(record));
    EXPECT_NE(std::find(script.begin(), script.end(), "surface 800 480"), script.end());
    EXPECT_NE(std::find(script.begin(), script.end(), "surface 1280 720"), script.end());
    EXPECT_EQ(replay(record), linesOf(game.trace()));
}

// F11 on a bare X server: no window manager makes the window full screen, so
// the window keeps its size and so does the frame's place in it. Clicks land
// where things are drawn, and the recording holds no surface change.
TEST(RecordWindow, FullScreenWithNoWindowManagerChangesNothing) {
    RecordedWindow session;
    ASSERT_NO_FATAL_FAILURE(openRecordedWindow(session, "f11.txt", "f11.trace"));
    WindowGame& game = *session.game;
    const std::string& record = session.record;
    game.key("F11");
    // The X server hands the key over before the clicks that follow it.
    ASSERT_TRUE(game.clickUntil(hiddenten::mainmenu::kFacebook.position, "log facebook clicked"))
        << game.trace();
    ASSERT_TRUE(game.clickUntil(hiddenten::mainmenu::kPlay.position, "scene LevelScene"))
        << game.trace();
    game.key("F11");  // and out again
    ASSERT_TRUE(
        game.clickUntil(hiddenten::levelselect::levelButtonPosition(1), "scene LevelScene1"))
        << game.trace();
    EXPECT_NE(run("xdotool getwindowgeometry " + game.window()).find("Geometry: 1024x768"),
              std::string::npos);
    // Back reaches no scene while the level's fade runs: again until it has.
    for (int attempt = 0; attempt < 5 && !game.traced("scene HelloWorld", 2, 3s); ++attempt)
        game.key("Escape");
    ASSERT_TRUE(game.traced("scene HelloWorld", 2)) << game.trace();
    int exitCode = -1;
    for (int attempt = 0; attempt < 5 && exitCode == -1; ++attempt) {
        game.key("Escape");
        exitCode = game.exitCode(4s);
    }
    ASSERT_EQ(exitCode, 0) << game.errors();
    for (const std::string& line : linesOf(slurp(record)))
        EXPECT_FALSE(line.starts_with("surface")) << line;
}

// A file that cannot be written: one error line, the game goes on (the other
// file, written alongside, shows the click after the failure), exit code 1.
struct FullDiskCase {
    const char* option;       // the file on the full disk
    const char* otherOption;  // the file that shows the game went on
    const char* shown;        // what that file holds after the click
};

TEST(RecordWindow, AFullDiskCostsOneLineAndTheExitCodeNotTheGame) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    struct stat st {};
    if (stat("/dev/full", &st) != 0 || !S_ISCHR(st.st_mode))
        GTEST_SKIP() << "no /dev/full on this machine";
    const FullDiskCase cases[] = {
        {"--record", "--trace", "log facebook clicked"},
        {"--trace", "--record", "up 67 62"},
    };
    for (const FullDiskCase& c : cases) {
        SCOPED_TRACE(c.option);
        const testing_support::ScratchFolder scratch("hiddenten-record");
        ASSERT_TRUE(std::filesystem::is_directory(scratch.path()));
        const std::string other = scratch.file("other.txt");
        const std::string err = scratch.file("stderr.log");
        WindowGame game({c.option, "/dev/full", c.otherOption, other}, err, other);
        ASSERT_FALSE(game.window().empty()) << game.errors();
        const auto shown = [&] {
            const std::string text = slurp(other) + slurp(err);
            return text.find(c.shown) != std::string::npos;
        };
        for (int attempt = 0; attempt < 6 && !shown(); ++attempt) {
            game.click(hiddenten::mainmenu::kFacebook.position);
            for (auto until = std::chrono::steady_clock::now() + 2s;
                 !shown() && std::chrono::steady_clock::now() < until;)
                std::this_thread::sleep_for(20ms);
        }
        EXPECT_TRUE(shown()) << slurp(other) << game.errors();
        game.key("Escape");
        EXPECT_EQ(game.exitCode(), 1) << game.errors();
        const std::string errors = game.errors();
        std::size_t failures = 0;
        for (const std::string& l : linesOf(errors))
            if (l.find("/dev/full") != std::string::npos) ++failures;
        EXPECT_EQ(failures, 1u) << errors;
        EXPECT_NE(errors.find("No space left on device"), std::string::npos) << errors;
    }
}

// The pause popup's resume item held down while the window is minimised: the
// background cancels the press (the recording says so in a comment), the
// release after the return does nothing, and the popup's items work as ever.
// The session replays headless to the same trace.
TEST(RecordWindow, AHeldPressIsCancelledByTheBackground) {
    namespace L = hiddenten::levellayout;
    RecordedWindow session;
    ASSERT_NO_FATAL_FAILURE(openRecordedWindow(session, "session.txt", "window.trace"));
    WindowGame& game = *session.game;
    const std::string& record = session.record;
    ASSERT_TRUE(game.clickUntil(hiddenten::mainmenu::kPlay.position, "scene LevelScene"))
        << game.trace();
    ASSERT_TRUE(
        game.clickUntil(hiddenten::levelselect::levelButtonPosition(3), "scene LevelScene3"))
        << game.trace();
    // The level takes taps once its fade is over: the pause button's tap sound says it was.
    ASSERT_TRUE(game.clickUntil(L::kPauseButton.position, "audio effect Button Tap.wav"))
        << game.trace();

    const DesignPoint resume = L::kPausePopupResume.position;
    const std::string at =
        std::to_string(int(resume.x)) + " " + std::to_string(kWindowHeight - int(resume.y));
    game.xdotool("mousemove --window " + game.window() + " " + at + " mousedown 1");
    game.xdotool("windowunmap " + game.window());
    ASSERT_TRUE(game.traced("audio pause-music")) << game.trace();
    game.xdotool("windowmap " + game.window());
    ASSERT_TRUE(game.traced("audio resume-music")) << game.trace();
    game.xdotool("mousemove --window " + game.window() + " " + at + " mouseup 1");
    // A second trip away: SDL hands the events on in order, so the release came before it.
    game.xdotool("windowunmap " + game.window());
    ASSERT_TRUE(game.traced("audio pause-music", 2)) << game.trace();
    game.xdotool("windowmap " + game.window());
    ASSERT_TRUE(game.traced("audio resume-music", 2)) << game.trace();
    EXPECT_EQ(countEvents(game.trace(), "log clicked Resume popup"), 0u) << "the held press let go";
    EXPECT_EQ(countEvents(game.trace(), "scene LevelScene3"), 1u);

    ASSERT_TRUE(game.clickUntil(resume, "log clicked Resume popup")) << game.trace();
    int exitCode = -1;
    game.key("Escape");
    ASSERT_TRUE(game.traced("scene HelloWorld", 2)) << game.trace();
    for (int attempt = 0; attempt < 5 && exitCode == -1; ++attempt) {
        game.key("Escape");
        exitCode = game.exitCode(4s);
    }
    ASSERT_EQ(exitCode, 0) << game.errors();

    const Lines script = linesOf(slurp(record));
    const auto cancel = std::find_if(script.begin(), script.end(), [](const std::string& l) {
        return l.starts_with("# cancel ");
    });
    ASSERT_NE(cancel, script.end()) << "the cancel, as a comment";
    EXPECT_EQ(*(cancel + 1), "background");
    EXPECT_EQ(linesOf(game.trace()), replay(record));
}
