/*
 * Formats printf-style text and sends it out as log events through the engine, or straight to
 * stderr when vlog() is given no engine.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "engine/Engine.h"

namespace engine {
namespace {

__attribute__((format(printf, 1, 0))) std::string vformat(const char* fmt, va_list args) {
    // Measuring uses up an argument list, so it runs on a copy and leaves args for the real pass.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    // The extra one is for the terminator: "ab" measures 2 and needs 3, and the string already
    // keeps that last byte.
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

void vlog(Engine* engine, const char* fmt, va_list args) {
    EngineEvent event;
    event.kind = EngineEvent::Kind::Log;
    event.text = vformat(fmt, args);
    if (engine)
        engine->emit(event);
    else
        std::fprintf(stderr, "%s\n", event.text.c_str());
}

void log(Engine& engine, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    vlog(&engine, fmt, args);
    va_end(args);
}

}  // namespace engine
