// Playing the levels as a player does: into a level through the main menu and
// the level select, taps at design points, the objects at their catalogue
// positions. Header only, on top of GameHarness.
#pragma once

#include <cstdio>
#include <string>

#include "levels/LevelCatalogue.h"
#include "levels/LevelLayout.h"
#include "levels/LevelScenes.h"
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

template <int N>
hiddenten::LevelSceneT<N>* enterLevel(GameHarness& game) {
    game.run(enterLevelScript(N));
    return game.layerAs<hiddenten::LevelSceneT<N>>();
}

}  // namespace testing_support
