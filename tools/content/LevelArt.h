// What each of the fifteen levels looks like: its theme, its palette, the
// painter of its picture and the ten real things hidden in it (object K of
// the catalogue is things[K - 1]; no two alike in a level).
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "Palette.h"

namespace content {

inline constexpr int kPictureWidth = 1000;
inline constexpr int kPictureHeight = 600;

struct SceneContext {
    cairo_t* cr;
    Rng& rng;
    const Palette& p;
    std::vector<std::string_view> avoid;  // kinds hidden in this level
};

using PaintScene = void (*)(SceneContext&);

struct LevelArt {
    std::string_view theme;
    Palette palette;
    PaintScene paint;
    std::array<std::string_view, 10> things;
};

const LevelArt& levelArt(int level);  // 1 to 15

}  // namespace content
