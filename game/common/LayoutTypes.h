// Plain layout records shared by the scenes' tables and the content tool.
#pragma once

namespace hiddenten {

struct DesignPoint {
    float x;
    float y;
};

// Frame: stretched with the window (scaleX, scaleY). Uniform: avgScale on both axes.
enum class Scale { Frame, Uniform };

struct Placement {
    const char* image;
    DesignPoint position;  // for window-centred pictures, the centre of the grid
    Scale scale;
};

}  // namespace hiddenten
