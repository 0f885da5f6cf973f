// The level select: a button for each level of the catalogue on a board, a heading and a back
// button. Every level is always open.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "common/DesignLayer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "levels/LevelCatalogue.h"

namespace hiddenten {

// The sprite members are null until init fills them with what addChild returns, so touches must
// not arrive before init has succeeded. Each level has its own operation without arguments, which
// lets one table of member pointers in touchesBegan serve them all.
class LevelScene : public DesignLayer {
public:
    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<LevelScene> create();

    std::string className() const override { return "LevelScene"; }
    bool init() override;
    void touchesBegan(const std::vector<engine::Touch>& touches) override;
    void backKeyPressed() override;

    void clickedBack();
    // The number passed here decides which level opens, and it must match the function's position
    // in the table. A longer catalogue needs another such function and table entry, or the build
    // stops.
    void clicked_Level1() { openLevel(1); }
    void clicked_Level2() { openLevel(2); }
    void clicked_Level3() { openLevel(3); }
    void clicked_Level4() { openLevel(4); }
    void clicked_Level5() { openLevel(5); }
    void clicked_Level6() { openLevel(6); }
    void clicked_Level7() { openLevel(7); }
    void clicked_Level8() { openLevel(8); }
    void clicked_Level9() { openLevel(9); }
    void clicked_Level10() { openLevel(10); }
    void clicked_Level11() { openLevel(11); }
    void clicked_Level12() { openLevel(12); }
    void clicked_Level13() { openLevel(13); }
    void clicked_Level14() { openLevel(14); }
    void clicked_Level15() { openLevel(15); }
    void tap_Button_Sound();

    engine::Sprite* background = nullptr;
    engine::Sprite* backButton = nullptr;
    engine::Sprite* headingSprite = nullptr;
    engine::Sprite* levelBoard = nullptr;
    // Slot 0 stays null so that a level number can be used directly as the index.
    std::array<engine::Sprite*, kLevelCount + 1> levelButtons{};  // index 1 to kLevelCount

private:
    void openLevel(int level);
};

}  // namespace hiddenten
