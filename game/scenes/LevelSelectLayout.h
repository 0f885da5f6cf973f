// Where the level select puts its pictures, on the 1024 x 768 design grid.
#pragma once

#include <array>
#include <cstdio>
#include <string>

#include "levels/LevelCatalogue.h"

namespace hiddenten::levelselect {

inline constexpr Placement kBackground{"bg.png", {512, 384}, Scale::Frame};
inline constexpr Placement kBack{"level_back_button.png", {91, 693}, Scale::Uniform};
inline constexpr Placement kHeading{"level_label.png", {514, 690}, Scale::Uniform};
inline constexpr Placement kBoard{"level_board.png", {514, 360}, Scale::Frame};

inline constexpr std::array<float, 5> kColumnX{178, 341, 509, 676, 841};
inline constexpr std::array<float, 3> kRowY{504, 363, 221};

// Level N (1 to 15) in column (N - 1) mod 5 and row (N - 1) div 5.
constexpr DesignPoint levelButtonPosition(int level) {
    return {kColumnX[(level - 1) % 5], kRowY[(level - 1) / 5]};
}

inline std::string levelButtonFile(int level) { return "level_" + std::to_string(level) + ".png"; }

}  // namespace hiddenten::levelselect
