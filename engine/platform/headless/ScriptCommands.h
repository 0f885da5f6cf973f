// The script language's commands, one row each (README "Script mode"): the
// script mode reads a line's first word through this table and the window's
// recorder (desktop/ScriptRecorder) writes its lines from it, so what one
// writes the other reads. Adding a command is a row here and a case in
// ScriptRunner's dispatch, which the compiler asks for.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/Input.h"

namespace engine {

enum class ScriptCommand {
    Size,
    Surface,
    Down,
    Move,
    Up,
    Tap,
    Tap2,
    DesignTap,
    Wait,
    Back,
    Background,
    Foreground,
    Dump,
    Screenshot,
};

struct ScriptCommandRow {
    ScriptCommand command;
    std::string_view word;
    // How many words follow the command's; kTouchList for down, move and up
    // ("X Y", or "X Y ID" for each touch of the event).
    int arguments;
    // What a line of this command that cannot be understood is told.
    std::string_view usage;
    // The input event the command is, as it stands: the recorder writes this
    // command for each such event.
    std::optional<InputEvent::Kind> event;
};

inline constexpr int kTouchList = -1;

// The usage lines name the limits of ScriptRunner and Input.h; kept in step there.
inline constexpr std::array kScriptCommands{
    ScriptCommandRow{ScriptCommand::Size,
                     "size",
                     2,
                     "size needs a width and a height, whole pixels from 1 to 16384",
                     {}},
    ScriptCommandRow{ScriptCommand::Surface,
                     "surface",
                     2,
                     "surface needs a width and a height, whole pixels from 1 to 16384",
                     {}},
    ScriptCommandRow{ScriptCommand::Down, "down", kTouchList,
                     "expected X Y, or X Y ID for each touch of the event",
                     InputEvent::Kind::TouchesBegan},
    ScriptCommandRow{ScriptCommand::Move, "move", kTouchList,
                     "expected X Y, or X Y ID for each touch of the event",
                     InputEvent::Kind::TouchesMoved},
    ScriptCommandRow{ScriptCommand::Up, "up", kTouchList,
                     "expected X Y, or X Y ID for each touch of the event",
                     InputEvent::Kind::TouchesEnded},
    ScriptCommandRow{ScriptCommand::Tap, "tap", 2, "expected X Y", {}},
    ScriptCommandRow{ScriptCommand::Tap2, "tap2", 4, "expected X1 Y1 X2 Y2", {}},
    ScriptCommandRow{
        ScriptCommand::DesignTap, "design-tap", 2, "expected X Y on the design grid", {}},
    ScriptCommandRow{ScriptCommand::Wait, "wait", 1, "wait needs seconds from 0 to 14400", {}},
    ScriptCommandRow{ScriptCommand::Back, "back", 0, "back takes nothing after it",
                     InputEvent::Kind::Back},
    ScriptCommandRow{ScriptCommand::Background, "background", 0,
                     "background takes nothing after it", InputEvent::Kind::Background},
    ScriptCommandRow{ScriptCommand::Foreground, "foreground", 0,
                     "foreground takes nothing after it", InputEvent::Kind::Foreground},
    ScriptCommandRow{ScriptCommand::Dump, "dump", 0, "dump takes nothing after it", {}},
    ScriptCommandRow{ScriptCommand::Screenshot, "screenshot", 1, "screenshot needs one path", {}},
};

// Each row stands at its command's place, so a command finds its row at once.
constexpr bool rowsInOrder() {
    for (std::size_t i = 0; i < kScriptCommands.size(); ++i)
        if (std::size_t(kScriptCommands[i].command) != i) return false;
    return true;
}
static_assert(rowsInOrder(), "kScriptCommands lists the commands in ScriptCommand's order");
static_assert(kScriptCommands.size() == std::size_t(ScriptCommand::Screenshot) + 1,
              "every command has its row");
static_assert(kLargestSurface == 16384, "the size and surface usage lines name the limit");

constexpr const ScriptCommandRow& scriptCommand(ScriptCommand command) {
    return kScriptCommands[std::size_t(command)];
}

// The row of a line's first word; null for a word that is no command.
constexpr const ScriptCommandRow* scriptCommandNamed(std::string_view word) {
    for (const ScriptCommandRow& row : kScriptCommands)
        if (row.word == word) return &row;
    return nullptr;
}

// The row of the command that is this input event; null where the script
// says it otherwise (frames are waits, surfaces size or surface lines) or
// cannot say it (a cancelled touch).
constexpr const ScriptCommandRow* scriptCommandFor(InputEvent::Kind event) {
    for (const ScriptCommandRow& row : kScriptCommands)
        if (row.event == event) return &row;
    return nullptr;
}

}  // namespace engine
