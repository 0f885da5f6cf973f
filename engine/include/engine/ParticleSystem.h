// A particle effect made from a particle file (an XML property list). Once it
// has stopped emitting and its last particle has died it costs nothing per
// frame, and its node stays in the tree.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Texture.h"

namespace engine {

struct ParticleDefinition;

struct Particle {
    Vec2 pos;          // relative to the emitter
    Vec2 velocity;
    float life = 0;    // seconds left
    float lifetime = 0;
    float startSize = 0, endSize = 0;
    float r0 = 1, g0 = 1, b0 = 1, a0 = 1;
    float r1 = 1, g1 = 1, b1 = 1, a1 = 0;
    float rotation = 0, spin = 0;
};

class ParticleSystem : public Node {
public:
    // A missing or broken file logs one line and gives an inert system.
    static std::unique_ptr<ParticleSystem> create(const std::string& file);
    ~ParticleSystem() override;

    const char* kind() const override { return "ParticleSystem"; }
    std::string describe() const override { return file_; }

    void onEnter() override;
    void onExit() override;

    // Steps the simulation; returns false once the effect is over for good.
    bool update(float dt);
    bool isActive() const;
    const std::vector<Particle>& particles() const { return particles_; }
    Texture* texture() const { return texture_; }
    bool additive() const;

private:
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
