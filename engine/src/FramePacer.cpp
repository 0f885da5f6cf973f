#include "engine/FramePacer.h"

namespace engine {

std::optional<double> FramePacer::tick(double now, double interval) {
    if (!started_) {
        started_ = true;
        last_ = now;
        due_ = now + interval;
        return 0.0;
    }
    if (interval > 0 && now < due_ - interval / 4) return std::nullopt;
    const double dt = now - last_;
    last_ = now;
    due_ += interval;
    if (due_ <= now) due_ = now + interval;  // a stall: no burst of frames after it
    return dt;
}

}  // namespace engine
