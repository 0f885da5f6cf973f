/*
 * Plays a text script into an engine: run reads the lines, runLine splits each into words, checks
 * them and sends the matching input events, and a wait becomes a run of frames of fixed length.
 * The constructor makes the runner the engine's event sink, so the events the engine reports come
 * out through out_ as trace lines. The surface is announced once, before the first command that is
 * not size, and size is refused from then on. A bad line is reported and counted but does not stop
 * the script; the count decides the exit code.
 */
#include "ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "TraceFormat.h"
#include "engine/Director.h"
#include "engine/Dump.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/Scene.h"

namespace engine {
namespace {

// Splits at white space of any kind, so a carriage return at the end of a line never reaches a
// word.
std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

bool toFloat(const std::string& s, float& v) { return parseNumber(s, v); }

// Wants exactly n numbers after the command word, so a missing or an extra one fails. On false,
// out may be partly filled.
bool floats(const std::vector<std::string>& w, std::size_t n, float* out) {
    if (w.size() != n + 1) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (!toFloat(w[i + 1], out[i])) return false;
    return true;
}

// A touch id: a whole number, nothing else in the word.
bool toId(const std::string& s, int& id) {
    // from_chars stops at the first character that does not fit: "12a" gives 12 with end at the
    // "a", which the next line refuses.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), id);
    return ec == std::errc() && end == s.data() + s.size();
}

// The touches of a down/move/up line: "X Y" is touch 0 alone (the mouse, one
// finger); "X Y ID" repeated is each touch of one event with its id.
bool touchList(const std::vector<std::string>& w, std::vector<Touch>& out) {
    const std::size_t n = w.size() - 1;
    if (n == 2) {
        Touch t;
        if (!toFloat(w[1], t.location.x) || !toFloat(w[2], t.location.y)) return false;
        out.push_back(t);
        return true;
    }
    // Six words are two touches; four or five fit neither form, and a bare command has none.
    if (n == 0 || n % 3 != 0) return false;
    for (std::size_t i = 1; i < w.size(); i += 3) {
        Touch t;
        if (!toFloat(w[i], t.location.x) || !toFloat(w[i + 1], t.location.y) ||
            !toId(w[i + 2], t.id))
            return false;
        out.push_back(t);
    }
    return true;
}

// No script line needs more; a longer one is skipped, so memory stays bounded.
constexpr std::size_t kLongestLine = 64 * 1024;
// A bad line is echoed this far, so that a huge one cannot flood the terminal.
constexpr std::size_t kLongestEcho = 200;

// The line as it can be shown on a terminal: control bytes escaped, cut short.
std::string printable(std::string_view raw) {
    std::string out;
    for (const char ch : raw) {
        // The limit counts escaped output, checked before each byte: at 199 one more escape still
        // fits in whole, giving 203 before the dots.
        if (out.size() >= kLongestEcho) {
            out += "...";
            break;
        }
        const auto c = static_cast<unsigned char>(ch);
        // Bytes from 0x80 up pass as they are, which keeps UTF-8 text readable; without the
        // unsigned cast they could be negative and count as control bytes.
        if (c < 0x20 || c == 0x7f) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02x", c);
            out += esc;
        } else {
            out += ch;
        }
    }
    return out;
}

enum class Read { Line, TooLong, End };

// One line of at most kLongestLine bytes; the rest of a longer one is read and dropped.
Read readLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    bool any = false, tooLong = false;
    for (int c; (c = buffer->sbumpc()) != std::char_traits<char>::eof();) {
        any = true;
        if (c == '\n') break;
        if (line.size() < kLongestLine)
            line.push_back(char(c));
        else
            tooLong = true;
    }
    // An empty line has read its newline and is a Line, and so is a last line without one; End
    // means that not a single byte was left.
    if (!any) return Read::End;
    return tooLong ? Read::TooLong : Read::Line;
}

}  // namespace

