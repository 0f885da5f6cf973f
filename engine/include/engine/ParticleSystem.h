// A particle effect made from a particle file (an XML property list, keys in
// docs/particles.md). Once it has stopped emitting and its last particle has
// died it leaves the director's list of active systems, so it costs nothing
// per frame, and its node stays in the tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Texture.h"

namespace engine {

struct ParticleDefinition;

struct Particle {
    Vec2 pos;          // relative to the emitter, in the emitter's parent units
    Vec2 velocity;
    float life = 0;    // seconds left
    float lifetime = 0;
    float startSize = 0, endSize = 0;
    float r0 = 1, g0 = 1, b0 = 1, a0 = 1;
    float r1 = 1, g1 = 1, b1 = 1, a1 = 0;
    float rotation = 0, spin = 0;  // degrees, degrees per second

    // How far through its life the particle is, 0 at birth to 1 at death.
    float age() const { return lifetime > 0 ? 1 - life / lifetime : 1; }
};

// Room for new particles in one frame, shared by every system: effects pile up
// in a level (as designed), so the engine caps how many particles live at once.
struct ParticleRoom {
    std::size_t left = SIZE_MAX;
    bool refused = false;  // a system wanted to emit and found no room
};

class ParticleSystem : public Node {
public:
    // Live particles, all systems together, past which no new one is emitted.
    static constexpr std::size_t kLiveParticleBudget = 20000;

    explicit ParticleSystem(Engine& engine) : Node(engine, Picture::Particles) {}
    // A missing or broken file logs one line (once per file and engine) and gives an inert system.
    static std::unique_ptr<ParticleSystem> create(Engine& engine, const std::string& file);
    // The same for the current engine (CurrentEngine.h, the game's factories).
    static inline std::unique_ptr<ParticleSystem> create(const std::string& file);
    ~ParticleSystem() override;

    const char* kind() const override { return "ParticleSystem"; }
    std::string describe() const override { return file_; }

    void onEnter() override;
    void onExit() override;

    // Steps the simulation; returns false once the effect is over for good.
    bool update(float dt, ParticleRoom& room);
    bool update(float dt) {
        ParticleRoom unlimited;
        return update(dt, unlimited);
    }
    bool isActive() const;
    bool isEmitting() const { return emitting_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // The picture of one particle; null means the renderer's soft round dot.
    Texture* texture() const { return texture_; }
    bool additive() const;
    const ParticleDefinition* definition() const { return def_.get(); }

private:
    void emit();
    float spread(float base, float variance);

    std::string file_;
    std::shared_ptr<const ParticleDefinition> def_;
    std::vector<Particle> particles_;
    Texture* texture_ = nullptr;
    float age_ = 0;
    float emitCarry_ = 0;
    bool emitting_ = true;
    unsigned rng_ = 12345;
};

}  // namespace engine
