// The factories every scene class shares: create builds a layer and runs its
// set-up (none when the set-up fails); scene wraps a new layer in a new scene.
#pragma once

#include <memory>

#include "engine/Scene.h"

namespace hiddenten {

template <class L>
std::unique_ptr<L> createLayer() {
    auto layer = std::make_unique<L>();
    if (!layer->init()) return nullptr;
    return layer;
}

// A failed set-up leaves an empty scene: the director still has something to show.
template <class L>
std::unique_ptr<engine::Scene> sceneWith() {
    auto scene = engine::Scene::create();
    if (auto layer = L::create()) scene->addChild(std::move(layer));
    return scene;
}

}  // namespace hiddenten
