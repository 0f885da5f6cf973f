// A touch as the game receives it: the game's id for it (0 the mouse, 1 and up
// the fingers, as the touch tracker numbers them) and where it is in the
// frame's view coordinates. The lowest layer of the input contract: layers,
// menus, the director and the back ends all speak of touches in these terms.
#pragma once

#include "engine/Geometry.h"

namespace engine {

struct Touch {
    int id = 0;
    Vec2 location;  // view coordinates: origin top left, y down
};

}  // namespace engine
