// Playing the levels as a player does: into a level through the main menu and
// the level select, taps at design points, the objects at their catalogue
// positions. Header only, on top of GameHarness.
#pragma once

#include <cstdio>
#include <string>

#include "levels/LevelCatalogue.h"
#include "levels/LevelLayout.h"
#include "levels/Level.h"
#include "scenes/LevelSelectLayout.h"
#include "scenes/MainMenuLayout.h"
#include "support/GameHarness.h"

namespace testing_support {

inline std::string designTap(float x, float y) {
    char line[96];
    std::snprintf(line, sizeof line, "design-tap %.9g %.9g", double(x), double(y));
    return line;
}
inline std::string designTap(hiddenten::DesignPoint p) { return designTap(p.x, p.y); }

// The main menu's play button, then level N's button: each leaves 0.3 s after
// the tap through a fade of 1 s, during which no touch is taken.
inline std::string enterLevelScript(int level) {
    return designTap(hiddenten::mainmenu::kPlay.position) + "\nwait 1.4\n" +
           designTap(hiddenten::levelselect::levelButtonPosition(level)) + "\nwait 1.4";
}

// Taps the ten objects of the level at their catalogue positions, in order.
inline std::string findAllScript(int level) {
    std::string s;
    for (const hiddenten::DesignPoint& p : hiddenten::levelRecord(level).objects) s += designTap(p) + "\n";
    return s;
}

// The running layer when it is level N; null otherwise.
inline hiddenten::Level* levelOn(const GameHarness& game, int level) {
    auto* running = game.layerAs<hiddenten::Level>();
    return running && running->record().number == level ? running : nullptr;
}

// Into level N from the main menu; the level, or null when it is not running.
inline hiddenten::Level* enterLevel(GameHarness& game, int level) {
    game.run(enterLevelScript(level));
    return levelOn(game, level);
}

}  // namespace testing_support
