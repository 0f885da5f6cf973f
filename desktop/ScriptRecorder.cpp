#include "ScriptRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ScriptCommands.h"
#include "ScriptRunner.h"
#include "engine/Numbers.h"
#include "engine/Presentation.h"

namespace engine {
namespace {

using Kind = InputEvent::Kind;

// The most frames one wait line may hold: the script mode's longest wait.
const long long kFramesPerLongestWait =
    std::llround(double(ScriptRunner::kLongestWait) / ScriptRunner::kStep);

// What the script mode does with a wait line's number: read as a float, then rounded to whole
// steps.
bool readsBackAs(const std::string& text, long long frames) {
    float seconds = 0;
    return parseNumber(text, seconds) && seconds >= 0 && seconds <= ScriptRunner::kLongestWait &&
           std::llround(double(seconds) / ScriptRunner::kStep) == frames;
}

std::string formatted(int precision, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", precision, value);
    return text;
}

std::string word(ScriptCommand command) { return std::string(scriptCommand(command).word); }

void toStandardError(std::string_view line) {
    std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
}

}  // namespace

ScriptRecorder::ScriptRecorder(LineOut script, LineOut problems)
    : script_(std::move(script)),
      problems_(problems ? std::move(problems) : LineOut(toStandardError)) {}

bool ScriptRecorder::number(float value, std::string& out) {
    if (!std::isfinite(value)) return false;
    // Six digits say the usual values (whole pixels, finger positions) in
    // full; nine always suffice for a float, unless the script mode's reader
    // refuses the value (a subnormal is out of its range).
    for (int precision = 6; precision <= 9; ++precision) {
        const std::string text = formatted(precision, double(value));
        float back = 0;
        if (parseNumber(text, back) && back == value) {
            out = text;
            return true;
        }
    }
    return false;
}

std::vector<std::string> ScriptRecorder::waitLines(long long frames) {
    std::vector<std::string> lines;
    while (frames > 0) {
        const long long part = std::min(frames, kFramesPerLongestWait);
        frames -= part;
        // The fewest digits from six up that the script mode rounds back to these frames.
        std::string seconds;
        for (int precision = 6; precision <= 17 && seconds.empty(); ++precision) {
            const std::string text = formatted(precision, double(part) * ScriptRunner::kStep);
            if (readsBackAs(text, part)) seconds = text;
        }
        lines.push_back(word(ScriptCommand::Wait) + " " + seconds);
    }
    return lines;
}

void ScriptRecorder::writeWait() {
    for (const std::string& line : waitLines(frames_)) script_(line);
    frames_ = 0;
}

void ScriptRecorder::comment(const std::string& what, bool& reported, const char* problem) {
    script_("# " + what);
    if (!reported)
        problems_(std::string("hiddenten: --record: ") + problem + " (written as a comment)");
    reported = true;
}

std::string ScriptRecorder::touchLine(const std::string& command, const InputEvent& e,
                                      bool& exact) const {
    std::string line = command;
    exact = true;
    const bool touchZeroAlone = e.touches.size() == 1 && e.touches[0].id == 0;
    for (const InputTouch& t : e.touches) {
        std::string x, y;
        if (!number(t.location.x, x) || !number(t.location.y, y)) {
            exact = false;
            x = formatted(9, double(t.location.x));
            y = formatted(9, double(t.location.y));
        }
        line += " " + x + " " + y;
        if (!touchZeroAlone) line += " " + std::to_string(t.id);
    }
    return line;
}

void ScriptRecorder::observe(const InputEvent& e) {
    if (e.kind == Kind::Frame) {
        // Frames before the start reach no game: they are nothing to replay.
        if (!sized_) return;
        if (e.dt != ScriptRunner::kStep && !reportedStep_) {
            problems_(formatted(6, e.dt).insert(0, "hiddenten: --record: a frame of ") +
                      " s is written as one of 1/60 s; the replay will differ");
            reportedStep_ = true;
        }
        ++frames_;
        return;
    }
    if (e.kind == Kind::SurfaceSize) {
        const std::string size = std::to_string(e.width) + " " + std::to_string(e.height);
        if (!sized_ && isUsableSurface(e.width, e.height)) {
            // `size` lays the game out on the surface as it is: the same as the
            // shape rule for every surface between 4:3 and 16:9.
            const bool ownShape = e.asFrame || frameForSurface(e.width, e.height) ==
                                                   Size{float(e.width), float(e.height)};
            script_(word(ownShape ? ScriptCommand::Size : ScriptCommand::Surface) + " " + size);
            sized_ = true;
            return;
        }
        if (sized_) writeWait();
        // A later size moves where the frame is drawn; an unusable one changes
        // nothing, but its error line is in the session's trace only.
        const std::string line = word(ScriptCommand::Surface) + " " + size;
        if (isUsableSurface(e.width, e.height))
            script_(line);
        else
            comment(line, reportedSurface_, "an unusable surface size cannot be replayed");
        return;
    }

    // The script's word for the event; a cancelled touch has none (it is written as a comment).
    const ScriptCommandRow* row = scriptCommandFor(e.kind);
    const std::string command(row ? row->word : std::string_view("cancel"));
    const bool touches = (row && row->arguments == kTouchList) || e.kind == Kind::TouchesCancelled;
    bool exact = true;
    const std::string line = touches ? touchLine(command, e, exact) : command;
    if (!sized_) {
        comment("before the start: " + line, reportedEarly_,
                "input before the game's start cannot be replayed");
        return;
    }
    writeWait();
    if (touches && e.touches.empty()) {
        script_("# " + line + " (no touches: nothing reached the game)");
    } else if (e.kind == Kind::TouchesCancelled) {
        comment(line, reportedCancel_, "the script language has no cancelled touches");
    } else if (!exact) {
        comment(line, reportedInexact_, "a touch position that does not read back exactly");
    } else {
        script_(line);
    }
}

void ScriptRecorder::finish() { writeWait(); }

}  // namespace engine
