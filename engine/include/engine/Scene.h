// The root of what the director shows.
#pragma once

#include <memory>

#include "engine/Node.h"

namespace engine {

class Scene : public Node {
public:
    static std::unique_ptr<Scene> create() { return std::make_unique<Scene>(); }
    const char* kind() const override { return "Scene"; }
};

}  // namespace engine
