// Where the level select puts its pictures, on the 1024 x 768 design grid.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>

#include "levels/LevelCatalogue.h"

namespace hiddenten::levelselect {

inline constexpr Placement kBackground{"bg.png", {512, 384}, Scale::Frame};
inline constexpr Placement kBack{"level_back_button.png", {91, 693}, Scale::Uniform};
inline constexpr Placement kHeading{"level_label.png", {514, 690}, Scale::Uniform};
inline constexpr Placement kBoard{"level_board.png", {514, 360}, Scale::Frame};

// The board holds the levels in rows of five, left to right and top to bottom.
inline constexpr int kLevelsPerRow = 5;
inline constexpr std::array<float, kLevelsPerRow> kColumnX{178, 341, 509, 676, 841};
// The board's band of rows: its top, middle and bottom row as the board is drawn
// for three rows. However many rows a catalogue needs, they spread over this
// band through these three heights (a single row sits in the middle).
inline constexpr std::array<float, 3> kRowBand{504, 363, 221};

constexpr int rowCount(int levels) { return (levels + kLevelsPerRow - 1) / kLevelsPerRow; }
// The buttons are 116 design pixels tall: a fourth row in the band would overlap
// its neighbours, so a larger catalogue needs a new board, not a squeezed one.
inline constexpr int kMostRows = int(kRowBand.size());
static_assert(rowCount(kLevelCount) <= kMostRows,
              "the level select's board holds three rows of five levels");

// Row r (0 at the top) of `rows`, as a height on the board.
constexpr float rowY(int r, int rows) {
    if (rows <= 1) return kRowBand[1];
    const float t = float(r) / float(rows - 1);  // 0 at the top row, 1 at the bottom one
    return t <= 0.5f ? kRowBand[0] + (kRowBand[1] - kRowBand[0]) * (t * 2)
                     : kRowBand[1] + (kRowBand[2] - kRowBand[1]) * (t * 2 - 1);
}

// Level N (1 to `levels`) in column (N - 1) mod 5 and row (N - 1) div 5 of a
// board laid out for `levels` levels.
constexpr DesignPoint levelButtonPosition(int level, int levels) {
    return {kColumnX[std::size_t((level - 1) % kLevelsPerRow)],
            rowY((level - 1) / kLevelsPerRow, rowCount(levels))};
}

// Level N of the game's own catalogue.
constexpr DesignPoint levelButtonPosition(int level) {
    return levelButtonPosition(level, kLevelCount);
}

inline std::string levelButtonFile(int level) { return "level_" + std::to_string(level) + ".png"; }

}  // namespace hiddenten::levelselect
