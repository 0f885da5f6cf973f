// What the atlas opens when a screen's pictures overflow its first page: a
// page half as wide where the picture fits one (a level's completion board,
// 4 MiB instead of 8), a whole page for a wider picture; the picture is drawn
// either way.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "OffscreenGL.h"
#include "PixelStage.h"
#include "engine/CurrentEngine.h"
#include "engine/Engine.h"
#include "engine/Sprite.h"

using namespace testing_support;

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

struct OverflowCase {
    const char* what;
    int width, height;         // the picture that does not fit the first page
    std::size_t newPageBytes;  // what the page it opens takes
};

// Every picture on a page has a one-texel border on each side.
const OverflowCase kOverflows[] = {
    {"a board-sized picture opens half a page", 640, 540, 4 * kMiB},
    {"a picture half a page wide with its border still fits half a page", 1022, 400, 4 * kMiB},
    {"a texel wider, it opens a whole page", 1023, 400, 8 * kMiB},
    {"a wide picture opens a whole page", 1500, 500, 8 * kMiB},
};

}  // namespace

TEST(AtlasPages, AScreensOverflowOpensAPageAsWideAsItNeedsAndIsDrawn) {
    for (const OverflowCase& c : kOverflows) {
        SCOPED_TRACE(c.what);
        // From an empty atlas: what an earlier case left on the pages does not count.
        engine::offscreenDropContext(engine::currentEngine());
        PixelStage stage(200, 150);
        // Most of the first page (2048 x 1024, its white patch and dot at the right edge).
        auto* filler = stage.layer().addChild(engine::Sprite::createWithTexture(
            PixelStage::solid("page-0-filler", 1900, 1000, 0x0000ffff)));
        filler->setPosition({50, 75});
        filler->setScale(0.05f);
        auto* overflow = stage.layer().addChild(engine::Sprite::createWithTexture(PixelStage::solid(
            "overflow-" + std::to_string(c.width) + "x" + std::to_string(c.height), c.width,
            c.height, 0xff0000ff)));
        overflow->setPosition({150, 75});
        overflow->setScale(0.05f);
        const Frame f = stage.capture();
        EXPECT_EQ(engine::offscreenLastFrame(engine::currentEngine()).imagePageBytes,
                  8 * kMiB + c.newPageBytes);
        EXPECT_TRUE(near(f.at(50, 75), Rgb{0, 0, 255})) << toString(f.at(50, 75));
        EXPECT_TRUE(near(f.at(150, 75), Rgb{255, 0, 0})) << toString(f.at(150, 75));
    }
}