ScriptRunner::ScriptRunner(Engine& engine, Sink out, ScriptHooks hooks, bool timestamps)
    : engine_(engine), out_(std::move(out)), hooks_(std::move(hooks)), timestamps_(timestamps) {
    // The sink captures this runner, so it must not stay on the engine after the runner is gone:
    // the destructor takes it off.
    engine_.setEventSink(traceLinesTo([this](std::string_view line) {
        if (timestamps_) {
            char stamp[32];
            std::snprintf(stamp, sizeof stamp, "%.3f ", engine_.director().time());
            out_(std::string(stamp) + std::string(line));
        } else {
            out_(line);
        }
    }));
    engine_.setGameStart(hooks_.start);
}

ScriptRunner::~ScriptRunner() { engine_.setEventSink(nullptr); }

bool ScriptRunner::ended() const { return engine_.director().hasEnded(); }

// Does its work once. runLine calls it before every command but size, and run calls it again at
// the end, so that even an empty script announces its surface.
void ScriptRunner::ensureStarted() {
    if (started_) return;
    started_ = true;
    engine_.input(InputEvent::surface(width_, height_));
}

// A game that ends during a wait drops the rest of the frames.
void ScriptRunner::step(int frames) {
    for (int i = 0; i < frames && !ended(); ++i) engine_.input(InputEvent::frame(kStep));
}

