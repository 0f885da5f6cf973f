// The 21 files of one level: its picture, ten sprites cut from the scene
// painted with them at their places in the catalogue, and ten thumbnails
// for the bottom strip.
#pragma once

#include <array>
#include <string>

#include "PaintedLevel.h"

namespace content {

inline constexpr int kThumbTile = 60;  // the strip's tightest gap (level 2) is 64

// The largest side a level's object K may take so that its box stays inside
// the play area and clear of its neighbours' boxes (never below 40).
double objectSizeLimit(
    const std::array<hiddenten::DesignPoint, hiddenten::kObjectsPerLevel>& objects, int k);

// The level picture, the ten sprites cut from the painted scene and the ten thumbnails.
bool writeLevel(const LevelSource& level, const std::string& dir);

// What the pack's level files are cut from, exact, for tests and the
// findability report: the picture and the sprites (full colour, under the
// pack's names), the full scene (level_N_full.png), the clutter's and the
// hidden things' coverage as grey pictures (level_N_clutter.png,
// level_N_hidden.png) and level_N_figures.tsv (each object's kind, box
// and covered share; each clutter piece's box in picture pixels and kind),
// tab-separated.
bool writeLevelLayers(const LevelSource& level, const std::string& dir);

}  // namespace content
