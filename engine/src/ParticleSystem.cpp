/*
 * Runs one particle effect as a node. Creation loads the shared definition and sets whether the
 * system emits; entering the scene registers it with the director while it is active, and leaving
 * or destruction removes it. An update ages and moves the living particles first, then emits new
 * ones within the system's own maximum and the room passed in by the caller. It reports whether
 * anything is left to do.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ParticleDefinition.h"

namespace engine {

// Always returns a system. Without a definition it does not emit and holds no particles, so it is
// never active and is not registered on entering.
std::unique_ptr<ParticleSystem> ParticleSystem::create(Engine& engine, const std::string& file) {
    auto system = std::make_unique<ParticleSystem>(engine);
    system->file_ = file;
    system->def_ = loadParticleDefinition(engine, file);
    if (!system->def_) {
        system->emitting_ = false;
        return system;
    }
    const ParticleDefinition& def = *system->def_;
    system->particles_.reserve(std::size_t(def.maxParticles));
    if (!def.textureFile.empty()) {
        Texture* tex = engine.textures().addImage(def.textureFile);
        // A broken picture already has its error line; the dot stands in for it.
        if (tex->valid) system->texture_ = tex;
    }
    // A negative duration passes this test and means emission without end, since update only
    // compares the age with durations of 0 or more.
    system->emitting_ = def.maxParticles > 0 && def.duration != 0;
    return system;
}

ParticleSystem::~ParticleSystem() { director().removeActiveParticles(this); }

void ParticleSystem::onEnter() {
    Node::onEnter();
    if (isActive()) director().addActiveParticles(this);
}

void ParticleSystem::onExit() {
    Node::onExit();
    director().removeActiveParticles(this);
}

bool ParticleSystem::isActive() const { return emitting_ || !particles_.empty(); }

bool ParticleSystem::additive() const { return def_ && def_->additive; }

float ParticleSystem::spread(float base, float variance) {
    if (variance == 0) return base;
    // A fixed-seed generator of our own: the same file gives the same effect every run.
    rng_ = rng_ * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves a number that a float holds exactly. A state of 0x80000000
    // gives a unit of 0.5 and so returns base itself.
    const float unit = float(rng_ >> 8) * (1.0f / 16777216.0f);  // 0 .. 1
    return base + variance * (unit * 2 - 1);
}

// Each spread that varies advances the generator, so the order of the draws here is part of how an
// effect looks: adding or moving one changes all particles after it.
void ParticleSystem::emit() {
    const ParticleDefinition& d = *def_;
    Particle p;
    p.lifetime = spread(d.lifespan.base, d.lifespan.variance);
    if (p.lifetime <= 0) return;  // it would die before it is seen
    p.life = p.lifetime;
    p.pos = {spread(0, d.sourceVarianceX), spread(0, d.sourceVarianceY)};
    constexpr float kDegToRad = std::numbers::pi_v<float> / 180;
    const float angle = spread(d.angle.base, d.angle.variance) * kDegToRad;
    const float speed = spread(d.speed.base, d.speed.variance);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.startSize = std::max(0.0f, spread(d.startSize.base, d.startSize.variance));
    // A negative finish size means the particle keeps its start size.
    p.endSize = d.finishSize.base < 0 ? p.startSize
                                      : std::max(0.0f, spread(d.finishSize.base, d.finishSize.variance));
    auto channel = [this](const ParticleRange& r) {
        return std::clamp(spread(r.base, r.variance), 0.0f, 1.0f);
    };
    p.r0 = channel(d.startColor.r);
    p.g0 = channel(d.startColor.g);
    p.b0 = channel(d.startColor.b);
    p.a0 = channel(d.startColor.a);
    p.r1 = channel(d.finishColor.r);
    p.g1 = channel(d.finishColor.g);
    p.b1 = channel(d.finishColor.b);
    p.a1 = channel(d.finishColor.a);
    p.rotation = spread(d.rotationStart.base, d.rotationStart.variance);
    // Turns the end angle into degrees per second: from 0 to 180 over a 2 second life is 90.
    p.spin = (spread(d.rotationEnd.base, d.rotationEnd.variance) - p.rotation) / p.lifetime;
    particles_.push_back(p);
}

bool ParticleSystem::update(float dt, ParticleRoom& room) {
    // Written as a negation so that a NaN step is turned away along with zero and negative ones.
    if (!def_ || !(dt > 0)) return isActive();
    const ParticleDefinition& d = *def_;
    // Swap-remove: the order of particles among themselves is not shown.
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life <= 0) {
            p = particles_.back();
            particles_.pop_back();
            // Leaves i where it is, because the particle moved into this slot has not been updated
            // yet.
            continue;
        }
        p.velocity.x += d.gravityX * dt;
        p.velocity.y += d.gravityY * dt;
        p.pos.x += p.velocity.x * dt;
        p.pos.y += p.velocity.y * dt;
        p.rotation += p.spin * dt;
        ++i;
    }
    if (emitting_) {
        float emitTime = dt;
        age_ += dt;
        if (d.duration >= 0 && age_ >= d.duration) {
            // Counts only the part of the step before the end: with duration 1, age 0.95 and a
            // step of 0.1, the age becomes 1.05 and emission gets 0.05 seconds.
            emitTime = std::max(0.0f, dt - (age_ - d.duration));
            emitting_ = false;
        }
        // Carries fractions between updates: 30 per second at steps of 1/60 adds 0.5, so one
        // particle appears every second update.
        emitCarry_ += d.emissionRate * emitTime;
        while (emitCarry_ >= 1 && particles_.size() < std::size_t(d.maxParticles)) {
            if (room.left == 0) {
                room.refused = true;
                break;
            }
            --room.left;
            emitCarry_ -= 1;
            emit();
        }
        // A full system drops what it could not emit instead of saving it up.
        emitCarry_ = std::min(emitCarry_, 1.0f);
    }
    return isActive();
}

}  // namespace engine
