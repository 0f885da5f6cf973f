#include "engine/ParticleSystem.h"

#include <fstream>

#include "engine/Director.h"
#include "engine/Log.h"

namespace engine {

// Until particle files are parsed, every system is inert.
struct ParticleDefinition {};

std::unique_ptr<ParticleSystem> ParticleSystem::create(const std::string& file) {
    auto system = std::make_unique<ParticleSystem>();
    system->file_ = file;
    std::ifstream in(TextureCache::get().pathOf(file));
    if (!in) log("error: particle file \"%s\" cannot be read", file.c_str());
    system->emitting_ = false;
    return system;
}

ParticleSystem::~ParticleSystem() { Director::get().removeActiveParticles(this); }

void ParticleSystem::onEnter() {
    Node::onEnter();
    if (isActive()) Director::get().addActiveParticles(this);
}

void ParticleSystem::onExit() {
    Node::onExit();
    Director::get().removeActiveParticles(this);
}

bool ParticleSystem::isActive() const { return emitting_ || !particles_.empty(); }

bool ParticleSystem::update(float) { return isActive(); }

bool ParticleSystem::additive() const { return false; }

}  // namespace engine
