// What the renderer puts on screen for sprites and menu items: colour at the
// centre, nodes that must not show, the order of overlapping nodes, and
// position, scale, skew, opacity and colour. Pixels, not golden files.
#include <gtest/gtest.h>

#include <functional>

#include "OffscreenGL.h"
#include "PixelStage.h"
#include "engine/CurrentEngine.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"

using namespace testing_support;

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGreen{0, 255, 0};

// Colours are packed as 0xRRGGBBAA, so 0xff0000ff is opaque red and 0x0000ff80 is blue at alpha
// 128. The position is the sprite's centre: the default 40x30 at (100, 75) covers x 80 to 120 and
// y 60 to 90.
engine::Sprite* addSprite(engine::Node& parent, std::uint32_t rgba, engine::Vec2 at, int z = 0,
                          int w = 40, int h = 30) {
    // The name carries colour and size, so pictures that differ in either never share a name,
    // while equal ones do.
    const std::string name = "solid-" + std::to_string(rgba) + "-" + std::to_string(w) + "x" + std::to_string(h);
    auto* s = parent.addChild(engine::Sprite::createWithTexture(PixelStage::solid(name, w, h, rgba)), z);
    s->setPosition(at);
    return s;
}

// One row of the table: build fills an empty layer, and one pixel of the captured frame decides
// the case.
struct PixelCase {
    const char* what;
    std::function<void(engine::Layer&)> build;
    int x, y;  // window point, y up
    Rgb expected;
};

// Points are chosen so that a wrong result changes the colour there. At scale 2 a 20x20 sprite
// reaches x 120 and y 95, so (117, 92) is lit, while unscaled it would end at x 110 and y 85.
const PixelCase kCases[] = {
    {"a sprite's colour shows at its centre", [](engine::Layer& l) { addSprite(l, 0xff0000ff, {100, 75}); },
     100, 75, kRed},
    {"beside the sprite the window stays black", [](engine::Layer& l) { addSprite(l, 0xff0000ff, {100, 75}); },
     125, 75, kBlack},
    {"the sprite sits where its centre is put",
     [](engine::Layer& l) { addSprite(l, 0xff0000ff, {30, 20}); }, 12, 7, kRed},
    {"opacity 0 is not drawn",
     [](engine::Layer& l) { addSprite(l, 0xff0000ff, {100, 75})->setOpacity(0); }, 100, 75, kBlack},
    {"scale 0 is not drawn", [](engine::Layer& l) { addSprite(l, 0xff0000ff, {100, 75})->setScale(0); },
     100, 75, kBlack},
    {"horizontal scale 0 alone is not drawn",
     [](engine::Layer& l) { addSprite(l, 0xff0000ff, {100, 75})->setScaleX(0); }, 100, 75, kBlack},
    {"a hidden sprite is not drawn",
     [](engine::Layer& l) { addSprite(l, 0xff0000ff, {100, 75})->setVisible(false); }, 100, 75, kBlack},
    {"the child of a parent at scale 0 is not drawn",
     [](engine::Layer& l) {
         auto* parent = addSprite(l, 0x0000ffff, {100, 75});
         // A child's position counts from its parent's bottom-left corner, so (20, 15) is the
         // middle of a 40x30 parent and the child also lies over (100, 75). Black there means that
         // neither of the two was drawn.
         addSprite(*parent, 0xff0000ff, {20, 15});
         parent->setScale(0);
     },
     100, 75, kBlack},
    {"the child of a fully transparent parent is not drawn",
     [](engine::Layer& l) {
         auto* parent = addSprite(l, 0x0000ffff, {100, 75});
         addSprite(*parent, 0xff0000ff, {20, 15});
         parent->setOpacity(0);
     },
     100, 75, kBlack},
    {"half opacity lets half the black through",
     [](engine::Layer& l) { addSprite(l, 0xff0000ff, {100, 75})->setOpacity(128); }, 100, 75, {128, 0, 0}},
    {"a half transparent picture blends with what is under it",
     [](engine::Layer& l) {
         addSprite(l, 0xff0000ff, {100, 75});
         // Alpha 0x80 is 128 of 255: the red below keeps 255 * 127 / 255 = 127 and the blue adds
         // 128.
         addSprite(l, 0x0000ff80, {100, 75});
     },
     100, 75, {127, 0, 128}},
    {"the colour tints a white picture",
     [](engine::Layer& l) { addSprite(l, 0xffffffff, {100, 75})->setColor({0, 255, 0}); }, 100, 75, kGreen},
    {"a higher z-order is on top although added first",
     [](engine::Layer& l) {
         // Added first on purpose: if the order of adding decided, red would end on top.
         addSprite(l, 0x0000ffff, {100, 75}, 1);
         addSprite(l, 0xff0000ff, {100, 75}, 0);
     },
     100, 75, kBlue},
    {"within one z-order the later sprite is on top",
     [](engine::Layer& l) {
         addSprite(l, 0xff0000ff, {100, 75});
         addSprite(l, 0x0000ffff, {100, 75});
     },
     100, 75, kBlue},
    {"a child below z-order 0 is drawn under its parent",
     [](engine::Layer& l) {
         auto* parent = addSprite(l, 0xff0000ff, {100, 75});
         // The child has its parent's size and place, so the parent hides it completely unless the
         // order is wrong.
         addSprite(*parent, 0x0000ffff, {20, 15}, -1);
     },
     100, 75, kRed},
    {"a child is drawn over its parent",
     [](engine::Layer& l) {
         auto* parent = addSprite(l, 0xff0000ff, {100, 75});
         addSprite(*parent, 0x0000ffff, {20, 15}, 0, 10, 10);
     },
     100, 75, kBlue},
    {"scale 2 doubles the covered area",
     [](engine::Layer& l) { addSprite(l, 0xff0000ff, {100, 75}, 0, 20, 20)->setScale(2); }, 117, 92, kRed},
    {"a horizontal skew of 45 degrees leans the top to the right",
     [](engine::Layer& l) { addSprite(l, 0xff0000ff, {100, 75}, 0, 20, 20)->setSkewX(45); }, 116, 82, kRed},
    {"a horizontal skew leaves the bottom-right corner uncovered",
     [](engine::Layer& l) { addSprite(l, 0xff0000ff, {100, 75}, 0, 20, 20)->setSkewX(45); }, 108, 67, kBlack},
};

}  // namespace

