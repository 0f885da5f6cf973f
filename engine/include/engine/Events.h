// What the engine tells the world: typed events (a scene made, a transition,
// a sound call, a host command, a log line, a node line of a dump, the end)
// handed to the one event sink of the engine. The platforms decide what to do
// with them: the script mode formats them as trace lines, the desktop window
// writes log lines to standard error, the Android host to its log.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class AudioCall {
    Effect,
    Music,
    StopMusic,
    PauseMusic,
    ResumeMusic,
    StopEffects,
    ResumeEffects,
    End
};

struct EngineEvent {
    enum class Kind { SceneCreated, Transition, Audio, HostCommand, Log, NodeLine, Exit };
    Kind kind = Kind::Log;
    // SceneCreated: the layer's class name; Audio: the file (Effect, Music);
    // HostCommand: the command; Log: the line; NodeLine: the formatted line.
    std::string text;
    // Transition: a fade of this many seconds, or an immediate replace.
    bool fade = false;
    float seconds = 0;
    // Audio: the call, and whether it loops (Effect, Music).
    AudioCall audio = AudioCall::Effect;
    bool loop = false;
};

using EventSink = std::function<void(const EngineEvent&)>;

// A sink that passes on the text of log lines only (the platform logs, tests).
EventSink logLinesTo(std::function<void(std::string_view)> out);

}  // namespace engine
