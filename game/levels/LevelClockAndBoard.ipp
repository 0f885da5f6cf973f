// The level clock and the completion board with its items.
#pragma once

#include "app/HostCommands.h"
#include "common/DesignGrid.h"
#include "common/Sound.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "levels/ItemMenu.h"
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

    using Entry = MenuEntry<LevelSceneT>;
    std::vector<Entry> entries;
    constexpr bool lastLevel = levelRecord(N).nextLevel == 0;
    // In the last level the restart item takes the next item's place.
    entries.push_back({{L::kRestartItem.file, lastLevel ? L::kRestartItemLastLevel : L::kRestartItem.position},
                       &LevelSceneT::restartItem,
                       &LevelSceneT::restartgame});
    entries.push_back({L::kHomeItem, &LevelSceneT::homeItem, &LevelSceneT::gohomeLevelFinished});
    if constexpr (!lastLevel) entries.push_back({L::kNextItem, &LevelSceneT::nextItem, &LevelSceneT::goNextLevel});
    entries.push_back({L::kFacebookItem, &LevelSceneT::facebookItem, &LevelSceneT::facebookClicked});
    entries.push_back({L::kTwitterItem, &LevelSceneT::twitterItem, &LevelSceneT::twitterClicked});
    completeMenu = addChild(itemMenu(*this, entries));
}

template <int N>
void LevelSceneT<N>::restartgame() {
    tapSound();
    engine::log("game is restart");
    engine::director().resume();  // paused when the call comes from the pause popup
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
    auto& director = engine::director();
    if (fadeSeconds > 0)
        director.replaceSceneWithFade(fadeSeconds, std::move(next));
    else
        director.replaceScene(std::move(next));
}

}  // namespace hiddenten
