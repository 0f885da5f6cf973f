// Creating a sprite at a design point with the frame or the uniform scale.
#pragma once

#include <memory>

#include "common/DesignGrid.h"
#include "engine/Sprite.h"
#include "common/LayoutTypes.h"

namespace hiddenten {

struct SceneGrid {
    engine::Size winSize;
    float scaleX;
    float scaleY;
};

// Frame pictures sit at the window centre; everything else at its design point.
std::unique_ptr<engine::Sprite> placedSprite(const Placement& p, const SceneGrid& grid,
                                             bool windowCentre = false);

}  // namespace hiddenten
