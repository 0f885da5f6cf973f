// The root of what the director shows.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/Node.h"

namespace engine {

class Scene : public Node {
public:
    static std::unique_ptr<Scene> create() { return std::make_unique<Scene>(); }
    Scene() : serial_(++made_) {}
    const char* kind() const override { return "Scene"; }
    // Unique for the process (a new scene can reuse a freed one's address):
    // the renderer lets the pictures of a scene that left go by it.
    std::uint64_t serial() const { return serial_; }

private:
    static inline std::uint64_t made_ = 0;
    std::uint64_t serial_;
};

}  // namespace engine