TEST(SpritePixels, EachCaseShowsItsColourAtItsPoint) {
    for (const PixelCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // A new stage for each case, so no node of an earlier case can colour the point.
        PixelStage stage;
        c.build(stage.layer());
        const Frame f = stage.capture();
        EXPECT_TRUE(near(f.at(c.x, c.y), c.expected)) << "got " << toString(f.at(c.x, c.y));
    }
}

// The control for the skew cases. At y 82, 7 above the centre, a 45 degree skew moves the row 7 to
// the right, from 90..110 to 97..117, which takes in x 116. Without the skew that point must stay
// black.
TEST(SpritePixels, UnskewedSpriteDoesNotReachWhereTheSkewedOneDoes) {
    PixelStage stage;
    addSprite(stage.layer(), 0xff0000ff, {100, 75}, 0, 20, 20);
    EXPECT_TRUE(near(stage.capture().at(116, 82), kBlack));
}

TEST(SpritePixels, MenuItemShowsItsNormalThenItsPressedPicture) {
    PixelStage::solid("item-normal.png", 40, 30, 0x00ff00ff);
    PixelStage::solid("item-pressed.png", 40, 30, 0xff0000ff);
    PixelStage stage;
    std::vector<std::unique_ptr<engine::MenuItemImage>> items;
    items.push_back(engine::MenuItemImage::create("item-normal.png", "item-pressed.png", [] {}));
    auto* menu = stage.layer().addChild(engine::Menu::create(std::move(items)));
    // The vector was moved into the menu, so the item is reached through the menu's children. The
    // cast relies on the first child being the one item handed over.
    auto* item = static_cast<engine::MenuItemImage*>(menu->children().front().get());
    item->setPosition({100, 75});
    EXPECT_TRUE(near(stage.capture().at(100, 75), kGreen));
    // The state is set directly, with no tap, and the next capture of the same stage must show the
    // other picture.
    item->setSelected(true);
    EXPECT_TRUE(near(stage.capture().at(100, 75), kRed));
}

