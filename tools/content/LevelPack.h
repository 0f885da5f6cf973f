// The 21 files of one level: its picture, ten sprites cut from the scene
// painted with them at their places in the catalogue, and ten thumbnails
// for the bottom strip.
#pragma once

#include <string>

#include "PaintedLevel.h"

namespace content {

inline constexpr int kThumbTile = 60;  // the strip's tightest gap (level 2) is 64

// The level picture, the ten sprites cut from the painted scene and the ten thumbnails.
bool writeLevel(const LevelSource& level, const std::string& dir);

// What the pack's level files are cut from, exact, for tests and the
// findability report: the picture and the sprites (full colour, under the
// pack's names), the full scene (level_N_full.png), the clutter's and the
// hidden things' coverage as grey pictures (level_N_clutter.png,
// level_N_hidden.png), each thumbnail's art alone (level_N_thumb_art_K.png)
// and level_N_figures.tsv (each object's kind, box, covered share and place;
// each clutter piece's box in picture pixels, kind and place), tab-separated.
bool writeLevelLayers(const LevelSource& level, const std::string& dir);

}  // namespace content
