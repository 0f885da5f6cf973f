// The two particle effects as XML property lists, and the small textures
// they name: a short burst of sparks for a find, and a glowing mark for a
// hint that draws the eye for about three seconds and then ends by itself.
#pragma once

#include <string>

namespace content {

inline constexpr const char* kSparkTexture = "particle_spark.png";
inline constexpr const char* kGlowTexture = "particle_glow.png";

bool writeParticles(const std::string& file, const std::string& dir);
bool writeParticleTextures(const std::string& dir);

}  // namespace content
