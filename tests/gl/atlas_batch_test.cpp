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

bool overlap(const Placed& a, const Placed& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A quad as the batcher sees it: a texture and a box.
struct Box {
    unsigned texture;
    float x0, y0, x1, y1;
};

void add(engine::SpriteBatch& batch, const Box& b) {
    const engine::Vertex quad[4] = {{b.x0, b.y0, 0, 0, 0, 0, 0, 0},
                                    {b.x1, b.y0, 0, 0, 0, 0, 0, 0},
                                    {b.x1, b.y1, 0, 0, 0, 0, 0, 0},
                                    {b.x0, b.y1, 0, 0, 0, 0, 0, 0}};
    batch.add(b.texture, quad);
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

}  // namespace

TEST(SkylinePacker, PlacesRectanglesInsideThePageWithoutOverlap) {
    engine::SkylinePacker packer(256, 256);
    std::vector<Placed> placed;
    unsigned seed = 7;
    for (int i = 0; i < 400; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int w = 4 + int(seed >> 16) % 40, h = 4 + int(seed >> 8) % 30;
        int x = 0, y = 0;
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

TEST(SkylinePacker, RefusesWhatDoesNotFitAndStartsOverAfterReset) {
    engine::SkylinePacker packer(100, 100);
    int x = 0, y = 0;
    EXPECT_FALSE(packer.insert(101, 10, x, y));
    EXPECT_FALSE(packer.insert(0, 10, x, y));
    EXPECT_TRUE(packer.insert(100, 60, x, y));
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
    ASSERT_EQ(first.size(), 8u);
    EXPECT_EQ(first[0].x, 0);
    EXPECT_EQ(first[4].x, 5) << "the later quad is drawn later";
    batch.clear();
    EXPECT_EQ(batch.groupCount(), 0u);
    add(batch, {3, 0, 0, 1, 1});
    EXPECT_EQ(batch.groups()[0].vertices.size(), 4u);
}
