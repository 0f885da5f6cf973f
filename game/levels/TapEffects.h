// The floating "+10" and "-5" labels and the particle effects that taps leave
// in a level. They stay in the layer until the scene is left: a spent label is
// transparent and runs no action, a spent effect leaves the director's active
// list, so what piles up costs next to nothing per frame.
#pragma once

#include "common/DesignGrid.h"
#include "engine/Geometry.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"

namespace hiddenten {

// What a tap did to the score, shown signed ("+10", "-5"), in its colour.
struct FloatingText {
    int points;
    engine::Color3B colour;
};

// Shows the points at the point, rising and then fading out; the label stays.
engine::Label* floatText(engine::Node& layer, const FloatingText& what, engine::Vec2 at,
                         const SceneGrid& grid);

// A particle effect at the point, above the picture, the labels and any popup.
engine::ParticleSystem* addEffect(engine::Node& layer, const char* file, engine::Vec2 at);

}  // namespace hiddenten
