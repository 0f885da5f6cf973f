// The one touch a scene handles from a set: converted from view to GL coordinates.
#pragma once

#include <vector>

#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "engine/Layer.h"

namespace hiddenten {

inline engine::Vec2 firstTouchInGL(const std::vector<engine::Touch>& touches) {
    return engine::director().convertToGL(touches.front().location);
}

}  // namespace hiddenten
