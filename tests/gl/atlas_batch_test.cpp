// The arithmetic under the renderer: packing pictures on atlas pages, and
// grouping quads into draw calls without changing what is on top.
#include <gtest/gtest.h>

#include <vector>

#include "SkylinePacker.h"
#include "SpriteBatch.h"

namespace {

struct Placed {
    int x, y, w, h;
};

// Strict comparisons, so rectangles that only share an edge do not overlap: one 10 wide at x = 0
// and another starting at x = 10 fail the test 10 < 0 + 10.
bool overlap(const Placed& a, const Placed& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A quad as the batcher sees it: a texture and a box.
struct Box {
    unsigned texture;
    float x0, y0, x1, y1;
    bool opaque = false;
};

// Sends the box's corners in order round its edge. The other vertex fields stay zero, as these
// tests look only at texture, place and opacity.
void add(engine::SpriteBatch& batch, const Box& b) {
    const engine::Vertex quad[4] = {{b.x0, b.y0, 0, 0, 0, 0, 0, 0},
                                    {b.x1, b.y0, 0, 0, 0, 0, 0, 0},
                                    {b.x1, b.y1, 0, 0, 0, 0, 0, 0},
                                    {b.x0, b.y1, 0, 0, 0, 0, 0, 0}};
    batch.add(b.texture, quad, b.opaque);
}

struct GroupingCase {
    const char* what;
    std::vector<Box> quads;
    std::vector<unsigned> groups;  // the texture of each draw call, in order
};

const GroupingCase kGroupingCases[] = {
    {"one texture is one call", {{1, 0, 0, 10, 10}, {1, 20, 0, 30, 10}, {1, 5, 5, 15, 15}}, {1}},
    {"a quad that overlaps nothing in between joins its texture's call",
     {{1, 0, 0, 10, 10}, {2, 20, 0, 30, 10}, {1, 40, 0, 50, 10}},
     {1, 2}},
    {"a quad over one of another texture keeps its place",
     {{1, 0, 0, 10, 10}, {2, 5, 5, 15, 15}, {1, 8, 8, 20, 20}},
     {1, 2, 1}},
    {"touching edges are not an overlap", {{1, 0, 0, 10, 10}, {2, 10, 0, 20, 10}, {1, 0, 10, 10, 20}}, {1, 2}},
    {"a full-window picture behind everything does not split the rest",
     {{1, 0, 0, 100, 100}, {2, 10, 10, 20, 20}, {2, 30, 30, 40, 40}, {1, 50, 50, 60, 60}},
     {1, 2}},
    {"a quad overlapping a later group's box stays after it",
     {{1, 0, 0, 100, 100}, {2, 10, 10, 20, 20}, {2, 30, 30, 40, 40}, {1, 25, 25, 28, 28}},
     {1, 2, 1}},
};

struct BlendingCase {
    const char* what;
    std::vector<Box> quads;
    std::vector<std::pair<unsigned, bool>> groups;  // texture and opaque of each draw call
};

// Opacity is a second key beside the texture, but a one-way one: opaque quads may be drawn
// blended, blended ones may not be drawn unblended. In the level screen the frame therefore cannot
// join the opaque picture and opens a blended group; the opaque button lies over the frame and
// joins that group, and the last quad starts a call for its own texture.
const BlendingCase kBlendingCases[] = {
    {"opaque quads of a page go out together, unblended",
     {{1, 0, 0, 10, 10, true}, {1, 20, 0, 30, 10, true}}, {{1, true}}},
    {"an opaque quad joins a blended group of its page rather than make a call",
     {{1, 0, 0, 10, 10}, {1, 20, 0, 30, 10, true}}, {{1, false}}},
    {"a blended quad never joins an opaque group",
     {{1, 0, 0, 10, 10, true}, {1, 20, 0, 30, 10}}, {{1, true}, {1, false}}},
    {"a blended quad passes an opaque group it does not overlap to reach a blended one",
     {{1, 0, 0, 10, 10}, {1, 20, 0, 30, 10, true}, {1, 40, 0, 50, 10}}, {{1, false}}},
    {"the level screen: opaque picture, frame over it, buttons over the frame",
     {{1, 0, 0, 100, 60, true}, {1, 0, 0, 100, 80}, {1, 10, 70, 20, 78, true}, {2, 40, 70, 60, 78}},
     {{1, true}, {1, false}, {2, false}}},
};

// What is expected when a batch is culled: how many quads disappear, and whether an opaque one
// covers the drawable so that no clear is needed.
struct CullCase {
    const char* what;
    std::vector<Box> quads;
    std::size_t dropped;
    bool coversDrawable;  // a 100 x 80 drawable, one pixel a point
};

// Pixel centres lie at halves, which decides the close cases. An edge at 5 is half a pixel from
// the centre at 5.5 and hides the same box below; an edge at 5.5 runs through that centre and does
// not. Likewise 99.5 runs through the last column's centres, so that quad does not cover the
// drawable. A box from -50 to 20 is first cut to 0..20, which fits under 0..30.
const CullCase kCullCases[] = {
    {"a quad wholly under a later opaque one is dropped", {{1, 10, 10, 20, 20}, {2, 5, 5, 30, 30, true}}, 1, false},
    {"an opaque quad drawn first hides nothing", {{2, 5, 5, 30, 30, true}, {1, 10, 10, 20, 20}}, 0, false},
    {"the same box on pixel edges hides", {{1, 5, 5, 30, 30}, {2, 5, 5, 30, 30, true}}, 1, false},
    {"an edge through pixel centres leaves those pixels to the quad below",
     {{1, 5, 5, 30, 30}, {2, 5.5f, 5, 30, 30, true}}, 0, false},
    {"a quarter pixel of margin is enough", {{1, 5.3f, 5.3f, 29.7f, 29.7f}, {2, 5, 5, 30, 30, true}}, 1, false},
    {"what lies off the drawable does not count", {{1, -50, -50, 20, 20}, {2, 0, 0, 30, 30, true}}, 1, false},
    {"a translucent quad hides nothing", {{1, 10, 10, 20, 20}, {2, 5, 5, 30, 30}}, 0, false},
    {"a full-drawable opaque quad hides all before it and needs no clear",
     {{1, 10, 10, 20, 20}, {3, 40, 40, 90, 70}, {2, 0, 0, 100, 80, true}, {1, 10, 10, 20, 20}}, 2, true},
    {"one short of the drawable needs a clear", {{2, 0, 0, 99.5f, 80, true}}, 0, false},
};

}  // namespace

TEST(SpriteBatch, OpaqueQuadsAreGroupedApartWithoutAddingCalls) {
    for (const BlendingCase& c : kBlendingCases) {
        SCOPED_TRACE(c.what);
        engine::SpriteBatch batch;
        for (const Box& b : c.quads) add(batch, b);
        std::vector<std::pair<unsigned, bool>> got;
        for (std::size_t i = 0; i < batch.groupCount(); ++i)
            got.push_back({batch.groups()[i].texture, batch.groups()[i].opaque});
        EXPECT_EQ(got, c.groups);
    }
}

TEST(SpriteBatch, DropsQuadsWhollyUnderALaterOpaqueQuadAndKnowsWhenTheDrawableIsCovered) {
    const engine::PixelGrid grid{1, 1, 100, 80};
    for (const CullCase& c : kCullCases) {
        SCOPED_TRACE(c.what);
        engine::SpriteBatch batch;
        for (const Box& b : c.quads) add(batch, b);
        // Asked before culling, on the batch as it was filled.
        EXPECT_EQ(batch.coversDrawable(grid), c.coversDrawable);
        EXPECT_EQ(batch.cullHidden(grid), c.dropped);
        EXPECT_EQ(batch.quadCount(), c.quads.size() - c.dropped);
        std::size_t left = 0;
        for (std::size_t i = 0; i < batch.groupCount(); ++i) {
            // A group whose quads were all dropped has to go too, or it would cost a draw call for
            // nothing. The sum below then shows that the groups and the batch's own count agree.
            EXPECT_GT(batch.groups()[i].quads(), 0u) << "no empty draw call";
            left += batch.groups()[i].quads();
        }
        EXPECT_EQ(left, batch.quadCount());
    }
}

TEST(SpriteBatch, CountsThePixelsOfAQuadClippedToTheDrawable) {
    const engine::PixelGrid grid{2, 2, 200, 160};  // two pixels a point
    auto quad = [](float x0, float y0, float x1, float y1) {
        return std::vector<engine::Vertex>{{x0, y0, 0, 0, 0, 0, 0, 0},
                                           {x1, y0, 0, 0, 0, 0, 0, 0},
                                           {x1, y1, 0, 0, 0, 0, 0, 0},
                                           {x0, y1, 0, 0, 0, 0, 0, 0}};
    };
    // Ten by five points at two pixels a point are 20 x 10 pixels.
    EXPECT_DOUBLE_EQ(engine::coveredPixels(quad(10, 10, 20, 15).data(), grid), 200);
    // Only the quarter from 0 to 10 points is inside, 20 x 20 pixels.
    EXPECT_DOUBLE_EQ(engine::coveredPixels(quad(-10, -10, 10, 10).data(), grid), 400);
    EXPECT_DOUBLE_EQ(engine::coveredPixels(quad(-500, -500, 500, 500).data(), grid), 200 * 160);
    // At two pixels a point x = 150 is pixel 300, past the right edge at 200.
    EXPECT_DOUBLE_EQ(engine::coveredPixels(quad(150, 10, 160, 20).data(), grid), 0);
    // A diamond inside the drawable: half its box.
    const std::vector<engine::Vertex> diamond = {{50, 40, 0, 0, 0, 0, 0, 0},
                                                 {60, 50, 0, 0, 0, 0, 0, 0},
                                                 {50, 60, 0, 0, 0, 0, 0, 0},
                                                 {40, 50, 0, 0, 0, 0, 0, 0}};
    // Its diagonals are 20 points, or 40 pixels, so the area is 40 * 40 / 2 = 800; counting the
    // bounding box would give 1600.
    EXPECT_DOUBLE_EQ(engine::coveredPixels(diamond.data(), grid), 800);
}

TEST(SkylinePacker, PlacesRectanglesInsideThePageWithoutOverlap) {
    engine::SkylinePacker packer(256, 256);
    std::vector<Placed> placed;
    // A fixed seed and a hand-written generator give the same sizes on every run and platform.
    // Widths come out from 4 to 43 and heights from 4 to 33.
    unsigned seed = 7;
    for (int i = 0; i < 400; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int w = 4 + int(seed >> 16) % 40, h = 4 + int(seed >> 8) % 30;
        int x = 0, y = 0;
        // A refusal is no failure here: once the page fills up, a large rectangle may be turned
        // away while a later small one still fits.
        if (!packer.insert(w, h, x, y)) continue;
        const Placed p{x, y, w, h};
        ASSERT_GE(x, 0);
        ASSERT_GE(y, 0);
        ASSERT_LE(x + w, 256);
        ASSERT_LE(y + h, 256);
        for (const Placed& q : placed) ASSERT_FALSE(overlap(p, q));
        placed.push_back(p);
    }
    EXPECT_GT(packer.occupancy(), 0.7) << "a skyline wastes little";
}

TEST(SkylinePacker, KeepsTheWidthForLargePicturesAfterSmallOnes) {
    // A page's fixtures go against its right edge, and a large picture goes
    // flush against a neighbour rather than into the middle of a row: a
    // level's painting and frame, its strip, then a board's backdrop and
    // board all fit one page (the sizes of level 3's pictures, borders included).
    engine::SkylinePacker packer(2048, 2048);
    int x = 0, y = 0;
    ASSERT_TRUE(packer.insertAtRight(6, 6, x, y));
    // Flush with the right edge: 2048 - 6 = 2042.
    EXPECT_EQ(x, 2042);
    ASSERT_TRUE(packer.insertAtRight(66, 66, x, y));
    ASSERT_TRUE(packer.insert(1002, 602, x, y));
    EXPECT_EQ(x, 0) << "the whole width on the left is the large picture's";
    ASSERT_TRUE(packer.insert(1026, 770, x, y));
    // Small pictures of 40 to 64 by 40 to 60 roughen the skyline before the next large one
    // arrives.
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(packer.insert(40 + i % 4 * 8, 40 + i % 3 * 10, x, y));
    // Two pictures 1026 wide need 2052 and cannot stand side by side on a 2048 page, so this one
    // must find its height above or below the first.
    ASSERT_TRUE(packer.insert(1026, 770, x, y));
    EXPECT_TRUE(packer.insert(642, 542, x, y)) << "the board still has room beside the backdrop";
}

TEST(SkylinePacker, RefusesWhatDoesNotFitAndStartsOverAfterReset) {
    engine::SkylinePacker packer(100, 100);
    int x = 0, y = 0;
    EXPECT_FALSE(packer.insert(101, 10, x, y));
    // An empty rectangle is refused rather than placed at no cost.
    EXPECT_FALSE(packer.insert(0, 10, x, y));
    EXPECT_TRUE(packer.insert(100, 60, x, y));
    // The first 60 rows are taken: 41 more would make 101, while the 40 tried next fill the page
    // exactly.
    EXPECT_FALSE(packer.insert(100, 41, x, y));
    EXPECT_TRUE(packer.insert(100, 40, x, y));
    EXPECT_EQ(y, 60);
    EXPECT_FALSE(packer.insert(1, 1, x, y));
    packer.reset();
    EXPECT_TRUE(packer.insert(100, 100, x, y));
}

TEST(SpriteBatch, GroupsQuadsByTextureWithoutChangingWhatIsOnTop) {
    for (const GroupingCase& c : kGroupingCases) {
        SCOPED_TRACE(c.what);
        engine::SpriteBatch batch;
        for (const Box& b : c.quads) add(batch, b);
        std::vector<unsigned> got;
        for (std::size_t i = 0; i < batch.groupCount(); ++i) got.push_back(batch.groups()[i].texture);
        EXPECT_EQ(got, c.groups);
        // Grouping alone drops nothing; quads go only when cullHidden is called.
        EXPECT_EQ(batch.quadCount(), c.quads.size());
    }
}

TEST(SpriteBatch, KeepsTheOrderOfQuadsWithinAGroupAndIsReusable) {
    engine::SpriteBatch batch;
    add(batch, {1, 0, 0, 10, 10});
    add(batch, {2, 50, 50, 60, 60});
    add(batch, {1, 5, 5, 15, 15});
    ASSERT_EQ(batch.groupCount(), 2u);
    const auto& first = batch.groups()[0].vertices;
    // Four vertices a quad, so the second quad of the group starts at index 4.
    ASSERT_EQ(first.size(), 8u);
    EXPECT_EQ(first[0].x, 0);
    EXPECT_EQ(first[4].x, 5) << "the later quad is drawn later";
    batch.clear();
    EXPECT_EQ(batch.groupCount(), 0u);
    add(batch, {3, 0, 0, 1, 1});
    // Four and not twelve: the eight vertices of the group that stood here before clear() must not
    // come back.
    EXPECT_EQ(batch.groups()[0].vertices.size(), 4u);
}
