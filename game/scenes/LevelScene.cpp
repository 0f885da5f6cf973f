/*
 * Builds the level select and leads from a tap to a level or back to the main menu.
 * LevelScene::init places the sprites, touchesBegan hit-tests them, and a hit schedules a member
 * function that replaces the scene. The level number links three things that must stay in step:
 * the button's slot, the entry in the operations table and the name of the content part.
 */
#include "scenes/LevelScene.h"

#include <array>
#include <cstddef>
#include <string>

#include "common/HostCommands.h"
#include "common/DesignGrid.h"
#include "common/Placement.h"
#include "common/SceneFactory.h"
#include "common/Sound.h"
#include "common/TouchPoint.h"
#include "engine/ContentParts.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "scenes/HelloWorld.h"
#include "scenes/LevelSelectLayout.h"

namespace hiddenten {

using namespace levelselect;

std::unique_ptr<engine::Scene> LevelScene::scene() { return sceneWith<LevelScene>(); }
std::unique_ptr<LevelScene> LevelScene::create() { return createLayer<LevelScene>(); }
std::unique_ptr<engine::Scene> levelSelectScene() { return LevelScene::scene(); }

bool LevelScene::init() {
    if (!Layer::init()) return false;
    // Sent only once the base layer is set up, so a failed init sends nothing.
    sendHostCommand(advertisingUnitId);
    setUpScreen();

    const SceneGrid grid = this->grid();
    background = addChild(placedSprite(kBackground, grid, true));
    backButton = addChild(placedSprite(kBack, grid));
    headingSprite = addChild(placedSprite(kHeading, grid));
    levelBoard = addChild(placedSprite(kBoard, grid));
    for (int level = 1; level <= kLevelCount; ++level) {
        // The placement takes a bare character pointer, so the string needs a name that lives
        // until placedSprite returns. Level 7, for example, uses level_7.png in column 1 of row 1,
        // at (341, 363).
        const std::string file = levelButtonFile(level);
        levelButtons[level] =
            addChild(placedSprite({file.c_str(), levelButtonPosition(level), Scale::Frame}, grid));
    }
    return true;
}

void LevelScene::touchesBegan(const std::vector<engine::Touch>& touches) {
    touchPoint = firstTouchInGL(touches);
    using Operation = void (LevelScene::*)();
    // Sized by its own entries, so that a catalogue of another length fails to build here.
    static constexpr auto kLevelOperations = std::to_array<Operation>({
        &LevelScene::clicked_Level1,
        &LevelScene::clicked_Level2,
        &LevelScene::clicked_Level3,
        &LevelScene::clicked_Level4,
        &LevelScene::clicked_Level5,
        &LevelScene::clicked_Level6,
        &LevelScene::clicked_Level7,
        &LevelScene::clicked_Level8,
        &LevelScene::clicked_Level9,
        &LevelScene::clicked_Level10,
        &LevelScene::clicked_Level11,
        &LevelScene::clicked_Level12,
        &LevelScene::clicked_Level13,
        &LevelScene::clicked_Level14,
        &LevelScene::clicked_Level15,
    });
    static_assert(kLevelOperations.size() == kLevelCount,
                  "one clicked_LevelN per level of the catalogue");
    // Handles one button: a miss returns from the lambda alone, so the remaining buttons are still
    // tested.
    auto press = [this](engine::Sprite* button, const std::string& operation, Operation run,
                        const std::string& part) {
        if (!button->boundingBox().containsPoint(touchPoint)) return;
        tap_Button_Sound();
        pressFeedback(button, scaleX, scaleY);
        // The back button passes an empty part, which skips the request; a level asks for its part
        // before the delay starts.
        if (!part.empty()) engine::needContentPart(part);
        scheduleOnce(operation, 0.3f, [this, run] { (this->*run)(); });
    };
    press(backButton, "clickedBack", &LevelScene::clickedBack, "");
    for (int level = 1; level <= kLevelCount; ++level) {
        const std::string number = std::to_string(level);
        // Buttons count from 1 but the table from 0: level 7 pairs levelButtons[7] with entry 6,
        // clicked_Level7, and the part "level7".
        press(levelButtons[level], "clicked_Level" + number,
              kLevelOperations[std::size_t(level - 1)], "level" + number);
    }
}

// The key cuts straight to the menu; the back button waits 0.3 s and then fades for 1 s.
void LevelScene::backKeyPressed() { engine::director().replaceScene(HelloWorld::scene()); }

void LevelScene::clickedBack() {
    engine::director().replaceSceneWithFade(1.0f, HelloWorld::scene());
}

void LevelScene::openLevel(int level) {
    engine::director().replaceSceneWithFade(1.0f, levelScene(level));
}

void LevelScene::tap_Button_Sound() { playTapSound(); }

}  // namespace hiddenten
