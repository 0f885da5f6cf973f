// The home and pause popups, their items, the sound switch, the tap sound and
// the Back key.
#include "common/DesignGrid.h"
#include "common/Placement.h"
#include "common/SceneFactory.h"
#include "common/Sound.h"
#include "common/SoundSwitch.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "levels/ItemMenu.h"
#include "levels/Level.h"
#include "levels/LevelLayout.h"

namespace hiddenten {

// Sheet, board and menu, added in that order over everything else; the menu
// holds the items in the table's order.
void Level::openPopup(const Placement& boardImage, std::span<const MenuEntry> items) {
    const SceneGrid g = grid();
    overlay = addChild(placedSprite(levellayout::kOverlay, g, true));
    board = addChild(placedSprite(boardImage, g));
    popupMenu = addChild(itemMenu(*this, items));
    setTouchEnabled(false);  // only the popup's menu takes taps now
}

void Level::openHomePopup() {
    namespace L = levellayout;
    static constexpr MenuEntry kItems[] = {
        {L::kHomePopupHome, &Level::popupHomeItem, &Level::clickedHomePopup},
        {L::kHomePopupResume, &Level::popupResumeItem, &Level::clickedResumePopup},
    };
    // The director keeps running: clock, music and animations go on under it.
    openPopup(L::kHomeBoard, kItems);
}

void Level::openPausePopup() {
    namespace L = levellayout;
    static constexpr MenuEntry kItems[] = {
        {L::kPausePopupHome, &Level::popupHomeItem, &Level::clickedHomePopup},
        {L::kPausePopupResume, &Level::popupResumeItem, &Level::clickedResumePopup},
        {L::kPausePopupRestart, &Level::popupRestartItem, &Level::restartgame},
    };
    openPopup(L::kPauseBoard, kItems);
    pausePopupOpen_ = true;
}

void Level::clickedHomePopup() {
    tapSound();
    buttonTapMark = 0;
    pausePopupOpen_ = false;
    engine::director().resume();  // so that the press and the fade run
    engine::log("home pop up clicked");
    pressFeedback(popupHomeItem, scaleX, scaleY);
    leaveFor(0.5f, mainMenuScene());
}

void Level::clickedResumePopup() {
    engine::log("clicked Resume popup");
    tapSound();
    pausePopupOpen_ = false;
    engine::director().resume();
    buttonTapMark = 0;
    // Shrunk, not removed: a node at scale 0 is neither drawn nor tapped.
    popupMenu->setScale(0);
    overlay->setScale(0);
    board->setScale(0);
    setTouchEnabled(true);
}

void Level::isSound() {
    engine::log("clicked sound button");
    toggleSound(*soundButton, levellayout::kSoundSwitch);
}

void clickedSound3() {
    engine::log("%d", MUSIC);
    playTapSound();
}

void Level::clickedSound4() {
    clickedSound3();  // the same sound, under this level's own name
}

void Level::tapSound() {
    if (record_.tapSound == TapSound::ClickedSound3)
        clickedSound3();
    else
        clickedSound4();
}

void Level::backKeyPressed() {
    // From any state, popups and board included: straight to the menu, running.
    pausePopupOpen_ = false;
    engine::director().resume();
    leaveFor(0, mainMenuScene());
}

}  // namespace hiddenten
