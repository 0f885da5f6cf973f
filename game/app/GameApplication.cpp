#include "app/GameApplication.h"

#include <memory>

#include "common/DesignLayer.h"
#include "common/SceneFactory.h"
#include "common/Sound.h"
#include "engine/Audio.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

namespace hiddenten {
namespace {

bool screenHoldsPause() {
    const engine::Scene* scene = engine::director().runningScene();
    if (!scene || scene->children().empty()) return false;
    const auto* screen = dynamic_cast<const DesignLayer*>(scene->children().front().get());
    return screen && screen->holdsPause();
}

// The grid every scene lays itself out on (common/DesignGrid.h), registered
// with the engine so that the script mode's design-tap can convert from it.
constexpr engine::Size kDesignGrid{1024, 768};
}  // namespace

bool GameApplication::launchFinished() {
    // Every start begins with sound on, a second one in the same process too
    // (the browser's page plays again without loading the program anew, and
    // Android starts a new activity in the process the last one ended in).
    MUSIC = 1;
    engine::Director& director = engine::director();
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    director.runWithScene(mainMenuScene());
    return true;
}

void GameApplication::enteredBackground() {
    engine::director().pause();
    engine::audio().pauseBackgroundMusic();
}

void GameApplication::willEnterForeground() {
    // A pause the player chose (a level's pause popup) outlasts the trip away;
    // the music comes back either way, as the popup never stopped it.
    if (!screenHoldsPause()) engine::director().resume();
    engine::audio().resumeBackgroundMusic();
}

void nativeInit(int width, int height) {
    engine::Engine& engine = engine::currentEngine();
    if (engine.application()) return;  // the surface was re-created: nothing to redo
    engine.setFrameSize({float(width), float(height)});
    engine.setDesignSize(kDesignGrid);
    engine.startApplication(std::make_unique<GameApplication>());
}

}  // namespace hiddenten
