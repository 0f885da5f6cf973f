#include "ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "ScriptCommands.h"
#include "TraceFormat.h"
#include "engine/Director.h"
#include "engine/Dump.h"
#include "engine/Engine.h"
#include "engine/Input.h"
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

// Every argument a number: as many as the command takes (the table checked the count).
template <std::size_t N>
bool floats(const std::vector<std::string>& args, float (&out)[N]) {
    if (args.size() > N) return false;
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!parseNumber(args[i], out[i])) return false;
    return true;
}

// A surface side: a whole number of pixels (1024, or 1024.0), from 1 to the largest
// surface. 1023.5 is no side: a frame has whole pixels.
bool wholePixels(const std::string& text, int& side) {
    double v = 0;
    if (!parseNumber(text, v) || v != std::floor(v) || v < 1 || v > kLargestSurface) return false;
    side = int(v);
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
bool touchList(const std::vector<std::string>& args, std::vector<Touch>& out) {
    const std::size_t n = args.size();
    if (n == 2) {
        Touch t;
        if (!parseNumber(args[0], t.location.x) || !parseNumber(args[1], t.location.y))
            return false;
        out.push_back(t);
        return true;
    }
    if (n == 0 || n % 3 != 0) return false;
    for (std::size_t i = 0; i < n; i += 3) {
        Touch t;
        if (!parseNumber(args[i], t.location.x) || !parseNumber(args[i + 1], t.location.y) ||
            !toId(args[i + 2], t.id))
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

static_assert(ScriptRunner::kLongestWait == 14400, "the wait usage line names the limit");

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

void ScriptRunner::ensureStarted() {
    if (started_) return;
    started_ = true;
    engine_.input(asFrame_ ? InputEvent::frameSurface(width_, height_)
                           : InputEvent::surface(width_, height_));
}

// A game that ends during a wait drops the rest of the frames.
void ScriptRunner::step(int frames) {
    for (int i = 0; i < frames && !ended(); ++i) engine_.input(InputEvent::frame(kStep));
}

bool ScriptRunner::bad(std::string_view raw, std::string_view why) {
    ++badLines_;
    std::fprintf(stderr, "script line %d: %.*s: %s\n", lineNo_, int(why.size()), why.data(),
                 printable(raw).c_str());
    return false;
}

bool ScriptRunner::runLine(std::string_view raw) {
    ++lineNo_;
    // Editors on some systems begin a UTF-8 file with a byte-order mark: it is no part of the line.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (lineNo_ == 1 && raw.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        raw.remove_prefix(kByteOrderMark.size());
    const std::vector<std::string> w = words(raw.substr(0, raw.find('#')));
    if (w.empty()) return true;
    if (ended()) return true;
    const ScriptCommandRow* row = scriptCommandNamed(w[0]);
    const bool frameLine =
        row && (row->command == ScriptCommand::Size || row->command == ScriptCommand::Surface);
    // Every line but a frame line plays into the game, which it starts if need be.
    if (!frameLine) ensureStarted();
    if (!row) return bad(raw, "unknown command");
    const Arguments args(w.begin() + 1, w.end());
    if (row->arguments != kTouchList && int(args.size()) != row->arguments)
        return bad(raw, row->usage);
    const std::string_view why = play(*row, args);
    return why.empty() || bad(raw, why);
}

std::string_view ScriptRunner::play(const ScriptCommandRow& row, const Arguments& args) {
    using Kind = InputEvent::Kind;
    float v[4];
    switch (row.command) {
        case ScriptCommand::Size:
        case ScriptCommand::Surface:
            return frameLine(row, args);
        case ScriptCommand::Down:
        case ScriptCommand::Move:
        case ScriptCommand::Up: {
            std::vector<Touch> touches;
            if (!touchList(args, touches)) return row.usage;
            send(*row.event, std::move(touches));
            return {};
        }
        case ScriptCommand::Tap:
            if (!floats(args, v)) return row.usage;
            send(Kind::TouchesBegan, {{0, {v[0], v[1]}}});
            send(Kind::TouchesEnded, {{0, {v[0], v[1]}}});
            return {};
        case ScriptCommand::Tap2: {
            if (!floats(args, v)) return row.usage;
            const std::vector<Touch> both{{0, {v[0], v[1]}}, {1, {v[2], v[3]}}};
            send(Kind::TouchesBegan, both);
            send(Kind::TouchesEnded, both);
            return {};
        }
        case ScriptCommand::DesignTap:
            if (!floats(args, v)) return row.usage;
            return designTap(v[0], v[1]);
        case ScriptCommand::Wait:
            if (!floats(args, v) || v[0] < 0 || v[0] > kLongestWait) return row.usage;
            step(int(std::lround(double(v[0]) / kStep)));
            return {};
        case ScriptCommand::Back:
        case ScriptCommand::Background:
        case ScriptCommand::Foreground:
            engine_.input(InputEvent::of(*row.event));
            return {};
        case ScriptCommand::Dump:
            dump();
            return {};
        case ScriptCommand::Screenshot:
            // Paths are plain words: quotes would name a file called "" or ''.
            if (args[0].find_first_of("\"'") != std::string::npos)
                return "screenshot needs a plain path, without quotes";
            if (!hooks_.screenshot) return "screenshot needs GL, which this build or machine lacks";
            if (!hooks_.screenshot(args[0])) return "screenshot failed";
            return {};
    }
    return "unknown command";
}

std::string_view ScriptRunner::frameLine(const ScriptCommandRow& row, const Arguments& args) {
    int width = 0, height = 0;
    if (!wholePixels(args[0], width) || !wholePixels(args[1], height)) return row.usage;
    if (!started_ && !frameSet_) {
        // The first frame line sets the frame; the game starts on it with the first line that
        // plays.
        width_ = width;
        height_ = height;
        asFrame_ = row.command == ScriptCommand::Size;
        frameSet_ = true;
        return {};
    }
    if (row.command == ScriptCommand::Size)
        return "size must come before anything else: the frame is set already (a later surface "
               "size is a surface line)";
    // The host's surface changes during play: the frame stays, drawn anew into it.
    ensureStarted();
    engine_.input(InputEvent::surface(width, height));
    return {};
}

std::string_view ScriptRunner::designTap(float x, float y) {
    const Size grid = engine_.designSize();
    if (!(grid.width > 0 && grid.height > 0))
        return "design-tap needs a design grid, which the game has not set";
    // The grid's x to the right, y up; the frame's y down; then onto the surface.
    const Presentation place = engine_.presentation();
    const Size win = place.frame;
    const Vec2 at =
        place.toSurface({win.width / grid.width * x, win.height - win.height / grid.height * y});
    if (!std::isfinite(at.x) || !std::isfinite(at.y))
        return "the point lies beyond the window's reach";
    send(InputEvent::Kind::TouchesBegan, {{0, at}});
    send(InputEvent::Kind::TouchesEnded, {{0, at}});
    return {};
}

void ScriptRunner::send(InputEvent::Kind kind, std::vector<Touch> touches) {
    engine_.input(InputEvent::touchesOf(kind, std::move(touches)));
}

void ScriptRunner::dump() {
    Scene* scene = engine_.director().runningScene();
    if (!scene) return;
    for (const std::string& line : dumpTree(*scene)) {
        EngineEvent e;
        e.kind = EngineEvent::Kind::NodeLine;
        e.text = line;
        engine_.emit(e);
    }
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
