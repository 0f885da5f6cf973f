// The level clock and the completion board with its items.
#include "common/DesignGrid.h"
#include "common/HostCommands.h"
#include "common/Placement.h"
#include "common/SceneFactory.h"
#include "common/Sound.h"
#include "engine/Audio.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "levels/ItemMenu.h"
#include "levels/Level.h"
#include "levels/LevelLayout.h"

namespace hiddenten {

void Level::timer() {
    ++elapsedSeconds;
    // Hours are not shown: the clock wraps from 59:59 to 00:00.
    const int minutes = (elapsedSeconds / 60) % 60;
    const int seconds = elapsedSeconds % 60;
    timeLabel->setString(engine::format("%02d:%02d", minutes, seconds));
}

void Level::levelCompleted() {
    namespace L = levellayout;
    sendHostCommand(advertisingUnitId);
    if (MUSIC == 1) engine::audio().playEffect(L::kFinishSound, false);
    setTouchEnabled(false);
    // A popup opened in the half second before the board stays under it, but its
    // items must not act any more: resume would shrink the board's own sheet.
    if (popupMenu) popupMenu->setEnabled(false);

    const SceneGrid g = grid();
    overlay = addChild(placedSprite(L::kOverlay, g, true));
    board = addChild(placedSprite(L::kCompleteBoard, g));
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

    std::vector<MenuEntry> entries;
    const bool lastLevel = record_.nextLevel == 0;
    // In the last level the restart item takes the next item's place.
    entries.push_back(
        {{L::kRestartItem.image, lastLevel ? L::kRestartItemLastLevel : L::kRestartItem.position,
          L::kRestartItem.scale},
         &Level::restartItem,
         &Level::restartgame});
    entries.push_back({L::kHomeItem, &Level::homeItem, &Level::gohomeLevelFinished});
    if (!lastLevel) entries.push_back({L::kNextItem, &Level::nextItem, &Level::goNextLevel});
    entries.push_back({L::kFacebookItem, &Level::facebookItem, &Level::facebookClicked});
    entries.push_back({L::kTwitterItem, &Level::twitterItem, &Level::twitterClicked});
    completeMenu = addChild(itemMenu(*this, entries));
}

void Level::restartgame() {
    tapSound();
    engine::log("game is restart");
    pausePopupOpen_ = false;
    engine::director().resume();  // paused when the call comes from the pause popup
    leaveFor(1.0f, scene(record_));
}

void Level::gohomeLevelFinished() {
    tapSound();
    pressFeedback(homeItem, scaleX, scaleY);
    leaveFor(1.0f, mainMenuScene());
}

void Level::goNextLevel() {
    if (record_.nextLevel == 0) return;  // the last level's board has no next item
    tapSound();
    if (record_.nextItemPressFeedback) pressFeedback(nextItem, scaleX, scaleY);
    leaveFor(1.0f, scene(levelRecord(record_.nextLevel)));
}

void Level::facebookClicked() {
    tapSound();
    pressFeedback(facebookItem, scaleX, scaleY);
}

void Level::twitterClicked() {
    tapSound();
    pressFeedback(twitterItem, scaleX, scaleY);
}

void Level::leaveFor(float fadeSeconds, std::unique_ptr<engine::Scene> next) {
    auto& director = engine::director();
    if (fadeSeconds > 0)
        director.replaceSceneWithFade(fadeSeconds, std::move(next));
    else
        director.replaceScene(std::move(next));
}

}  // namespace hiddenten
