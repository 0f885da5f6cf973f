// A game of one empty scene: enough for a back end's translation to reach the
// engine's input contract, with nothing of the real game in the way.
#pragma once

#include "engine/Application.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "engine/Scene.h"

namespace support {

class EmptyGame : public engine::Application {
public:
    bool launchFinished() override {
        engine::director().runWithScene(engine::Scene::create());
        return true;
    }
    void enteredBackground() override {}
    void willEnterForeground() override {}
};

}  // namespace support
