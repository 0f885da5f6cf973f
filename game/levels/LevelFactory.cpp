#include "levels/LevelFactory.h"

#include "common/SceneFactory.h"
#include "engine/Layer.h"
#include "levels/LevelCatalogue.h"

namespace hiddenten {
namespace {

// Stands in for the level screens until they are built.
class PlaceholderLevel : public engine::Layer {
public:
    explicit PlaceholderLevel(int level) : level_(level) {}
    std::string className() const override { return levelClassName(level_); }

private:
    int level_;
};

}  // namespace

std::unique_ptr<engine::Scene> levelScene(int level) {
    auto scene = engine::Scene::create();
    auto layer = std::make_unique<PlaceholderLevel>(level);
    if (layer->init()) scene->addChild(std::move(layer));
    return scene;
}

}  // namespace hiddenten
