/*
 * Passes trace lines to one sink shared by the whole program; a line emitted while none is set is
 * dropped.
 */
#include "engine/Trace.h"

namespace engine::trace {
namespace {

std::function<void(std::string_view)>& sink() {
    static std::function<void(std::string_view)> s;
    return s;
}

}  // namespace

void setSink(std::function<void(std::string_view)> s) { sink() = std::move(s); }
bool active() { return static_cast<bool>(sink()); }
void emit(std::string_view line) {
    if (sink()) sink()(line);
}

}  // namespace engine::trace
