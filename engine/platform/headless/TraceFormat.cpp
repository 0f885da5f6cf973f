/*
 * Builds each line by switching on the event's kind, with a second switch for audio calls.
 * traceLinesTo wraps this in a sink that hands on the finished line and adds no newline, so ending
 * the line is left to the receiver.
 */
#include "TraceFormat.h"

#include "engine/Log.h"

namespace engine {
namespace {

std::string audioLine(const EngineEvent& e) {
    switch (e.audio) {
    case AudioCall::Effect: return "audio effect " + e.text + (e.loop ? " loop" : "");
    case AudioCall::Music: return "audio music " + e.text + (e.loop ? " loop" : " once");
    case AudioCall::StopMusic: return "audio stop-music";
    case AudioCall::PauseMusic: return "audio pause-music";
    case AudioCall::ResumeMusic: return "audio resume-music";
    case AudioCall::StopEffects: return "audio stop-effects";
    case AudioCall::ResumeEffects: return "audio resume-effects";
    case AudioCall::End: return "audio end";
    }
    return "audio ?";
}

}  // namespace

std::string traceLine(const EngineEvent& e) {
    using Kind = EngineEvent::Kind;
    switch (e.kind) {
    case Kind::SceneCreated: return "scene " + e.text;
    // %g drops trailing zeros: a fade of 0.5 seconds gives "transition fade 0.5", one of 1 second
    // "transition fade 1".
    case Kind::Transition: return e.fade ? format("transition fade %g", double(e.seconds)) : "transition none";
    case Kind::Audio: return audioLine(e);
    case Kind::HostCommand: return "host " + e.text;
    case Kind::Log: return "log " + e.text;
    case Kind::NodeLine: return e.text;
    case Kind::Exit: return "exit";
    }
    return "?";
}

EventSink traceLinesTo(std::function<void(std::string_view)> out) {
    // The view points into a temporary string that dies when the call returns, so out must copy
    // whatever it keeps.
    return [out = std::move(out)](const EngineEvent& e) { out(traceLine(e)); };
}

}  // namespace engine
