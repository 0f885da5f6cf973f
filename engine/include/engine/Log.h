// The debug log: printf-style lines, one per call, as events of the engine
// they are written to: the platform's log or, in script mode, the trace. An
// engine without an event sink writes them to standard error. Whatever serves
// an engine logs to that engine; the game's handlers log to the current one
// (CurrentEngine.h).
#pragma once

#include <cstdarg>
#include <string>

namespace engine {

class Engine;

void log(Engine& engine, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The same with the arguments in a list; no engine (null): standard error.
void vlog(Engine* engine, const char* format, va_list args) __attribute__((format(printf, 2, 0)));

// printf into a std::string.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
