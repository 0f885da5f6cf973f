// Plain layout records shared by the scenes' tables and the content tool.
#pragma once

namespace hiddenten {

struct DesignPoint {
    float x;
    float y;
};

// Frame: stretched with the window (scaleX, scaleY). Uniform: avgScale on both
// axes. Natural: left at its own size (the items of the level's menus).
// Stretched: over the whole window whatever the picture's own size (a small
// picture of a smooth sheet).
enum class Scale { Frame, Uniform, Natural, Stretched };

// Where a table puts a picture, on the 1024 x 768 design grid, and how it scales.
struct Placement {
    const char* image;
    DesignPoint position;  // for window-centred pictures, the centre of the grid
    Scale scale;
};

// A scene's sound switch and the track it starts.
struct SoundSwitch {
    Placement on;       // shown while sound is on
    Placement off;      // shown while sound is off
    const char* music;  // the scene's own track, looping
};

}  // namespace hiddenten