bool ScriptRunner::runLine(std::string_view raw) {
    // Counted before anything can return, so that blank and comment lines keep the reported
    // numbers in step with the script.
    ++lineNo_;
    // Editors on some systems begin a UTF-8 file with a byte-order mark: it is no part of the line.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (lineNo_ == 1 && raw.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        raw.remove_prefix(kByteOrderMark.size());
    // Everything from the first # is a comment, even inside a word, so a screenshot path cannot
    // contain one. Without a # find gives npos and the whole line is kept.
    const std::vector<std::string> w = words(raw.substr(0, raw.find('#')));
    if (w.empty()) return true;
    // Lines after the end of the game are neither checked nor counted as bad.
    if (ended()) return true;
    const std::string& cmd = w[0];
    float v[4];
    auto bad = [&](const char* why) {
        ++badLines_;
        std::fprintf(stderr, "script line %d: %s: %s\n", lineNo_, why, printable(raw).c_str());
        return false;
    };

    if (cmd == "size") {
        // A side in whole pixels, anything beyond the largest one counted as too large.
        auto side = [](float f) {
            // The range is tested before the cast, because converting a float that does not fit an
            // int is undefined. 640.9 becomes 640 and 0.5 becomes 0, while a negative side turns
            // into the too large value.
            return f >= 0 && f <= float(kLargestSurface) ? int(f) : kLargestSurface + 1;
        };
        if (!floats(w, 2, v) || !isUsableSurface(side(v[0]), side(v[1])))
            return bad(
                format("size needs a width and a height from 1 to %d", kLargestSurface).c_str());
        if (started_) return bad("size must come before anything else");
        width_ = side(v[0]);
        height_ = side(v[1]);
        return true;
    }
    // From here on the surface is fixed: even a misspelt command announces it, and a later size
    // line is bad.
    ensureStarted();
    using Kind = InputEvent::Kind;
    auto send = [this](Kind kind, std::vector<Touch> touches) {
        engine_.input(InputEvent::touchesOf(kind, std::move(touches)));
    };
    auto touch = [](float x, float y, int id = 0) { return std::vector<Touch>{{id, {x, y}}}; };
    if (cmd == "down" || cmd == "move" || cmd == "up") {
        std::vector<Touch> touches;
        if (!touchList(w, touches))
            return bad("expected X Y, or X Y ID for each touch of the event");
        send(cmd == "down"   ? Kind::TouchesBegan
             : cmd == "move" ? Kind::TouchesMoved
                             : Kind::TouchesEnded,
             std::move(touches));
    } else if (cmd == "tap") {
        if (!floats(w, 2, v)) return bad("expected X Y");
        // No frame is sent between the two events, so a tap takes no step of its own; a press that
        // must last is written as down, wait, up.
        send(Kind::TouchesBegan, touch(v[0], v[1]));
        send(Kind::TouchesEnded, touch(v[0], v[1]));
    } else if (cmd == "tap2") {
        if (!floats(w, 4, v)) return bad("expected X1 Y1 X2 Y2");
        // Both fingers go into the same event, with ids 0 and 1, rather than as two taps in a row.
        const std::vector<Touch> both{{0, {v[0], v[1]}}, {1, {v[2], v[3]}}};
        send(Kind::TouchesBegan, both);
        send(Kind::TouchesEnded, both);
    } else if (cmd == "design-tap") {
        if (!floats(w, 2, v)) return bad("expected X Y on the design grid");
        const Size grid = engine_.designSize();
        // The sizes are divisors below, so zero must not pass; written as a negated test, it also
        // refuses NaN.
        if (!(grid.width > 0 && grid.height > 0))
            return bad("design-tap needs a design grid, which the game has not set");
        // The grid's x to the right, y up; the window's y down.
        const Size win = engine_.frameSize();
        // On a 480 x 320 grid in a 960 x 640 window, the point 120 80 becomes x = 2 * 120 = 240
        // and y = 640 - 2 * 80 = 480.
        const float x = win.width / grid.width * v[0];
        const float y = win.height - win.height / grid.height * v[1];
        if (!std::isfinite(x) || !std::isfinite(y))
            return bad("the point lies beyond the window's reach");
        send(Kind::TouchesBegan, touch(x, y));
        send(Kind::TouchesEnded, touch(x, y));
    } else if (cmd == "wait") {
        if (!floats(w, 1, v) || v[0] < 0 || v[0] > kLongestWait)
            return bad("wait needs seconds from 0 to 14400");
        // Rounded to the nearest frame: 0.5 s is 30 frames, 0.01 s is 0.6 and so one, 0.005 s is
        // 0.3 and so none.
        step(int(std::lround(double(v[0]) / kStep)));
    } else if (cmd == "back" && w.size() == 1) {
        // These commands take no arguments: "back now" fails the word count and ends as an unknown
        // command.
        engine_.input(InputEvent::of(Kind::Back));
    } else if (cmd == "background" && w.size() == 1) {
        engine_.input(InputEvent::of(Kind::Background));
    } else if (cmd == "foreground" && w.size() == 1) {
        engine_.input(InputEvent::of(Kind::Foreground));
    } else if (cmd == "dump" && w.size() == 1) {
        // The tree goes out as engine events, not straight to out_, so it takes the same way as
        // the rest of the trace. Without a running scene nothing is written, and the line still
        // counts as good.
        if (Scene* s = engine_.director().runningScene())
            for (const std::string& line : dumpTree(*s)) {
                EngineEvent e;
                e.kind = EngineEvent::Kind::NodeLine;
                e.text = line;
                engine_.emit(e);
            }
    } else if (cmd == "screenshot" && w.size() == 2) {
        // Paths are plain words: quotes would name a file called "" or ''.
        if (w[1].find_first_of("\"'") != std::string::npos)
            return bad("screenshot needs a plain path, without quotes");
        if (!hooks_.screenshot)
            return bad("screenshot needs GL, which this build or machine lacks");
        if (!hooks_.screenshot(w[1])) return bad("screenshot failed");
    } else {
        return bad("unknown command");
    }
    return true;
}

int ScriptRunner::run(std::istream& script) {
    std::string line;
    // The end of the game is tested first, so no further line is read once it is over.
    for (Read r; !ended() && (r = readLine(script, line)) != Read::End;) {
        if (r == Read::Line) {
            // The result can be ignored: a bad line has already been counted and reported.
            runLine(line);
            continue;
        }
        // runLine never sees this line, so both counters are moved here.
        ++lineNo_;
        ++badLines_;
        std::fprintf(stderr, "script line %d: line too long (over %zu bytes): skipped\n", lineNo_,
                     kLongestLine);
    }
    ensureStarted();
    return badLines_ > 0 ? 2 : 0;
}

}  // namespace engine
