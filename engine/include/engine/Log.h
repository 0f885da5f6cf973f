// The debug log: printf-style lines, one per call, as events of the current
// engine (Engine.h): the platform's log or, in script mode, the trace.
// Without an engine, or an engine without an event sink, to standard error.
// What serves one engine (its renderer, the picture path) logs to that engine.
#pragma once

#include <string>

namespace engine {

class Engine;

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void log(Engine& engine, const char* format, ...) __attribute__((format(printf, 2, 3)));

// printf into a std::string.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
