// The hidden things are painted into their scenes: the content tool's exact
// layers (--layers) are put together as the game draws a level at 1024 x 768
// (the picture centred at its design point, each sprite centred at its
// catalogue position, scale 1), and the result must be the full scene to the
// pixel. A found thing then leaves the scene behind it. The same layers show
// what a tap in a thing's box lands on, and how much of the thing is hidden.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "ContentFiles.h"
#include "support/ScratchFolder.h"

namespace {

using namespace content_test;
using hiddenten::DesignPoint;

// Made once, by the first case that asks; removed at the process's exit.
const std::string& layersDir() {
    static const testing_support::ScratchFolder folder(CONTENT_TEST_SCRATCH, "layers");
    static const std::string dir = [] {
        const std::string d = folder.file("layers"), log = folder.file("tool.log");
        const std::string command = std::string("\"") + HIDDENTEN_CONTENT_TOOL +
                                    "\" --jobs 3 --layers \"" + d + "\" > \"" + log + "\" 2>&1";
        if (std::system(command.c_str()) != 0)
            ADD_FAILURE() << "the content tool failed, see " << log;
        return d;
    }();
    return dir;
}

Image layer(const std::string& file) { return decode(layersDir() + "/" + file); }

// Where an image of w x h centred at design point p begins on the 1024 x 768
// design grid, as a top-left pixel (y down). A half-pixel start would smear
// every pixel of the image over two.
bool topLeft(DesignPoint p, int w, int h, int& x, int& y) {
    const double left = p.x - w / 2.0, top = 768 - (p.y + h / 2.0);
    x = int(std::lround(left)), y = int(std::lround(top));
    return left == x && top == y;
}

struct Level {
    int number;
    Image picture, full, clutter, hidden;
    std::vector<Image> sprites;
    int pictureX = 0, pictureY = 0;
};

Level load(int n) {
    Level l{n,
            layer(hiddenten::levelPictureFile(n)),
            layer("level_" + std::to_string(n) + "_full.png"),
            layer("level_" + std::to_string(n) + "_clutter.png"),
            layer("level_" + std::to_string(n) + "_hidden.png"),
            {}};
    for (int k = 1; k <= hiddenten::kObjectsPerLevel; ++k)
        l.sprites.push_back(layer(hiddenten::hiddenObjectFile(n, k)));
    return l;
}

// Sprite k's top-left corner on the picture, in picture pixels.
void spriteOnPicture(const Level& l, int k, int& x, int& y) {
    const Image& s = l.sprites[std::size_t(k - 1)];
    int gx = 0, gy = 0;
    EXPECT_TRUE(topLeft(hiddenten::levelRecord(l.number).objects[std::size_t(k - 1)], s.width,
                        s.height, gx, gy))
        << "sprite " << k << " (" << s.width << " x " << s.height
        << ") does not start on a whole pixel";
    x = gx - l.pictureX, y = gy - l.pictureY;
}

TEST(PaintedLevels, PictureAndSpritesMakeTheFullSceneToThePixel) {
    for (int n = 1; n <= hiddenten::kLevelCount; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        Level l = load(n);
        ASSERT_TRUE(l.picture.ok && l.full.ok);
        ASSERT_EQ(l.picture.width, l.full.width);
        ASSERT_EQ(l.picture.height, l.full.height);
        ASSERT_TRUE(topLeft(hiddenten::kLevelPicturePosition, l.picture.width, l.picture.height,
                            l.pictureX, l.pictureY));
        Image drawn = l.picture;
        for (int k = 1; k <= hiddenten::kObjectsPerLevel; ++k) {
            const Image& s = l.sprites[std::size_t(k - 1)];
            ASSERT_TRUE(s.ok) << "sprite " << k;
            int sx = 0, sy = 0;
            spriteOnPicture(l, k, sx, sy);
            for (int y = 0; y < s.height; ++y)
                for (int x = 0; x < s.width; ++x) {
                    const unsigned char* src = s.at(x, y);
                    auto* dst = const_cast<unsigned char*>(drawn.at(sx + x, sy + y));
                    for (int c = 0; c < 3; ++c)  // source over, as the renderer blends
                        dst[c] = static_cast<unsigned char>(
                            (src[c] * src[3] + dst[c] * (255 - src[3]) + 127) / 255);
                }
        }
        int wrong = 0;
        for (std::size_t i = 0; i < drawn.rgba.size(); ++i)
            wrong += drawn.rgba[i] != l.full.rgba[i];
        EXPECT_EQ(wrong, 0) << "channels that differ from the full scene";
        int found = 0;  // and without the sprites, the ten things are gone from the scene
        for (std::size_t i = 0; i < drawn.rgba.size(); ++i)
            found += l.picture.rgba[i] != l.full.rgba[i];
        EXPECT_GT(found, 0);
    }
}

// The pack ships these cuts: same boxes, so the same hit tests.
TEST(PaintedLevels, ThePackSpritesAreTheCuts) {
    for (int n = 1; n <= hiddenten::kLevelCount; ++n)
        for (int k = 1; k <= hiddenten::kObjectsPerLevel; ++k) {
            const std::string f = hiddenten::hiddenObjectFile(n, k);
            const Image cut = layer(f);
            EXPECT_EQ(cut.width, image(f).width) << f;
            EXPECT_EQ(cut.height, image(f).height) << f;
        }
}

// A tap in a thing's box finds it, so what lies there must be the thing: at
// most a tenth of the box shows clutter beside it (over its own body, a tap
// finds it through what covers it), and at most a third of the thing is
// hidden behind something (what covers it stays in the picture).
TEST(PaintedLevels, BoxesHoldTheThingAndLittleElse) {
    for (int n = 1; n <= hiddenten::kLevelCount; ++n) {
        Level l = load(n);
        ASSERT_TRUE(topLeft(hiddenten::kLevelPicturePosition, l.picture.width, l.picture.height,
                            l.pictureX, l.pictureY));
        std::vector<char> shown(std::size_t(l.picture.width) * l.picture.height, 0);
        for (int k = 1; k <= hiddenten::kObjectsPerLevel; ++k) {
            SCOPED_TRACE(hiddenten::hiddenObjectFile(n, k));
            const Image& s = l.sprites[std::size_t(k - 1)];
            int sx = 0, sy = 0, clutter = 0;
            spriteOnPicture(l, k, sx, sy);
            for (int y = 0; y < s.height; ++y)
                for (int x = 0; x < s.width; ++x) {
                    if (s.alpha(x, y))
                        shown[std::size_t(sy + y) * l.picture.width + sx + x] = 1;
                    else
                        clutter += l.clutter.at(sx + x, sy + y)[0] >= 128 &&
                                   l.hidden.at(sx + x, sy + y)[0] < 128;
                }
            EXPECT_LE(clutter, s.width * s.height / 10)
                << "clutter pixels in a " << s.width << " x " << s.height << " box";
        }
        // Each body's pixels, by the nearest box: those not shown are covered.
        std::vector<std::pair<double, double>> centres;
        for (int k = 1; k <= hiddenten::kObjectsPerLevel; ++k) {
            int sx = 0, sy = 0;
            spriteOnPicture(l, k, sx, sy);
            const Image& s = l.sprites[std::size_t(k - 1)];
            centres.push_back({sx + s.width / 2.0, sy + s.height / 2.0});
        }
        for (int k = 1; k <= hiddenten::kObjectsPerLevel; ++k) {
            SCOPED_TRACE(hiddenten::hiddenObjectFile(n, k));
            const Image& s = l.sprites[std::size_t(k - 1)];
            const auto [cx, cy] = centres[std::size_t(k - 1)];
            const int reach = std::max(s.width, s.height);
            int body = 0, covered = 0;
            for (int y = std::max(0, int(cy) - reach);
                 y < std::min(l.picture.height, int(cy) + reach); ++y)
                for (int x = std::max(0, int(cx) - reach);
                     x < std::min(l.picture.width, int(cx) + reach); ++x) {
                    if (l.hidden.at(x, y)[0] < 128) continue;
                    bool nearest = true;
                    for (const auto& [ox, oy] : centres)
                        nearest &= std::hypot(x - cx, y - cy) <= std::hypot(x - ox, y - oy);
                    if (!nearest) continue;
                    ++body;
                    covered += !shown[std::size_t(y) * l.picture.width + x];
                }
            ASSERT_GT(body, 0);
            EXPECT_LE(covered, body * 0.34) << covered << " of " << body << " body pixels covered";
        }
    }
}

std::vector<std::vector<std::string>> figures(int n) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(layersDir() + "/level_" + std::to_string(n) + "_figures.tsv");
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

// No hidden thing stands alone, and none has a copy: clutter lies close
// around each (within twice its larger side), and no clutter piece is of a
// kind hidden in the level.
TEST(PaintedLevels, EveryThingHasCompanyAndNoCopy) {
    for (int n = 1; n <= hiddenten::kLevelCount; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        std::set<std::string> hidden;
        std::vector<std::array<int, 4>> clutter;  // x, y, w, h
        for (const auto& row : figures(n)) {
            if (row.size() >= 3 && row[0] == "object") hidden.insert(row[2]);
            if (row.size() >= 6 && row[0] == "clutter") {
                EXPECT_EQ(hidden.count(row[5]), 0u) << "a " << row[5] << " lies among the clutter";
                clutter.push_back(
                    {std::stoi(row[1]), std::stoi(row[2]), std::stoi(row[3]), std::stoi(row[4])});
            }
        }
        ASSERT_EQ(hidden.size(), std::size_t(hiddenten::kObjectsPerLevel));
        const Level l = load(n);
        Level placed = l;
        ASSERT_TRUE(topLeft(hiddenten::kLevelPicturePosition, l.picture.width, l.picture.height,
                            placed.pictureX, placed.pictureY));
        for (int k = 1; k <= hiddenten::kObjectsPerLevel; ++k) {
            const Image& s = l.sprites[std::size_t(k - 1)];
            int sx = 0, sy = 0;
            spriteOnPicture(placed, k, sx, sy);
            const double cx = sx + s.width / 2.0, cy = sy + s.height / 2.0;
            const double reach = 2.0 * std::max(s.width, s.height);
            int near = 0;
            for (const auto& [x, y, w, h] : clutter)
                near += std::hypot(x + w / 2.0 - cx, y + h / 2.0 - cy) <= reach;
            EXPECT_GE(near, 2) << hiddenten::hiddenObjectFile(n, k) << " stands alone";
        }
    }
}

// Everything rests, hangs or flies where such a thing can: every thing and
// every piece of clutter names its place, and only what flies (or a lantern
// on a line) is up in a sky.
TEST(PaintedLevels, EverythingHasAPlaceAndOnlyFlyersAreInTheSky) {
    const std::set<std::string> places{"surface", "floor", "hook", "sky", "shelf", "stand", "line"};
    const std::set<std::string> flyers{"bird", "butterfly", "kite", "cloud", "bunting", "lantern"};
    for (int n = 1; n <= hiddenten::kLevelCount; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        for (const auto& row : figures(n)) {
            // object K kind w h covered place; clutter x y w h kind place
            const bool object = row[0] == "object";
            ASSERT_EQ(row.size(), 7u) << row[0];
            const std::string& kind = object ? row[2] : row[5];
            EXPECT_EQ(places.count(row[6]), 1u) << "a " << kind << " on " << row[6];
            if (row[6] == "sky") {
                EXPECT_EQ(flyers.count(kind), 1u) << "a " << kind << " in the sky";
            }
        }
    }
}

// What hangs on a wall hangs on its own hook, and what flies has its own
// patch of sky: no two such pieces overlap, so a wall or a sky never turns
// into a cloud of things (the music room's upper wall once held sixty pieces
// in one band, the fair's sky a heap of kites and bunting).
TEST(PaintedLevels, WhatHangsOrFliesHasRoomAroundIt) {
    for (int n = 1; n <= hiddenten::kLevelCount; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        for (const std::string place : {"hook", "sky"}) {
            std::vector<std::array<int, 4>> boxes;  // x, y, w, h
            for (const auto& row : figures(n))
                if (row[0] == "clutter" && row[6] == place)
                    boxes.push_back({std::stoi(row[1]), std::stoi(row[2]), std::stoi(row[3]),
                                     std::stoi(row[4])});
            for (std::size_t i = 0; i < boxes.size(); ++i)
                for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                    const auto& [ax, ay, aw, ah] = boxes[i];
                    const auto& [bx, by, bw, bh] = boxes[j];
                    const bool overlap =
                        ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
                    EXPECT_FALSE(overlap) << "two pieces on " << place << " at " << ax << "," << ay
                                          << " and " << bx << "," << by;
                }
        }
    }
}

