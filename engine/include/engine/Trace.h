// The trace: one line per event (log, host, audio, scene, transition, node,
// exit) for the script mode and the tests. Off unless a sink is installed.
#pragma once

#include <functional>
#include <string_view>

namespace engine::trace {

void setSink(std::function<void(std::string_view)> sink);
bool active();
void emit(std::string_view line);

}  // namespace engine::trace
