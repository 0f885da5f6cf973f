// The script mode's trace: each engine event as one line, in the format the
// README's "Script mode" section documents (log, host, audio, scene,
// transition, node, exit).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Events.h"

namespace engine {

std::string traceLine(const EngineEvent& event);

// A sink that writes every event as its trace line.
EventSink traceLinesTo(std::function<void(std::string_view)> out);

}  // namespace engine