TEST(SpritePixels, MissingPictureGivesOneErrorLineAndTheRestIsDrawn) {
    std::vector<std::string> lines;
    // The sink writes into the local vector by reference, so it has to be removed before the
    // vector goes out of scope.
    engine::currentEngine().setEventSink(
        engine::logLinesTo([&](std::string_view l) { lines.emplace_back(l); }));
    {
        PixelStage stage;
        stage.layer().addChild(engine::Sprite::create("no-such-picture.png"))->setPosition({50, 50});
        addSprite(stage.layer(), 0x0000ffff, {150, 75});
        // Drawn twice, so that an error repeated on each frame would give a second line and fail
        // the count below.
        stage.capture();
        const Frame second = stage.capture();
        EXPECT_TRUE(near(second.at(150, 75), kBlue));
        EXPECT_TRUE(near(second.at(50, 50), kBlack));
    }
    engine::currentEngine().setEventSink(nullptr);
    // This has to stop the test when there is no line, since lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("error: image \"no-such-picture.png\""), std::string::npos) << lines[0];
}

TEST(SpritePixels, ThirtyDifferentPicturesGoOutInOneDrawCall) {
    PixelStage stage(1024, 768);
    for (int i = 0; i < 30; ++i) {
        // i % 7 and i % 5 together differ for every i below 35, so all thirty colours differ. For
        // i = 8 the sum is 0x40000000 + 0x00c03000 + 0xff = 0x40c030ff; the low byte stays 0xff,
        // opaque.
        const std::uint32_t colour = 0x20000000u * std::uint32_t(i % 7 + 1) + 0x00401000u * std::uint32_t(i % 5) + 0xff;
        auto* s = stage.layer().addChild(engine::Sprite::createWithTexture(
            PixelStage::solid("thirty-" + std::to_string(i), 60 + i, 40 + i, colour)));
        // Six columns and five rows, spaced wider than the largest picture (89x69), so nothing
        // overlaps and all thirty lie inside the window.
        s->setPosition({float(60 + (i % 6) * 150), float(80 + (i / 6) * 140)});
    }
    // The counts read below belong to the last frame drawn, so the capture must come first.
    stage.capture();
    EXPECT_EQ(engine::offscreenLastFrame(engine::currentEngine()).drawCalls, 1u);
    EXPECT_EQ(engine::offscreenLastFrame(engine::currentEngine()).quads, 30u);
}

TEST(SpritePixels, MorePicturesThanTheAtlasHoldsAreStillDrawnInOrder) {
    // Each picture fills most of a page; the atlas empties its pages midway
    // through the frame, after sending what it had. Picture k starts at x = 20k,
    // so the strip from 20k to 20k + 20 shows picture k.
    PixelStage stage(200, 150);
    const std::uint32_t colours[] = {0xff0000ff, 0x00ff00ff, 0x0000ffff, 0xffff00ff, 0xff00ffff,
                                     0x00ffffff, 0x808080ff, 0xffffffff, 0x804000ff};
    for (int k = 0; k < 9; ++k) {
        auto* s = stage.layer().addChild(engine::Sprite::createWithTexture(
            PixelStage::solid("page-filler-" + std::to_string(k), 1500, 1500, colours[k])));
        // 750 is half the picture's width, which puts the left edge at 20k. Each picture covers
        // everything to the right of its edge, so only the next one, drawn over it, limits its
        // strip to 20 pixels.
        s->setPosition({float(20 * k + 750), 75});
    }
    // The second frame begins with whatever the first left in the atlas, and must look the same.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame == 0 ? "first frame" : "second frame");
        const Frame f = stage.capture();
        EXPECT_LE(engine::offscreenLastFrame(engine::currentEngine()).pages, 7u)
            << "six image pages and the text page at most";
        for (int k = 0; k < 9; ++k) {
            const std::uint32_t c = colours[k];
            const Rgb expected{int(c >> 24), int((c >> 16) & 0xff), int((c >> 8) & 0xff)};
            // The middle of strip k: for k = 3 that is x 70, in 60..80. Pictures 0 to 3 all cover
            // it, so a picture drawn out of order would show its colour here.
            EXPECT_TRUE(near(f.at(20 * k + 10, 75), expected)) << "picture " << k << ": " << toString(f.at(20 * k + 10, 75));
        }
    }
}
