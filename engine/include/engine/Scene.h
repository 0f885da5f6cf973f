// The root of what the director shows.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/Node.h"

namespace engine {

class Scene : public Node {
public:
    static std::unique_ptr<Scene> create(Engine& engine) { return std::make_unique<Scene>(engine); }
    explicit Scene(Engine& engine) : Node(engine), serial_(++made_) {}
    // The same for the current engine (CurrentEngine.h, the game's factories).
    static inline std::unique_ptr<Scene> create();
    inline Scene();
    const char* kind() const override { return "Scene"; }
    // Unique for the process (a new scene can reuse a freed one's address):
    // the renderer lets the pictures of a scene that left go by it.
    std::uint64_t serial() const { return serial_; }

private:
    static inline std::uint64_t made_ = 0;
    std::uint64_t serial_;
};

}  // namespace engine
