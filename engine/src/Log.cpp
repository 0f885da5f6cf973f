/*
 * Turns printf-style arguments into a string and sends it out as a Log event, through the engine
 * passed in or else the current one; with no engine alive the line goes to stderr.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "engine/Engine.h"

namespace engine {
namespace {

__attribute__((format(printf, 1, 0))) std::string vformat(const char* fmt, va_list args) {
    // Measuring consumes the argument list, so the first pass works on a copy and leaves args for
    // the second.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    // The extra byte is the terminator, which lands on the string's own closing zero.
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}

}  // namespace

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string out = vformat(fmt, args);
    va_end(args);
    return out;
}

void log(Engine& engine, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    EngineEvent event;
    event.kind = EngineEvent::Kind::Log;
    event.text = vformat(fmt, args);
    va_end(args);
    engine.emit(event);
}

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string line = vformat(fmt, args);
    va_end(args);
    if (Engine* engine = Engine::currentOrNull()) {
        EngineEvent event;
        event.kind = EngineEvent::Kind::Log;
        event.text = line;
        engine->emit(event);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace engine
