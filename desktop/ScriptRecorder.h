// Writes what reaches the engine's input contract as a script of the script
// mode (README "Script mode"; its words from the one table of commands,
// ScriptCommands.h), so that `hiddenten --headless --script FILE`
// plays the session again. It observes Engine::input, so it writes what the
// contract was handed, before the policy: the replay hands the same events
// to the same policy, which drops the same repeats.
//
// The lines: `size W H` for the first usable surface (`surface W H` when
// its shape lies outside 4:3 to 16:9 and it gives the game a frame with bars),
// `surface W H` for each later one; `down|move|up X Y` for
// touch 0 alone (the mouse, or a script's touch), `down|move|up X Y ID ...`
// with every touch's id otherwise (a finger, several touches in one event);
// `back`, `background`, `foreground`; `wait S` for the frames between two
// events, one line per gap (a gap longer than the longest wait line is cut
// into several). Each frame is one step of 1/60 s, as the script mode plays
// it: the window records at that fixed step. Numbers are written so that the
// script mode reads back exactly the value recorded.
//
// What the script language cannot say is written as a comment, so the file
// stays a complete account, and reported once on the problem line: events
// before the game's start (the contract drops them; the replay starts the game
// at its first line), unusable surface sizes, cancelled touches, a
// coordinate that does not read back exactly, and frames of another length.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Input.h"

namespace engine {

class ScriptRecorder {
public:
    using LineOut = std::function<void(std::string_view)>;
    // `script` gets each script line; `problems` each line about a recording
    // that will not replay exactly (standard error by default).
    explicit ScriptRecorder(LineOut script, LineOut problems = {});

    void observe(const InputEvent& event);
    // The frames since the last event: a session's end is a wait too.
    void finish();

    // How a number is written: the shortest %g form that reads back as the same float.
    static bool number(float value, std::string& out);
    // The wait lines for this many frames (none for 0).
    static std::vector<std::string> waitLines(long long frames);

private:
    void writeWait();
    void comment(const std::string& what, bool& reported, const char* problem);
    std::string touchLine(const std::string& command, const InputEvent& event, bool& exact) const;

    LineOut script_;
    LineOut problems_;
    bool sized_ = false;
    long long frames_ = 0;
    bool reportedEarly_ = false, reportedSurface_ = false, reportedCancel_ = false,
         reportedInexact_ = false, reportedStep_ = false;
};

}  // namespace engine