// From level 4 on, two things a level stand partly behind the room itself
// (the raised rim of the shelf or table they stand on, or of the crate they
// lie in), and at least two
// things are really covered (within the third the boxes test allows).
TEST(PaintedLevels, FromLevelFourTheRoomItselfHidesTwoThings) {
    for (int n = 4; n <= hiddenten::kLevelCount; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        int parts = 0, covered = 0;
        for (const auto& row : figures(n)) {
            if (row[0] == "clutter") parts += row[5] == "rim" || row[5] == "crate";
            if (row[0] == "object") covered += std::stod(row[5]) > 0.05;
        }
        EXPECT_GE(parts, 2);
        EXPECT_GE(covered, 2);
    }
}

// The clutter is the room's: at least fifteen kinds a level and none more
// than 8% of its pieces; and it is spread, so no pile marks a thing: the
// pieces within 70 px of a hidden thing, against within 70 px of the play
// area's places (a 10 px grid), at most 1.35 times in a level and 1.15 on
// average.
TEST(PaintedLevels, ClutterIsTheRoomsOwnAndSpreadThroughIt) {
    double pileSum = 0;
    for (int n = 1; n <= hiddenten::kLevelCount; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        std::map<std::string, int> kinds;
        std::vector<std::pair<double, double>> centres, things;
        int pieces = 0;
        for (const auto& row : figures(n)) {
            if (row[0] != "clutter") continue;
            ++kinds[row[5]], ++pieces;
            centres.push_back({std::stoi(row[1]) + std::stoi(row[3]) / 2.0,
                               std::stoi(row[2]) + std::stoi(row[4]) / 2.0});
        }
        EXPECT_GE(kinds.size(), 15u);
        for (const auto& [kind, count] : kinds) EXPECT_LE(count, 0.08 * pieces) << kind;

        Level l = load(n);
        ASSERT_TRUE(topLeft(hiddenten::kLevelPicturePosition, l.picture.width, l.picture.height,
                            l.pictureX, l.pictureY));
        for (int k = 1; k <= hiddenten::kObjectsPerLevel; ++k) {
            int sx = 0, sy = 0;
            spriteOnPicture(l, k, sx, sy);
            const Image& s = l.sprites[std::size_t(k - 1)];
            things.push_back({sx + s.width / 2.0, sy + s.height / 2.0});
        }
        auto near = [&](double x, double y) {
            int count = 0;
            for (const auto& [cx, cy] : centres) count += std::hypot(cx - x, cy - y) <= 70;
            return count;
        };
        double aroundThings = 0, aroundPlaces = 0;
        int places = 0;
        for (const auto& [x, y] : things) aroundThings += near(x, y);
        // The play area (design 22..1000 x 144..714) on the picture.
        for (int y = 768 - 714 - l.pictureY; y <= 768 - 144 - l.pictureY; y += 10)
            for (int x = 22 - l.pictureX; x <= 1000 - l.pictureX; x += 10, ++places)
                aroundPlaces += near(x, y);
        const double piles = (aroundThings / things.size()) / (aroundPlaces / places);
        EXPECT_LE(piles, 1.35);
        pileSum += piles;
    }
    EXPECT_LE(pileSum / hiddenten::kLevelCount, 1.15);
}

