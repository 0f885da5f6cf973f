/*
 * Builds the main menu and turns taps into delayed operations. HelloWorld::init adds the sprites
 * and keeps a pointer to each, and touchesBegan tests the touch against those pointers, so it
 * relies on init having succeeded. A hit gives sound and visual feedback at once, while the
 * button's clicked method runs from the scheduler 0.3 s later. Play then fades to the level
 * select, and the other operations leave the menu in place.
 */
#include "scenes/HelloWorld.h"

#include "common/DesignGrid.h"
#include "common/HostCommands.h"
#include "common/Placement.h"
#include "common/SceneFactory.h"
#include "common/Sound.h"
#include "common/SoundSwitch.h"
#include "common/TouchPoint.h"
#include "engine/ContentParts.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "scenes/LevelScene.h"
#include "scenes/MainMenuLayout.h"

namespace hiddenten {

using namespace mainmenu;

std::unique_ptr<engine::Scene> HelloWorld::scene() { return sceneWith<HelloWorld>(); }
std::unique_ptr<engine::Scene> mainMenuScene() { return HelloWorld::scene(); }
std::unique_ptr<HelloWorld> HelloWorld::create() { return createLayer<HelloWorld>(); }

bool HelloWorld::init() {
    // On failure every sprite pointer stays null and no sound is started.
    if (!Layer::init()) return false;
    setUpScreen();

    const SceneGrid grid = this->grid();
    background = addChild(placedSprite(kBackground, grid, true));
    titleSprite = addChild(placedSprite(kTitle, grid));
    facebookButton = addChild(placedSprite(kFacebook, grid));
    twitterButton = addChild(placedSprite(kTwitter, grid));
    playButton = addChild(placedSprite(kPlay, grid));
    moreButton = addChild(placedSprite(kMore, grid));
    // The switch's sprite comes from the sound start-up; clickedSound later hands it to
    // toggleSound with the same kSoundSwitch.
    soundButton = startSceneSound(*this, kSoundSwitch, grid);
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
        // Play asks for the level select's content at the tap, 0.3 s before clickedPlay builds
        // that scene.
        if (b.sprite == playButton) engine::needContentPart("levelselect");
        // The member pointer is captured by value because the buttons table is gone when the
        // callback runs.
        scheduleOnce(b.operation, 0.3f, [this, run = b.run] { (this->*run)(); });
    }
}

// Unlike the buttons, the key acts at once, without tap sound or delay.
void HelloWorld::backKeyPressed() { engine::director().end(); }

void HelloWorld::clickedFacebook() { engine::log("facebook clicked"); }

void HelloWorld::clickedTwitter() { engine::log("twitter clicked"); }

void HelloWorld::clickedSound() {
    engine::log("sound clicked");
    toggleSound(*soundButton, kSoundSwitch);
}

void HelloWorld::clickedPlay() {
    engine::director().replaceSceneWithFade(1.0f, LevelScene::scene());
}

void HelloWorld::clickedMore() { sendHostCommand(kMoreCommand); }

void HelloWorld::tap_Button_Sound() { playTapSound(); }

}  // namespace hiddenten
