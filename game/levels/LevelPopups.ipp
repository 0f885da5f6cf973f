// The home and pause popups, their items, the sound switch, the tap sound and
// the Back key.
#pragma once

#include "common/DesignGrid.h"
#include "common/Sound.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Texture.h"
#include "levels/ItemMenu.h"
#include "levels/LevelLayout.h"
#include "levels/LevelScenes.h"
#include "scenes/HelloWorld.h"

namespace hiddenten {

namespace popup {

// Sheet, board and menu, added in that order over everything else; the menu
// holds the items in the table's order.
template <class Level, std::size_t Count>
void open(Level& level, const levellayout::Image& boardImage, const std::array<MenuEntry<Level>, Count>& items) {
    namespace L = levellayout;
    const SceneGrid g{level.winSize, level.scaleX, level.scaleY};
    level.overlay = level.addChild(placedSprite({L::kOverlay, L::kPlayPanelCentre, Scale::Frame}, g, true));
    level.board = level.addChild(placedSprite({boardImage.file, boardImage.position, Scale::Frame}, g));
    level.popupMenu = level.addChild(itemMenu(level, items));
    level.setTouchEnabled(false);  // only the popup's menu takes taps now
}

}  // namespace popup

template <int N>
void LevelSceneT<N>::openHomePopup() {
    namespace L = levellayout;
    using Item = MenuEntry<LevelSceneT>;
    // The director keeps running: clock, music and animations go on under it.
    popup::open(*this, L::kHomeBoard,
                std::array<Item, 2>{{
                    {L::kHomePopupHome, &LevelSceneT::popupHomeItem, &LevelSceneT::clickedHomePopup},
                    {L::kHomePopupResume, &LevelSceneT::popupResumeItem, &LevelSceneT::clickedResumePopup},
                }});
}

template <int N>
void LevelSceneT<N>::openPausePopup() {
    namespace L = levellayout;
    using Item = MenuEntry<LevelSceneT>;
    popup::open(*this, L::kPauseBoard,
                std::array<Item, 3>{{
                    {L::kPausePopupHome, &LevelSceneT::popupHomeItem, &LevelSceneT::clickedHomePopup},
                    {L::kPausePopupResume, &LevelSceneT::popupResumeItem, &LevelSceneT::clickedResumePopup},
                    {L::kPausePopupRestart, &LevelSceneT::popupRestartItem, &LevelSceneT::restartgame},
                }});
}

template <int N>
void LevelSceneT<N>::clickedHomePopup() {
    tapSound();
    buttonTapMark = 0;
    engine::director().resume();  // so that the press and the fade run
    engine::log("home pop up clicked");
    pressFeedback(popupHomeItem, scaleX, scaleY);
    leaveFor(0.5f, HelloWorld::scene());
}

template <int N>
void LevelSceneT<N>::clickedResumePopup() {
    engine::log("clicked Resume popup");
    tapSound();
    engine::director().resume();
    buttonTapMark = 0;
    // Shrunk, not removed: a node at scale 0 is neither drawn nor tapped.
    popupMenu->setScale(0);
    overlay->setScale(0);
    board->setScale(0);
    setTouchEnabled(true);
}

template <int N>
void LevelSceneT<N>::isSound() {
    namespace L = levellayout;
    engine::log("clicked sound button");
    engine::AudioEngine& audio = engine::audio();
    if (MUSIC == 1) {
        soundButton->setTexture(engine::textures().addImage(L::kSoundOff.file));
        MUSIC = 0;
        audio.stopAllEffects();
        audio.stopBackgroundMusic();  // kept loaded
    } else {
        soundButton->setTexture(engine::textures().addImage(L::kSoundOn.file));
        MUSIC = 1;
        audio.resumeAllEffects();
        audio.resumeBackgroundMusic();
        audio.playBackgroundMusic(L::kLevelMusic, true);
    }
}

template <int N>
void LevelSceneT<N>::clickedSound4()
    requires(N >= 2)
{
    clickedSound3();  // the same sound, under this level's own name
}

template <int N>
void LevelSceneT<N>::tapSound() {
    if constexpr (N == 1)
        clickedSound3();
    else
        clickedSound4();
}

template <int N>
void LevelSceneT<N>::backKeyPressed() {
    // From any state, popups and board included: straight to the menu, running.
    engine::director().resume();
    leaveFor(0, HelloWorld::scene());
}

}  // namespace hiddenten
