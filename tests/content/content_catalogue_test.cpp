// The content tool's per-level steps take the catalogue as a parameter: a
// catalogue of another size than the game's paints each of its levels, its
// difficulty running from the first level to the last, and a name in the
// tables that no drawing answers to stops the tool with one line naming it.
#include <gtest/gtest.h>

#include <string>

#include "Difficulty.h"
#include "LevelArt.h"
#include "Objects.h"
#include "PaintedLevel.h"

namespace {

using namespace content;

// A catalogue of `count` levels: the game's positions and art, row by row,
// from its first level on (a larger one starts over at its first row).
LevelSource levelOf(int level, int count) {
    const int row = (level - 1) % hiddenten::kLevelCount + 1;
    LevelSource s = catalogueLevel(row);
    s.level = level, s.levelCount = count;
    return s;
}

TEST(ContentCatalogue, TheDifficultyRunsFromTheFirstLevelToTheLastOfAnyCount) {
    for (const int count : {1, 3, 15, 16, 40}) {
        SCOPED_TRACE("a catalogue of " + std::to_string(count));
        EXPECT_DOUBLE_EQ(difficulty(1, count).clutterScale, kFirstLevel.clutterScale);
        EXPECT_DOUBLE_EQ(difficulty(count, count).clutterScale,
                         count > 1 ? kLastLevel.clutterScale : kFirstLevel.clutterScale);
        for (int level = 2; level <= count; ++level) {
            EXPECT_GT(difficulty(level, count).clutterScale,
                      difficulty(level - 1, count).clutterScale);
            EXPECT_LE(difficulty(level, count).sizeHigh, difficulty(level - 1, count).sizeHigh);
        }
    }
}

// Painting is the per-level step that reads everything a level has: the
// first and last level of a catalogue of three are painted with the first
// and last level's figures, whatever the game's own count.
TEST(ContentCatalogue, ACatalogueOfThreeLevelsPaintsEachOfThem) {
    constexpr int kCount = 3;
    std::vector<std::size_t> clutter;
    for (int level = 1; level <= kCount; ++level) {
        SCOPED_TRACE("level " + std::to_string(level) + " of " + std::to_string(kCount));
        PaintedLevel painted;
        ASSERT_TRUE(paintLevel(levelOf(level, kCount), painted));
        for (const PaintedObject& o : painted.objects) {
            EXPECT_GT(o.box.w, 0);
            EXPECT_NE(o.place, "none");
        }
        clutter.push_back(painted.clutter.size());
    }
    // Level 3 of 3 is as dense as the game's last level, far above level 3 of 15.
    PaintedLevel third;
    ASSERT_TRUE(paintLevel(catalogueLevel(3), third));
    EXPECT_GT(clutter.back(), third.clutter.size());
}

TEST(ContentCatalogue, AnUnknownKindStopsWithOneLineNamingIt) {
    EXPECT_NO_THROW(objectNamed("teapot"));
    try {
        objectNamed("teapott");
        FAIL() << "no error for a kind no drawing answers to";
    } catch (const UnknownObjectKind& e) {
        EXPECT_STREQ(e.what(), "content: no object kind is named \"teapott\"");
    }
    EXPECT_TRUE(levelTablesAreDrawable());
}

}  // namespace
