// A level scene: one class for all fifteen levels, built from the level's
// catalogue record. Everything that differs between levels (pictures,
// positions, the host command of level 1, the next level, level 5's missing
// press feedback, level 15's board, the tap-sound operation, the class name
// LevelSceneN in the trace) is read from that record.
//
// The members are defined by purpose: LevelCreation.cpp (factories and the
// creation step), LevelPlay.cpp, LevelHints.cpp, LevelPopups.cpp and
// LevelClockAndBoard.cpp.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/DesignLayer.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "levels/LevelCatalogue.h"

namespace hiddenten {

struct MenuEntry;

// The tap sound of level 1, a free function there; the later levels carry it
// as their own clickedSound4. Both log MUSIC with "%d", then play the sound.
void clickedSound3();

class Level : public DesignLayer {
public:
    explicit Level(const LevelRecord& record) : record_(record) {}
    ~Level() override = default;

    static std::unique_ptr<engine::Scene> scene(const LevelRecord& record);
    static std::unique_ptr<Level> create(const LevelRecord& record);

    const LevelRecord& record() const { return record_; }
    std::string className() const override { return levelClassName(record_.number); }
    bool init() override;  // the creation step
    void touchesBegan(const std::vector<engine::Touch>& touches) override;
    void backKeyPressed() override;
    bool holdsPause() const override { return pausePopupOpen_; }

    // Clock and completion board.
    void timer();
    void levelCompleted();
    void restartgame();
    void goNextLevel();  // only wired to the board of a level that has a next one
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
    void clickedSound4();  // the tap sound of levels 2 to 15

    int rightCount = 0;
    int score = 0;
    int elapsedSeconds = 0;
    int buttonTapMark = 0;
    std::array<int, kObjectsPerLevel> foundFlags{};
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
    void tapSound();
    void find(int k);
    void miss();
    int objectAt(engine::Vec2 point) const;
    void openHomePopup();
    void openPausePopup();
    // Sheet, board and menu over everything else; only the menu takes taps then.
    void openPopup(const Placement& boardImage, std::span<const MenuEntry> items);
    // Replaces this level by another scene. A completion still pending stays:
    // through a fade the level runs on, and it comes at its time, once.
    void leaveFor(float fadeSeconds, std::unique_ptr<engine::Scene> next);

    const LevelRecord record_;     // a copy: a level never outlives what it was built from
    bool pausePopupOpen_ = false;  // from the pause button until one of the popup's items
};

}  // namespace hiddenten
