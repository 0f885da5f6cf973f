/*
 * Zips the host's parallel arrays into the engine's touches, skipping those without a finite
 * position, and sums up what was lost from one event in a single error line.
 */
#include "TouchEvents.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"

namespace engine::android {

std::vector<InputTouch> touchesFrom(Engine& engine, const char* phase, std::size_t sent,
                                    std::span<const std::int32_t> ids, std::span<const float> xs,
                                    std::span<const float> ys) {
    std::vector<InputTouch> out;
    // The shortest span sets the bound, so unequal ones are never read past their end.
    const std::size_t n = std::min({ids.size(), xs.size(), ys.size()});
    out.reserve(n);
    std::size_t unplaced = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) {
            ++unplaced;
            continue;
        }
        out.push_back({std::int64_t(ids[i]), {xs[i], ys[i]}, false});
    }
    // With 20 sent, 16 held and one of them NaN, 15 come back and the line gives both reasons.
    if (sent > n || unplaced > 0) {
        std::string why;
        if (sent > n) why = format("only the first %zu are taken", n);
        if (unplaced > 0) {
            if (!why.empty()) why += "; ";
            why += format("%zu without a finite place are dropped", unplaced);
        }
        log(engine, "error: a touch event (%s) of %zu touches: %s", phase, sent, why.c_str());
    }
    return out;
}

}  // namespace engine::android
