// Feeds arbitrary text to the particle-file parser: whatever a file says, the
// definition it yields stays within the emitter's bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/ParticleDefinition.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parsed =
        engine::parseParticleDefinition(std::string_view(reinterpret_cast<const char*>(data), size));
    if (const auto& def = parsed.definition) {
        if (def->maxParticles < 0 || def->maxParticles > engine::ParticleDefinition::kMostParticles)
            __builtin_trap();
    }
    return 0;
}
