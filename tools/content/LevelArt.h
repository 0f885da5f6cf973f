// What each level of the catalogue looks like: its theme, its palette, the
// painter of its picture, the ten real things hidden in it (object K of
// the catalogue is things[K - 1]; no two alike in a level) and the things
// that belong in its room, which make its clutter. One row a level: the
// tables are as long as the catalogue, or the tool does not build.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "Palette.h"
#include "Places.h"
#include "ScenePieces.h"

namespace content {

inline constexpr int kPictureWidth = 1000;
inline constexpr int kPictureHeight = 600;

// The light over the finished scene: a warm pool and a vignette.
struct Lighting {
    double x = 500, y = 300, radius = 450, vignette = 0.5;
};

struct SceneContext {
    cairo_t* cr;
    Rng& rng;
    const Palette& p;
    // Filled by the painter: where things go, how many pieces of clutter the
    // room holds (before the level's difficulty scales it), how far they
    // fade towards the room's shadow, how much more or less than the level
    // asks its things stand behind others (a busy room hides by itself, a
    // plain one needs more in front), and the light.
    std::vector<Place> places;
    int clutter = 0;
    double dim = 0.25;
    double cover = 1;
    Lighting light;
};

using PaintScene = void (*)(SceneContext&);

struct LevelArt {
    std::string_view theme;
    Palette palette;
    PaintScene paint;
    std::array<std::string_view, 10> things;
};

const LevelArt& levelArt(int level);  // 1 to the catalogue's count

// The things of a room: what its clutter is mostly drawn from, and what
// lives above its sky line (sky, canopy, the top of a tent), so that a
// hidden thing up there has company of its kind. A level's hidden kinds
// are never drawn as clutter, whatever these lists say.
struct RoomThings {
    std::vector<std::string_view> room;
    double skyLine;  // picture y; 0: the room has no sky
    std::vector<std::string_view> sky;
};

const RoomThings& roomThings(int level);  // 1 to the catalogue's count

// Every name in the level tables is a kind the tool can draw, and every
// room has at least kLeastRoomKinds kinds not hidden in its level; false,
// with one line on stderr naming the first fault.
inline constexpr int kLeastRoomKinds = 15;
bool levelTablesAreDrawable();

}  // namespace content
