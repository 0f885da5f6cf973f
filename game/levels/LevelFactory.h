// A new scene of level N (1 to 15), as that level's class builds it.
#pragma once

#include <memory>

#include "engine/Scene.h"

namespace hiddenten {

std::unique_ptr<engine::Scene> levelScene(int level);

}  // namespace hiddenten
