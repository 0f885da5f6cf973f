// What a particle file says: the emitter's settings, read from an XML property
// list. The keys and their defaults are documented in docs/particles.md.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct ParticleRange {
    float base = 0;
    float variance = 0;  // uniform spread of -variance .. +variance
};

struct ParticleColor {
    ParticleRange r, g, b, a;
};

struct ParticleDefinition {
    static constexpr int kMostParticles = 10000;

    int maxParticles = 100;
    float duration = -1;  // seconds of emission; negative = forever
    ParticleRange lifespan{1, 0};
    float emissionRate = 0;  // per second; filled from maxParticles / lifespan when absent
    ParticleRange angle{90, 0};
    ParticleRange speed;
    float gravityX = 0, gravityY = 0;
    float sourceVarianceX = 0, sourceVarianceY = 0;
    ParticleRange startSize{8, 0};
    ParticleRange finishSize{-1, 0};  // negative base: keep the birth size
    ParticleColor startColor{{1, 0}, {1, 0}, {1, 0}, {1, 0}};
    ParticleColor finishColor{{1, 0}, {1, 0}, {1, 0}, {0, 0}};
    ParticleRange rotationStart, rotationEnd;
    std::string textureFile;
    bool additive = false;
};

struct ParsedParticles {
    // Null when the text is not a usable property list.
    std::shared_ptr<const ParticleDefinition> definition;
    // Empty when everything was fine; otherwise what was wrong, for one log line.
    std::string problems;
};

// Parses the text of a particle file. Bad values fall back to their defaults
// and are named in problems; only a text that is not a plist gives no definition.
ParsedParticles parseParticleDefinition(std::string_view xml);

class Engine;

// Reads a particle file from the engine's asset folder once per engine (per
// path, in the engine's cache) and logs one error line to it for a missing or
// faulty file. Null when nothing usable was read.
std::shared_ptr<const ParticleDefinition> loadParticleDefinition(Engine& engine,
                                                                 const std::string& file);

}  // namespace engine
