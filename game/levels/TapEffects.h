// The floating "+10" and "-5" labels and the particle effects that taps leave
// in a level. They stay in the layer until the scene is left, as the player
// sees them: spent labels are transparent, spent effects cost nothing.
//
// A flood of touches (a stuck finger, a monkey) must not grow a level's tree
// without end, so past a budget far above any real play the level reuses its
// oldest spent label instead of making a new one and adds no further hint
// effect; the first time that happens one error line says so.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/Placement.h"
#include "engine/Geometry.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"

namespace hiddenten {

struct FloatingText {
    const char* text;
    engine::Color3B colour;
};

class TapEffects {
public:
    static constexpr std::size_t kLabelBudget = 200;
    static constexpr std::size_t kHintEffectBudget = 200;

    explicit TapEffects(std::string owner) : owner_(std::move(owner)) {}

    // Shows text at the point, rising and then fading out; the label stays.
    engine::Label* floatText(engine::Node& layer, const FloatingText& what, engine::Vec2 at,
                             const SceneGrid& grid);
    // A find's burst: a level has ten finds, so these are always made.
    engine::ParticleSystem* burst(engine::Node& layer, const char* file, engine::Vec2 at);
    // A hint's effect, or nullptr once the budget is spent.
    engine::ParticleSystem* hintEffect(engine::Node& layer, const char* file, engine::Vec2 at);

private:
    void reportFlood();

    std::string owner_;
    std::vector<engine::Label*> labels_;
    std::size_t nextReused_ = 0;
    std::size_t hintEffects_ = 0;
    bool reported_ = false;
};

}  // namespace hiddenten
