// Touch events as the host hands them over: parallel arrays of pointer ids and
// view coordinates (pixels, origin top left), as the engine's input takes them
// (its tracker numbers them). A bad event costs one error line
// and is dropped or trimmed, never a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Input.h"

namespace engine {
class Engine;
}

namespace engine::android {

// More fingers than any screen reports; beyond this an event is noise.
inline constexpr std::size_t kMaxTouchesPerEvent = 16;

// phase names the event in error lines ("began", "moved", ...). sent is how
// many touches the host sent; the spans hold the first of them (at most
// kMaxTouchesPerEvent), all three equally long.
// Bad events are told of through the engine.
std::vector<InputTouch> touchesFrom(Engine& engine, const char* phase, std::size_t sent,
                                    std::span<const std::int32_t> ids, std::span<const float> xs,
                                    std::span<const float> ys);

}  // namespace engine::android
