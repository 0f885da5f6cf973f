#include "app/GameApplication.h"

#include <memory>

#include "common/Sound.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "scenes/HelloWorld.h"

namespace hiddenten {
namespace {
// Lives until the process ends; only the tests ever drop it.
std::unique_ptr<GameApplication> gApplication;
}  // namespace

bool GameApplication::launchFinished() {
    engine::Director& director = engine::Director::get();
    director.setOpenGLView(&engine::GLView::shared());
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    director.runWithScene(HelloWorld::scene());
    return true;
}

void GameApplication::enteredBackground() {
    engine::Director::get().pause();
    engine::audio().pauseBackgroundMusic();
}

void GameApplication::willEnterForeground() {
    engine::Director::get().resume();
    engine::audio().resumeBackgroundMusic();
}

void nativeInit(int width, int height) {
    engine::Director& director = engine::Director::get();
    if (director.openGLView()) return;  // the surface was re-created: nothing to redo
    engine::GLView::shared().setFrameSize(float(width), float(height));
    gApplication = std::make_unique<GameApplication>();
    engine::Application::shared()->run();
}

void resetGameForTests() {
    engine::Director::get().reset();
    gApplication.reset();
    MUSIC = 1;
}

}  // namespace hiddenten