// The strip shows what is hidden: each thumbnail's art has the colours the
// thing has in the room (faded and lit as it is there), within 6% a channel
// on average; and no thing shows a side under 26 px.
TEST(PaintedLevels, ThumbnailsHaveTheThingsColoursAndNoSideIsASliver) {
    for (int n = 1; n <= hiddenten::kLevelCount; ++n) {
        Level l = load(n);
        ASSERT_TRUE(topLeft(hiddenten::kLevelPicturePosition, l.picture.width, l.picture.height,
                            l.pictureX, l.pictureY));
        for (int k = 1; k <= hiddenten::kObjectsPerLevel; ++k) {
            SCOPED_TRACE(hiddenten::hiddenObjectFile(n, k));
            const Image& sprite = l.sprites[std::size_t(k - 1)];
            const Image art =
                layer("level_" + std::to_string(n) + "_thumb_art_" + std::to_string(k) + ".png");
            ASSERT_TRUE(art.ok);
            EXPECT_GE(std::min(sprite.width, sprite.height), 26);
            int sx = 0, sy = 0;
            spriteOnPicture(l, k, sx, sy);
            // The thing's own body: in the room, where the hidden things'
            // coverage is whole (no shadow, no edge); in the strip, opaque.
            auto mean = [](const Image& i, auto&& body) {
                std::array<double, 3> sum{};
                int count = 0;
                for (int y = 0; y < i.height; ++y)
                    for (int x = 0; x < i.width; ++x)
                        if (i.alpha(x, y) == 255 && body(x, y)) {
                            for (int c = 0; c < 3; ++c) sum[std::size_t(c)] += i.at(x, y)[c];
                            ++count;
                        }
                for (double& v : sum) v /= std::max(1, count) * 255.0;
                return sum;
            };
            const auto inRoom =
                mean(sprite, [&](int x, int y) { return l.hidden.at(sx + x, sy + y)[0] == 255; });
            const auto inStrip = mean(art, [](int, int) { return true; });
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(inStrip[std::size_t(c)], inRoom[std::size_t(c)], 0.06)
                    << "channel " << c;
        }
    }
}

}  // namespace
