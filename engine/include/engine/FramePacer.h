// Which of a display's frames the game takes, so that it plays at the
// director's animation interval whatever the display's rate (a browser's
// animation frames come at 60, 90, 120 or 144 a second). A frame is due one
// interval after the last one was due, less a quarter interval of slack for
// the display's jitter; after a stall the schedule starts again from now, so
// the frames never come in a burst to catch up.
#pragma once

#include <optional>

namespace engine {

class FramePacer {
public:
    // `now` is the display's clock in seconds. The frame's dt when the game
    // takes this display frame (0 for the first), none when it skips it.
    std::optional<double> tick(double now, double interval);

private:
    bool started_ = false;
    double last_ = 0, due_ = 0;
};

}  // namespace engine
