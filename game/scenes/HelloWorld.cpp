#include "scenes/HelloWorld.h"

#include "app/HostCommands.h"
#include "common/DesignGrid.h"
#include "common/Placement.h"
#include "common/SceneFactory.h"
#include "common/Sound.h"
#include "common/TouchPoint.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "scenes/LevelScene.h"
#include "scenes/MainMenuLayout.h"

namespace hiddenten {

using namespace mainmenu;

std::unique_ptr<engine::Scene> HelloWorld::scene() { return sceneWith<HelloWorld>(); }
std::unique_ptr<HelloWorld> HelloWorld::create() { return createLayer<HelloWorld>(); }

bool HelloWorld::init() {
    if (!Layer::init()) return false;
    setKeypadEnabled(true);
    setTouchEnabled(true);
    winSize = engine::director().winSize();
    engine::log("Width=%f", double(winSize.width));
    engine::log("Height=%f", double(winSize.height));
    scaleX = winSize.width * 0.0009765625f;
    scaleY = winSize.height / 768;

    const SceneGrid grid{winSize, scaleX, scaleY};
    background = addChild(placedSprite(kBackground, grid, true));
    titleSprite = addChild(placedSprite(kTitle, grid));
    facebookButton = addChild(placedSprite(kFacebook, grid));
    twitterButton = addChild(placedSprite(kTwitter, grid));
    playButton = addChild(placedSprite(kPlay, grid));
    moreButton = addChild(placedSprite(kMore, grid));

    engine::AudioEngine& audio = engine::audio();
    if (MUSIC == 1) {
        audio.resumeAllEffects();
        audio.resumeBackgroundMusic();
        audio.playBackgroundMusic(kMusic, true);
        soundButton = addChild(placedSprite(kSoundOn, grid));
    } else {
        audio.stopAllEffects();
        audio.stopBackgroundMusic();
        soundButton = addChild(placedSprite(kSoundOff, grid));
    }
    return true;
}

void HelloWorld::touchesBegan(const std::vector<engine::Touch>& touches) {
    touchPoint = firstTouchInGL(touches);
    struct Button {
        engine::Sprite* sprite;
        const char* operation;
        void (HelloWorld::*run)();
    };
    const Button buttons[] = {
        {facebookButton, "clickedFacebook", &HelloWorld::clickedFacebook},
        {twitterButton, "clickedTwitter", &HelloWorld::clickedTwitter},
        {soundButton, "clickedSound", &HelloWorld::clickedSound},
        {playButton, "clickedPlay", &HelloWorld::clickedPlay},
        {moreButton, "clickedMore", &HelloWorld::clickedMore},
    };
    // Each test stands alone: a hit does not stop the later ones.
    for (const Button& b : buttons) {
        if (!b.sprite->boundingBox().containsPoint(touchPoint)) continue;
        tap_Button_Sound();
        pressFeedback(b.sprite, scaleX, scaleY);
        scheduleOnce(b.operation, 0.3f, [this, run = b.run] { (this->*run)(); });
    }
}

void HelloWorld::touchesMoved(const std::vector<engine::Touch>& touches) {
    touchPoint = firstTouchInGL(touches);
}

void HelloWorld::touchesEnded(const std::vector<engine::Touch>& touches) {
    touchPoint = firstTouchInGL(touches);
    engine::log("x==>%f,y==>%f", double(touchPoint.x), double(touchPoint.y));
}

void HelloWorld::backKeyPressed() { engine::director().end(); }

void HelloWorld::clickedFacebook() { engine::log("facebook clicked"); }

void HelloWorld::clickedTwitter() { engine::log("twitter clicked"); }

void HelloWorld::clickedSound() {
    engine::log("sound clicked");
    engine::AudioEngine& audio = engine::audio();
    if (MUSIC == 1) {
        soundButton->setTexture(engine::textures().addImage(kSoundOff.image));
        MUSIC = 0;
        audio.stopAllEffects();
        audio.stopBackgroundMusic();
    } else {
        soundButton->setTexture(engine::textures().addImage(kSoundOn.image));
        MUSIC = 1;
        audio.resumeAllEffects();
        audio.resumeBackgroundMusic();
        audio.playBackgroundMusic(kMusic, true);
    }
}

void HelloWorld::clickedPlay() { engine::director().replaceSceneWithFade(1.0f, LevelScene::scene()); }

void HelloWorld::clickedMore() { sendHostCommand(kMoreCommand); }

void HelloWorld::tap_Button_Sound() { playTapSound(); }

}  // namespace hiddenten
