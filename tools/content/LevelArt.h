// What each of the fifteen levels looks like: its theme, its palette, the
// painter of its picture, the ten real things hidden in it (object K of
// the catalogue is things[K - 1]; no two alike in a level) and the things
// that belong in its room, which make its clutter.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "Palette.h"
#include "ScenePieces.h"

namespace content {

inline constexpr int kPictureWidth = 1000;
inline constexpr int kPictureHeight = 600;

// Where a painter wants clutter: an area of the picture, how many pieces
// (before the level's difficulty scales it), their size against the
// level's usual size and how far they fade.
struct ClutterBand {
    Box area;
    int count;
    double sizeFactor;
    double dim;
};

// The light over the finished scene: a warm pool and a vignette.
struct Lighting {
    double x = 500, y = 300, radius = 450, vignette = 0.5;
};

struct SceneContext {
    cairo_t* cr;
    Rng& rng;
    const Palette& p;
    std::vector<ClutterBand> bands;  // filled by the painter
    Lighting light;                  // filled by the painter
};

using PaintScene = void (*)(SceneContext&);

struct LevelArt {
    std::string_view theme;
    Palette palette;
    PaintScene paint;
    std::array<std::string_view, 10> things;
};

const LevelArt& levelArt(int level);  // 1 to 15

// The things of a room: what its clutter is mostly drawn from, and what
// lives above its sky line (sky, canopy, the top of a tent), so that a
// hidden thing up there has company of its kind. A level's hidden kinds
// are never drawn as clutter, whatever these lists say.
struct RoomThings {
    std::vector<std::string_view> room;
    double skyLine;  // picture y; 0: the room has no sky
    std::vector<std::string_view> sky;
};

const RoomThings& roomThings(int level);  // 1 to 15

}  // namespace content
