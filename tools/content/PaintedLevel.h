// A level scene painted with its ten hidden things in place, lit, faded and
// partly covered like the clutter around them, and what is cut from it: the
// level picture (the same scene without the ten things) and one sprite per
// thing (its visible pixels as the scene shows them, opaque, in a box cropped
// to them and centred on the catalogue's position). Drawn at 1024 x 768 the
// picture and the sprites give exactly the full scene, and a found thing
// leaves the scene that was behind it while what covered it stays.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "Canvas.h"
#include "LevelArt.h"
#include "ObjectRender.h"
#include "levels/LevelCatalogue.h"

namespace content {

struct PaintedObject {
    CutOutRequest request;  // what was painted; the thumbnail draws it upright and unfaded
    Surface sprite;
    PixelBox box;            // where the sprite was cut, in picture pixels
    double covered = 0;      // the share of its body that lies behind something
    std::string_view place;  // what it rests, hangs or flies on (placeName, or its support)
    Rgb light{1, 1, 1};      // what the room's light makes of its colours, per channel
};

struct ClutterPiece {
    std::string_view kind;
    PixelBox box;  // in picture pixels
    std::string_view place;
};

struct PaintedLevel {
    Surface picture;  // the scene without the hidden things
    Surface full;     // the scene with them
    // Per picture pixel (row by row), 0..255: how much clutter lies there,
    // and how much of a hidden thing (its whole body, covered parts included).
    std::vector<std::uint8_t> clutterCoverage, hiddenCoverage;
    std::vector<ClutterPiece> clutter;
    std::array<PaintedObject, hiddenten::kObjectsPerLevel> objects;
};

// What painting one level takes: its number and the catalogue's count (the
// difficulty runs from the first level to the last), its ten positions,
// its art and its room.
struct LevelSource {
    int level;
    int levelCount;
    std::array<hiddenten::DesignPoint, hiddenten::kObjectsPerLevel> objects;
    const LevelArt* art;
    const RoomThings* room;
};

// The largest side a level's object K may take so that its box stays inside
// the play area and clear of its neighbours' boxes (never below 40).
double objectSizeLimit(
    const std::array<hiddenten::DesignPoint, hiddenten::kObjectsPerLevel>& objects, int k);

// Level `level` of the game's own catalogue.
LevelSource catalogueLevel(int level);

// False (with a line on stderr) when the level cannot be painted.
bool paintLevel(const LevelSource& level, PaintedLevel& out);

// Where design point (x, y) of the catalogue falls on the level picture, in
// picture pixels, when the picture is drawn at 1024 x 768 as the game draws it.
struct PicturePoint {
    int x, y;
};
PicturePoint pictureSpot(hiddenten::DesignPoint p);

}  // namespace content
