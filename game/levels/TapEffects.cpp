#include "levels/TapEffects.h"

#include "engine/Actions.h"
#include "engine/CurrentEngine.h"
#include "engine/Log.h"
#include "levels/LevelLayout.h"

namespace hiddenten {
namespace {

constexpr float kFloatingTextSize = 30;
constexpr float kRiseSeconds = 0.5f;
constexpr float kRisePoints = 50;  // screen points, plus one design point of height
constexpr int kEffectZOrder = 2;   // everything else of a level sits at z 0

}  // namespace

engine::Label* floatText(engine::Node& layer, const FloatingText& what, engine::Vec2 at,
                         const SceneGrid& grid) {
    auto label = engine::Label::create(engine::format("%+d", what.points), levellayout::kLabelFont,
                                       kFloatingTextSize);
    label->setPosition(at);
    // The skew is the design factors read as degrees: the original's slant.
    label->setSkewX(grid.scaleX);
    label->setSkewY(grid.scaleY);
    label->setColor(what.colour);
    engine::Label* added = layer.addChild(std::move(label));
    const engine::Vec2 top{at.x, at.y + kRisePoints + grid.winSize.height / 768};
    added->runAction(engine::Sequence::create(engine::MoveTo::create(kRiseSeconds, top),
                                              engine::FadeOut::create(0)));
    return added;
}

engine::ParticleSystem* addEffect(engine::Node& layer, const char* file, engine::Vec2 at) {
    engine::ParticleSystem* effect =
        layer.addChild(engine::ParticleSystem::create(file), kEffectZOrder);
    effect->setPosition(at);
    return effect;
}

}  // namespace hiddenten
