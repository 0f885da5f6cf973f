// The debug log: printf-style lines, one per call, to the platform's log or,
// in script mode, to the trace.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// printf into a std::string.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where log lines go. Without a sink they go to standard error.
void setLogSink(std::function<void(std::string_view)> sink);

}  // namespace engine
