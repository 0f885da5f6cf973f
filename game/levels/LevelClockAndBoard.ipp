// The level clock and the completion board with its items.
#pragma once

#include "app/HostCommands.h"
#include "common/DesignGrid.h"
#include "common/Sound.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "levels/LevelLayout.h"
#include "levels/LevelScenes.h"
#include "scenes/HelloWorld.h"

namespace hiddenten {

template <int N>
void LevelSceneT<N>::timer() {
    ++elapsedSeconds;
    // Hours are not shown: the clock wraps from 59:59 to 00:00.
    const int minutes = (elapsedSeconds / 60) % 60;
    const int seconds = elapsedSeconds % 60;
    timeLabel->setString(engine::format("%02d:%02d", minutes, seconds));
}

template <int N>
void LevelSceneT<N>::levelCompleted() {
    namespace L = levellayout;
    sendHostCommand(advertisingUnitId);
    if (MUSIC == 1) engine::audio().playEffect(L::kFinishSound, false);
    setTouchEnabled(false);
    // A popup opened in the half second before the board stays under it, but its
    // items must not act any more: resume would shrink the board's own sheet.
    if (popupMenu) popupMenu->setEnabled(false);

    const SceneGrid g = grid();
    overlay = addChild(placedSprite({L::kOverlay, L::kPlayPanelCentre, Scale::Frame}, g, true));
    board = addChild(placedSprite({L::kCompleteBoard.file, L::kCompleteBoard.position, Scale::Frame}, g));
    auto boardLabel = [&](const char* text, DesignPoint at) {
        auto made = engine::Label::create(text, L::kLabelFont, L::kFinalLabelSize);
        made->setPosition(designPoint(winSize, at.x, at.y));
        made->setSkewX(scaleX);
        made->setSkewY(scaleY);
        return addChild(std::move(made));
    };
    finalTimeLabel = boardLabel("02:00:00", L::kFinalTimeLabel);
    finalScoreLabel = boardLabel("1000", L::kFinalScoreLabel);
    finalScoreLabel->setString(engine::format("%d", score));
    finalTimeLabel->setString(timeLabel->string());

    struct Item {
        engine::MenuItemImage* LevelSceneT::*member;
        const char* image;
        DesignPoint at;
        void (LevelSceneT::*action)();
    };
    std::vector<Item> table;
    constexpr bool lastLevel = levelRecord(N).nextLevel == 0;
    // In the last level the restart item takes the next item's place.
    table.push_back({&LevelSceneT::restartItem, L::kRestartItem.file,
                     lastLevel ? L::kRestartItemLastLevel : L::kRestartItem.position, &LevelSceneT::restartgame});
    table.push_back({&LevelSceneT::homeItem, L::kHomeItem.file, L::kHomeItem.position,
                     &LevelSceneT::gohomeLevelFinished});
    if constexpr (!lastLevel)
        table.push_back({&LevelSceneT::nextItem, L::kNextItem.file, L::kNextItem.position, &LevelSceneT::goNextLevel});
    table.push_back({&LevelSceneT::facebookItem, L::kFacebookItem.file, L::kFacebookItem.position,
                     &LevelSceneT::facebookClicked});
    table.push_back({&LevelSceneT::twitterItem, L::kTwitterItem.file, L::kTwitterItem.position,
                     &LevelSceneT::twitterClicked});

    std::vector<std::unique_ptr<engine::MenuItemImage>> items;
    for (const Item& it : table) {
        auto item = engine::MenuItemImage::create(it.image, it.image, [this, run = it.action] { (this->*run)(); });
        item->setPosition(designPoint(winSize, it.at.x, it.at.y));
        this->*it.member = item.get();
        items.push_back(std::move(item));
    }
    auto menu = engine::Menu::create(std::move(items));
    menu->setPosition({0, 0});
    completeMenu = addChild(std::move(menu));
}

template <int N>
void LevelSceneT<N>::restartgame() {
    tapSound();
    engine::log("game is restart");
    engine::Director::get().resume();  // paused when the call comes from the pause popup
    leaveFor(1.0f, scene());
}

template <int N>
void LevelSceneT<N>::gohomeLevelFinished() {
    tapSound();
    pressFeedback(homeItem, scaleX, scaleY);
    leaveFor(1.0f, HelloWorld::scene());
}

template <int N>
void LevelSceneT<N>::goNextLevel()
    requires(levelRecord(N).nextLevel != 0)
{
    constexpr LevelRecord level = levelRecord(N);
    tapSound();
    if (level.nextItemPressFeedback) pressFeedback(nextItem, scaleX, scaleY);
    // Guarded again for compilers that instantiate a constrained member anyway.
    if constexpr (level.nextLevel != 0) leaveFor(1.0f, LevelSceneT<level.nextLevel>::scene());
}

template <int N>
void LevelSceneT<N>::facebookClicked() {
    tapSound();
    pressFeedback(facebookItem, scaleX, scaleY);
}

template <int N>
void LevelSceneT<N>::twitterClicked() {
    tapSound();
    pressFeedback(twitterItem, scaleX, scaleY);
}

template <int N>
void LevelSceneT<N>::leaveFor(float fadeSeconds, std::unique_ptr<engine::Scene> next) {
    unschedule("levelCompleted");
    auto& director = engine::Director::get();
    if (fadeSeconds > 0)
        director.replaceSceneWithFade(fadeSeconds, std::move(next));
    else
        director.replaceScene(std::move(next));
}

}  // namespace hiddenten
