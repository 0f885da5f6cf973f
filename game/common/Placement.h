// Creating a sprite from a table's placement: at its design point (or the
// window centre), with the frame, the uniform or its natural scale.
#pragma once

#include <memory>

#include "common/DesignGrid.h"
#include "common/LayoutTypes.h"
#include "engine/Sprite.h"

namespace hiddenten {

// At the window centre, or else at its design point; scaled as the placement says.
std::unique_ptr<engine::Sprite> placedSprite(const Placement& p, const SceneGrid& grid,
                                             bool windowCentre = false);

}  // namespace hiddenten
