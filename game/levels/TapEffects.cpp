#include "levels/TapEffects.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "levels/LevelLayout.h"

namespace hiddenten {
namespace {

constexpr float kFloatingTextSize = 30;
constexpr float kRiseSeconds = 0.5f;
constexpr float kRisePoints = 50;  // screen points, plus one design point of height

void startRise(engine::Label& label, const FloatingText& what, engine::Vec2 at, const SceneGrid& grid) {
    label.setString(what.text);
    label.setPosition(at);
    // The skew is the design factors read as degrees: the original's slant.
    label.setSkewX(grid.scaleX);
    label.setSkewY(grid.scaleY);
    label.setColor(what.colour);
    label.setOpacity(255);
}

void runRise(engine::Label& label, engine::Vec2 at, const SceneGrid& grid) {
    const engine::Vec2 top{at.x, at.y + kRisePoints + grid.winSize.height / 768};
    label.runAction(engine::Sequence::create(engine::MoveTo::create(kRiseSeconds, top),
                                             engine::FadeOut::create(0)));
}

}  // namespace

engine::Label* TapEffects::floatText(engine::Node& layer, const FloatingText& what, engine::Vec2 at,
                                     const SceneGrid& grid) {
    if (labels_.size() >= kLabelBudget) {
        reportFlood();
        engine::Label* reused = labels_[nextReused_];
        nextReused_ = (nextReused_ + 1) % labels_.size();
        engine::Director::get().actionManager().removeAllFor(reused);
        startRise(*reused, what, at, grid);
        runRise(*reused, at, grid);
        return reused;
    }
    auto label = engine::Label::create(what.text, levellayout::kLabelFont, kFloatingTextSize);
    startRise(*label, what, at, grid);
    engine::Label* added = layer.addChild(std::move(label));
    runRise(*added, at, grid);
    labels_.push_back(added);
    return added;
}

engine::ParticleSystem* TapEffects::burst(engine::Node& layer, const char* file, engine::Vec2 at) {
    // Above the picture, the labels and any popup, which all sit at z 0.
    engine::ParticleSystem* effect = layer.addChild(engine::ParticleSystem::create(file), 2);
    effect->setPosition(at);
    return effect;
}

engine::ParticleSystem* TapEffects::hintEffect(engine::Node& layer, const char* file, engine::Vec2 at) {
    if (hintEffects_ >= kHintEffectBudget) {
        reportFlood();
        return nullptr;
    }
    ++hintEffects_;
    return burst(layer, file, at);
}

void TapEffects::reportFlood() {
    if (reported_) return;
    reported_ = true;
    engine::log("error: %s: a flood of taps; old labels are reused and no further hint effect is "
                "shown in this level",
                owner_.c_str());
}

}  // namespace hiddenten
