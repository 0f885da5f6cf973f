// Play: the touch-began handler, finds, misses and isScore.
#include "common/Sound.h"
#include "common/TouchPoint.h"
#include "engine/Audio.h"
#include "engine/ContentParts.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "levels/Level.h"
#include "levels/LevelLayout.h"
#include "levels/LevelRules.h"
#include "levels/TapEffects.h"

namespace hiddenten {

void Level::touchesBegan(const std::vector<engine::Touch>& touches) {
    using namespace levelrules;
    if (touches.empty()) return;
    touchPoint = firstTouchInGL(touches);
    auto hit = [this](const engine::Sprite* button) {
        return button->boundingBox().containsPoint(touchPoint);
    };
    // Every test is made for every touch: a branch, even one that opens a popup,
    // does not end the handler.
    if (hit(homeButton)) {
        tapSound();
        buttonTapMark = kButtonTapMark;
        openHomePopup();
    }
    if (hit(pauseButton)) {
        tapSound();
        buttonTapMark = kButtonTapMark;
        engine::director().pause();
        openPausePopup();
    }
    if (hit(soundButton)) {
        buttonTapMark = kButtonTapMark;
        tapSound();
        isSound();
    }
    if (hit(hintButton)) {
        buttonTapMark = kButtonTapMark;
        tapSound();
        getHint();
    }

    // Only a touch strictly inside the play area reaches the objects.
    namespace L = levellayout;
    const float u = winSize.width / 1024, v = winSize.height / 768;
    if (touchPoint.x <= L::kPlayLeft * u || touchPoint.x >= L::kPlayRight * u ||
        touchPoint.y <= L::kPlayBottom * v || touchPoint.y >= L::kPlayTop * v)
        return;

    if (const int k = objectAt(touchPoint))
        find(k);
    else
        miss();

    engine::log("right count is %d", rightCount);
    if (rightCount == kFindsToWin) {
        engine::log("you win");
        // The board offers the next level: its content must be there before the board is.
        if (record_.nextLevel != 0)
            engine::needContentPart("level" + std::to_string(record_.nextLevel));
        // A run already pending stands: the board comes 0.5 s after the tenth find.
        scheduleOnce("levelCompleted", kCompletionDelay, [this] { levelCompleted(); });
    }
}

int Level::objectAt(engine::Vec2 point) const {
    // In object order, so that where two boxes overlap the lower number wins.
    // A found object is out of play: its box has shrunk to a point, but a tap
    // on exactly that point must not find it a second time.
    for (int k = 1; k <= kObjectsPerLevel; ++k)
        if (foundFlags[k - 1] == 0 && hiddenObjects[k - 1]->boundingBox().containsPoint(point))
            return k;
    return 0;
}

void Level::find(int k) {
    listThumbs[k - 1]->setOpacity(levelrules::kFoundThumbOpacity);
    hiddenObjects[k - 1]->setScale(0);
    ++rightCount;
    isScore();
    foundFlags[k - 1] = levelrules::kFoundFlag;
}

void Level::miss() {
    using namespace levelrules;
    if (buttonTapMark == kButtonTapMark) {
        buttonTapMark = 0;  // the button tap pays for this miss
        return;
    }
    if (MUSIC == 1) engine::audio().playEffect(levellayout::kWrongSound, false);
    penaltyLabel = floatText(*this, kPenaltyText, touchPoint, grid());
    engine::log("faluse no objects found");
    score -= kMissPenalty;
    engine::log("score is %d", score);
    scoreLabel->setString(engine::format("%d", score));
}

void Level::isScore() {
    score += levelrules::kFindReward;
    engine::log("score is %d", score);
    if (MUSIC == 1) engine::audio().playEffect(levellayout::kCorrectSound, false);
    rewardLabel = floatText(*this, levelrules::kRewardText, touchPoint, grid());
    scoreLabel->setString(engine::format("%d", score));
    addEffect(*this, levellayout::kFindParticles, touchPoint);
}

}  // namespace hiddenten
