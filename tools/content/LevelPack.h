// The 21 files of one level: its picture, ten cut-outs sized to their
// places in the catalogue, and ten thumbnails for the bottom strip.
#pragma once

#include <string>

namespace content {

inline constexpr int kThumbTile = 60;  // the strip's tightest gap (level 2) is 64

// The largest side a level's object K may take so that its box stays inside
// the play area and clear of its neighbours' boxes (never below 40).
double objectSizeLimit(int level, int k);

bool writeLevelPicture(int level, const std::string& dir);
bool writeLevelObjects(int level, const std::string& dir);

}  // namespace content
