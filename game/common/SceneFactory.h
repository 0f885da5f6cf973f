// The factories every scene class shares: create builds a layer and runs its
// set-up (none when the set-up fails); scene wraps a new layer in a new scene.
// Whatever the layer is built from (a level's record) is passed through.
// Below them, the screens the game moves between.
#pragma once

#include <memory>
#include <utility>

#include "engine/CurrentEngine.h"
#include "engine/Scene.h"

namespace hiddenten {

template <class L, class... Args>
std::unique_ptr<L> createLayer(Args&&... args) {
    auto layer = std::make_unique<L>(std::forward<Args>(args)...);
    if (!layer->init()) return nullptr;
    return layer;
}

// A failed set-up leaves an empty scene: the director still has something to show.
template <class L, class... Args>
std::unique_ptr<engine::Scene> sceneWith(Args&&... args) {
    auto scene = engine::Scene::create();
    if (auto layer = L::create(std::forward<Args>(args)...)) scene->addChild(std::move(layer));
    return scene;
}

// The game's screens, each a fresh scene of its own class: declared here, made
// in the screen's folder, so that one screen leads to another without the two
// folders reaching into each other.
std::unique_ptr<engine::Scene> mainMenuScene();
std::unique_ptr<engine::Scene> levelSelectScene();
// Level N (1 to kLevelCount); none, with an error line, for any other number.
std::unique_ptr<engine::Scene> levelScene(int level);

}  // namespace hiddenten
