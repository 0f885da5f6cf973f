// The fifteen level scenes. One implementation, read from the level catalogue,
// gives each level its own named type (LevelScene1 ... LevelScene15) whose
// trace name is that class name. What differs between levels is data in
// LevelCatalogue.h; the few behavioural differences are read from there too.
//
// The member definitions live in the Level*.ipp files next to this header and
// are instantiated once for every level in LevelScenes.cpp.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "common/Placement.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "levels/LevelCatalogue.h"
#include "levels/TapEffects.h"

namespace hiddenten {

// The tap sound of level 1, a free function there; the later levels carry it
// as their own clickedSound4. Both log MUSIC with "%d", then play the sound.
void clickedSound3();

template <int N>
class LevelSceneT : public engine::Layer {
    static_assert(N >= 1 && N <= kLevelCount, "a level number runs from 1 to 15");

public:
    static constexpr int kLevel = N;

    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<LevelSceneT> create();
    ~LevelSceneT() override = default;

    std::string className() const override { return levelClassName(N); }
    bool init() override;  // the creation step
    void touchesBegan(const std::vector<engine::Touch>& touches) override;
    void touchesMoved(const std::vector<engine::Touch>& touches) override;
    void touchesEnded(const std::vector<engine::Touch>& touches) override;
    void backKeyPressed() override;

    // Clock and completion board.
    void timer();
    void levelCompleted();
    void restartgame();
    void goNextLevel()
        requires(levelRecord(N).nextLevel != 0);
    void gohomeLevelFinished();
    void twitterClicked();
    void facebookClicked();
    // Play.
    void isScore();
    // Hints.
    void getHint();
    void showHint();
    // Popups and the sound switch.
    void isSound();
    void clickedHomePopup();
    void clickedResumePopup();
    void clickedSound4()
        requires(N >= 2);

    int rightCount = 0;
    int score = 0;
    int elapsedSeconds = 0;
    int buttonTapMark = 0;
    std::array<int, kObjectsPerLevel> foundFlags{};
    engine::Vec2 touchPoint;
    engine::Size winSize;
    float scaleX = 0;
    float scaleY = 0;
    engine::Label* scoreLabel = nullptr;
    engine::Label* timeLabel = nullptr;
    engine::Label* hintCountLabel = nullptr;
    engine::Sprite* playPanel = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* hintButton = nullptr;
    engine::Sprite* homeButton = nullptr;
    engine::Sprite* soundButton = nullptr;
    engine::Sprite* pauseButton = nullptr;
    engine::Label* penaltyLabel = nullptr;
    engine::Label* rewardLabel = nullptr;
    std::array<engine::Sprite*, kObjectsPerLevel> listThumbs{};
    std::array<engine::Sprite*, kObjectsPerLevel> hiddenObjects{};
    engine::Sprite* overlay = nullptr;
    engine::Sprite* board = nullptr;
    engine::Menu* popupMenu = nullptr;
    engine::MenuItemImage* popupHomeItem = nullptr;
    engine::MenuItemImage* popupResumeItem = nullptr;
    engine::MenuItemImage* popupRestartItem = nullptr;
    engine::Label* finalScoreLabel = nullptr;
    engine::Label* finalTimeLabel = nullptr;
    engine::Menu* completeMenu = nullptr;
    engine::MenuItemImage* homeItem = nullptr;
    engine::MenuItemImage* restartItem = nullptr;
    engine::MenuItemImage* nextItem = nullptr;  // stays null in the last level
    engine::MenuItemImage* facebookItem = nullptr;
    engine::MenuItemImage* twitterItem = nullptr;

private:
    SceneGrid grid() const { return {winSize, scaleX, scaleY}; }
    void tapSound();
    void find(int k);
    void miss();
    int objectAt(engine::Vec2 point) const;
    void openHomePopup();
    void openPausePopup();
    // Replaces this level by another scene. A completion still pending stays:
    // through a fade the level runs on, and it comes at its time, once.
    void leaveFor(float fadeSeconds, std::unique_ptr<engine::Scene> next);

};

using LevelScene1 = LevelSceneT<1>;
using LevelScene2 = LevelSceneT<2>;
using LevelScene3 = LevelSceneT<3>;
using LevelScene4 = LevelSceneT<4>;
using LevelScene5 = LevelSceneT<5>;
using LevelScene6 = LevelSceneT<6>;
using LevelScene7 = LevelSceneT<7>;
using LevelScene8 = LevelSceneT<8>;
using LevelScene9 = LevelSceneT<9>;
using LevelScene10 = LevelSceneT<10>;
using LevelScene11 = LevelSceneT<11>;
using LevelScene12 = LevelSceneT<12>;
using LevelScene13 = LevelSceneT<13>;
using LevelScene14 = LevelSceneT<14>;
using LevelScene15 = LevelSceneT<15>;

// Built once, in LevelScenes.cpp.
extern template class LevelSceneT<1>;
extern template class LevelSceneT<2>;
extern template class LevelSceneT<3>;
extern template class LevelSceneT<4>;
extern template class LevelSceneT<5>;
extern template class LevelSceneT<6>;
extern template class LevelSceneT<7>;
extern template class LevelSceneT<8>;
extern template class LevelSceneT<9>;
extern template class LevelSceneT<10>;
extern template class LevelSceneT<11>;
extern template class LevelSceneT<12>;
extern template class LevelSceneT<13>;
extern template class LevelSceneT<14>;
extern template class LevelSceneT<15>;

}  // namespace hiddenten
