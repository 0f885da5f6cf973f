// Node tree facts the game's hit tests and drawing rely on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TraceFormat.h"
#include "engine/ContentFile.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/HostChannel.h"
#include "engine/Menu.h"
#include "engine/ParticleSystem.h"
#include "engine/PicturePath.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TouchTracker.h"
#include "support/EmptyGame.h"
#include "support/Fixtures.h"
#include "support/ScratchFolder.h"

namespace {

// A node with a size but no picture, so the box arithmetic can be tested without loading a file.
class SizedNode : public engine::Node {
public:
    explicit SizedNode(engine::Size s) { setContentSize(s); }
};

TEST(NodeBoundingBox, CentredScaledAndEdgesInside) {
    SizedNode n({40, 20});
    n.setPosition({100, 50});
    n.setScale(1.5f);
    // 40 x 20 at scale 1.5 is 60 x 30, centred on (100, 50): x runs from 70 to 130 and y from 35
    // to 65.
    const engine::Rect box = n.boundingBox();
    EXPECT_FLOAT_EQ(box.minX(), 70);
    EXPECT_FLOAT_EQ(box.maxX(), 130);
    EXPECT_FLOAT_EQ(box.minY(), 35);
    EXPECT_FLOAT_EQ(box.maxY(), 65);
    struct Case {
        float x, y;
        bool inside;
    };
    // Points on an edge or a corner count as inside, and a tenth of a unit beyond is outside. Hit
    // tests depend on this at the border of an item.
    for (const Case& c : {Case{70, 50, true}, Case{130, 65, true}, Case{69.9f, 50, false},
                          Case{100, 65.1f, false}}) {
        EXPECT_EQ(box.containsPoint({c.x, c.y}), c.inside) << c.x << "," << c.y;
    }
}

TEST(NodeBoundingBox, ScaleZeroLeavesAnEmptyBoxAtThePosition) {
    SizedNode n({40, 20});
    n.setPosition({100, 50});
    n.setScale(0);
    // The box shrinks towards the position and not towards a corner, so what is left is the point
    // (100, 50) with no width or height.
    const engine::Rect box = n.boundingBox();
    EXPECT_FLOAT_EQ(box.size.width, 0);
    EXPECT_FLOAT_EQ(box.size.height, 0);
    EXPECT_FLOAT_EQ(box.minX(), 100);
    EXPECT_FLOAT_EQ(box.minY(), 50);
}

TEST(NodeChildren, OrderedByZThenInsertion) {
    engine::Node root;
    auto* a = root.addChild(std::make_unique<engine::Node>(), 0);
    auto* b = root.addChild(std::make_unique<engine::Node>(), 2);
    auto* c = root.addChild(std::make_unique<engine::Node>(), 0);
    auto* d = root.addChild(std::make_unique<engine::Node>(), -1);
    // d comes first with z -1, then a and c, both at 0, in the order they were added, then b at 2.
    // Adding c after b must still put it before b.
    const std::vector<engine::Node*> order{d, a, c, b};
    // Stops the test on a wrong count, since the loop below would otherwise index past the end.
    ASSERT_EQ(root.children().size(), 4u);
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(root.children()[i].get(), order[i]);
}

// What is made for an engine, and what it asks for, reach that engine even
// while another is current: its nodes join its director, its pictures, sounds,
// host commands and error lines go to it. Only the game's own calls (the
// factories without an engine, the free log) go to the current one.
TEST(EngineOwnership, WhatIsMadeForAnEngineReportsToItWhileAnotherIsCurrent) {
    engine::Engine& outer = engine::currentEngine();
    std::vector<std::string> outerLines, innerLines;
    outer.setEventSink(
        engine::traceLinesTo([&](std::string_view l) { outerLines.emplace_back(l); }));
    outer.textures().setAssetRoot(testing_support::fixtureDir());
    engine::Engine inner;
    inner.setEventSink(
        engine::traceLinesTo([&](std::string_view l) { innerLines.emplace_back(l); }));
    ASSERT_EQ(&engine::currentEngine(), &inner);
    {
        auto sprite = engine::Sprite::create(outer, "missing.png");
        auto effect = engine::ParticleSystem::create(outer, "missing.plist");
        std::vector<std::unique_ptr<engine::MenuItemImage>> items;
        items.push_back(engine::MenuItemImage::create(outer, "fb1.png", "", [] {}));
        auto menu = engine::Menu::create(outer, std::move(items));
        engine::openURL(outer, "more");
        outer.audio().playEffect("tap.wav");
        EXPECT_EQ(&sprite->director(), &outer.director());
        EXPECT_EQ(&menu->children().front()->director(), &outer.director());
        EXPECT_EQ(outer.particleDefinitions().size(), 1u);
        EXPECT_TRUE(inner.particleDefinitions().empty());

        outer.frameShown();
        inner.frameShown();
        sprite->setPosition({1, 2});
        EXPECT_TRUE(outer.frameChanged());
        EXPECT_FALSE(inner.frameChanged()) << "a node changes its own engine's frame";

        engine::log("to the current one");
        auto current = engine::Sprite::create("missing.png");
        EXPECT_EQ(&current->director(), &inner.director());
    }
    ASSERT_EQ(outerLines.size(), 4u);
    EXPECT_TRUE(outerLines[0].starts_with("log error: image \"missing.png\" cannot be read"));
    EXPECT_TRUE(
        outerLines[1].starts_with("log error: particle file \"missing.plist\" cannot be read"));
    EXPECT_EQ(outerLines[2], "host more");
    EXPECT_EQ(outerLines[3], "audio effect tap.wav");
    ASSERT_EQ(innerLines.size(), 2u);
    EXPECT_EQ(innerLines[0], "log to the current one");
    EXPECT_TRUE(innerLines[1].starts_with("log error: image \"missing.png\" cannot be read"));
    outer.setEventSink(nullptr);
}

// A texture cache shared by several games reports to the one made last of
// those it still serves.
TEST(EngineOwnership, ASharedTextureCacheReportsToTheGameItServes) {
    auto shared = std::make_shared<engine::TextureCache>();
    std::vector<std::string> first, second;
    engine::Engine one(shared);
    one.setEventSink(engine::logLinesTo([&](std::string_view l) { first.emplace_back(l); }));
    {
        engine::Engine two(shared);
        two.setEventSink(engine::logLinesTo([&](std::string_view l) { second.emplace_back(l); }));
        shared->addImage("missing-a.png");
    }
    shared->addImage("missing-b.png");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_TRUE(second[0].starts_with("error: image \"missing-a.png\""));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0].starts_with("error: image \"missing-b.png\""));
}

TEST(TextureCache, MissingAndCorruptImagesGiveOneErrorLineAndAnEmptyPicture) {
    const testing_support::ScratchFolder bad("hiddenten-bad-pictures");
    const std::string dir = bad.path().string();
    std::ofstream(dir + "/corrupt.png") << "not a png at all";
    std::ofstream(dir + "/empty.png");
    engine::TextureCache& cache = engine::textures();
    cache.setAssetRoot(dir);
    std::vector<std::string> lines;
    engine::currentEngine().setEventSink(
        engine::traceLinesTo([&](std::string_view l) { lines.emplace_back(l); }));
    for (const char* file : {"missing.png", "corrupt.png", "empty.png"}) {
        lines.clear();
        auto sprite = engine::Sprite::create(file);
        sprite = engine::Sprite::create(file);  // a second load is cached: no second line
        ASSERT_EQ(lines.size(), 1u) << file;
        EXPECT_TRUE(lines[0].starts_with("log error: image \"" + std::string(file) + "\"")) << lines[0];
        EXPECT_EQ(sprite->contentSize(), (engine::Size{0, 0}));
    }
    engine::currentEngine().setEventSink(nullptr);
}

TEST(TextureCache, ADamagedChunkIsRefusedBeforeTheDecoderAllocatesForIt) {
    // Found by fuzzing: a cut PNG whose last chunk claims far more data than the
    // file holds made the decoder ask for hundreds of megabytes.
    std::vector<std::uint8_t> bytes;
    std::string why;
    // Reading the file succeeds: the damage is in the chunks, and it is decodeImage that has to
    // find it.
    ASSERT_TRUE(engine::readContentFile(std::string(HIDDENTEN_SOURCE_DIR) + "/fuzz/corpus/image/oversized-chunk.png",
                                        engine::ContentKind::Picture, bytes, why));
    engine::Texture texture;
    EXPECT_FALSE(engine::decodeImage(bytes.data(), bytes.size(), texture, why));
    EXPECT_EQ(why, "the file is cut short or damaged");
    EXPECT_FALSE(texture.valid);
    // The same file whole still decodes.
    const std::string whole = testing_support::fixtureDir() + "/fb.png";
    // The same buffer, texture and message are used again, so a success must also overwrite what
    // the failure left behind.
    ASSERT_TRUE(engine::readContentFile(whole, engine::ContentKind::Picture, bytes, why));
    EXPECT_TRUE(engine::decodeImage(bytes.data(), bytes.size(), texture, why)) << why;
    EXPECT_EQ(texture.width, 80);
}

TEST(TextureCache, APictureTooLargeIsSaidToBeSoWithItsSize) {
    // A whole, well-formed PNG header claiming 60000 x 60000, then the end chunk.
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                     0, 0, 0xea, 0x60, 0, 0, 0xea, 0x60, 8, 6, 0, 0, 0, 0, 0, 0, 0,
                                     0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
    engine::Texture texture;
    std::string why;
    // At four bytes a pixel 60000 x 60000 would take 14.4 GB. The data holds no pixels at all, so
    // the size must be judged from the header before their absence is noticed.
    EXPECT_FALSE(engine::decodeImage(png.data(), png.size(), texture, why));
    EXPECT_EQ(why, "the picture is too large: 60000x60000, the largest is 4096x4096");
}

TEST(TextureCache, ImagesDecodeToTheirSizeOnceAndAreShared) {
    engine::TextureCache& cache = engine::textures();
    cache.setAssetRoot(testing_support::fixtureDir());
    auto a = engine::Sprite::create("play_button.png");
    auto b = engine::Sprite::create("play_button.png");
    // The same pointer, not just equal contents: the second sprite uses the texture the first one
    // loaded.
    EXPECT_EQ(a->texture(), b->texture());
    EXPECT_EQ(a->contentSize(), (engine::Size{200, 90}));
}

TEST(TextureCache, WithoutARendererAPictureIsReadOnlyToItsSize) {
    // The headless script mode lays a level out from the pictures' sizes alone.
    engine::Engine& game = engine::currentEngine();
    engine::TextureCache& cache = game.textures();
    cache.setAssetRoot(testing_support::fixtureDir());
    const engine::PictureCounters before = cache.pictureCounters();
    auto sprite = engine::Sprite::create("fb.png");
    EXPECT_EQ(sprite->contentSize(), (engine::Size{80, 80}));
    EXPECT_TRUE(sprite->texture()->rgba.empty());
    const engine::PictureCounters after = cache.pictureCounters();
    EXPECT_EQ(after.decodes, before.decodes);
    EXPECT_EQ(after.decodedBytes, 0u);
    EXPECT_EQ(after.headerReads, before.headerReads + 1);
    // Asked for its pixels (as a renderer's atlas does), it decodes them padded
    // for the page; let go once uploaded, they are gone.
    engine::AtlasPixels pixels;
    ASSERT_TRUE(engine::PicturePath::filePixels(game, *sprite->texture(), pixels));
    EXPECT_EQ(pixels.padded.size(), 82u * 82u * 4u);
    EXPECT_EQ(cache.pictureCounters().decodedBytes, 82u * 82u * 4u);
    EXPECT_EQ(cache.pictureCounters().decodes, before.decodes + 1);
    EXPECT_TRUE(sprite->texture()->rgba.empty()) << "a file's pixels are never held by its texture";
    engine::PicturePath::releaseAtlasPixels(game, pixels);
    EXPECT_EQ(cache.pictureCounters().decodedBytes, 0u);
}

TEST(TextureCache, AHeaderIsCheckedAsTheDecoderWould) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* why;
    };
    const std::vector<std::uint8_t> sig = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Builds a signature and a header chunk, with width and height written high byte first as PNG
    // has them. The checksum stays zero, and the good header below passes with it, so this check
    // does not depend on the checksum.
    auto header = [&](std::uint32_t w, std::uint32_t h, std::uint8_t depth, std::uint8_t colour) {
        std::vector<std::uint8_t> b = sig;
        const std::uint8_t ihdr[] = {0, 0, 0, 13, 'I', 'H', 'D', 'R', std::uint8_t(w >> 24), std::uint8_t(w >> 16),
                                     std::uint8_t(w >> 8), std::uint8_t(w), std::uint8_t(h >> 24), std::uint8_t(h >> 16),
                                     std::uint8_t(h >> 8), std::uint8_t(h), depth, colour, 0, 0, 0, 0, 0, 0, 0};
        b.insert(b.end(), std::begin(ihdr), std::end(ihdr));
        return b;
    };
    std::vector<std::uint8_t> cut = header(8, 8, 8, 6);
    // Leaves the signature and the start of the header chunk, so the file is recognised as PNG but
    // ends within the width and height.
    cut.resize(20);
    // Each row has a single defect, so its message can have one cause only. In the last, PNG
    // allows RGB at 8 or 16 bits a channel but not at 4.
    const std::vector<Case> cases = {
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, "the file is not a PNG picture"},
        {"cut inside the header", cut, "the file is cut short or damaged"},
        {"too large", header(5000, 10, 8, 6), "the picture is too large: 5000x10, the largest is 4096x4096"},
        {"no pixels", header(0, 10, 8, 6), "the picture has no pixels"},
        {"RGB at 4 bits", header(8, 8, 4, 2), "the picture's header is not valid PNG"},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        std::string why;
        // The third number is larger than the bytes handed in, as when just the start of a longer
        // file has been read.
        EXPECT_FALSE(engine::readImageHeader(c.bytes.data(), c.bytes.size(), c.bytes.size() + 100, w, h, why)) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
    }
    int w = 0, h = 0;
    std::string why;
    const auto good = header(300, 200, 8, 3);
    EXPECT_TRUE(engine::readImageHeader(good.data(), good.size(), 5000, w, h, why)) << why;
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 200);
    // A length of zero is checked first: the pointer is good, but no byte behind it may be looked
    // at, and the answer is "empty" rather than "not a PNG".
    EXPECT_FALSE(engine::readImageHeader(good.data(), 0, 0, w, h, why));
    EXPECT_EQ(why, "the file is empty");
}

// A menu of one item in a started game, touched through the engine's input
// contract as a platform's script touches come.
class MenuTaps : public ::testing::Test {
protected:
    using Kind = engine::InputEvent::Kind;
    void SetUp() override {
        engine::Engine& game = engine::currentEngine();
        game.setFrameSize({1024, 768});
        engine::textures().setAssetRoot(testing_support::fixtureDir());
        ASSERT_TRUE(game.startApplication(std::make_unique<support::EmptyGame>()));
        auto scene = engine::Scene::create();
        auto owned = engine::MenuItemImage::create("fb1.png", "fb1.png", [this] { ++fired; });
        owned->setPosition({100, 100});  // 80 x 80
        item = owned.get();
        auto* layer = scene->addChild(std::make_unique<engine::Layer>());
        menu = layer->addChild(engine::Menu::create([&] {
            std::vector<std::unique_ptr<engine::MenuItemImage>> items;
            items.push_back(std::move(owned));
            return items;
        }()));
        engine::director().replaceScene(std::move(scene));
        game.input(engine::InputEvent::frame(0));
    }
    // A touch at a GL point (origin bottom left).
    void touch(Kind kind, float x, float y, int id = 0) {
        engine::currentEngine().input(engine::InputEvent::touchesOf(kind, {{id, {x, 768 - y}}}));
    }
    int fired = 0;
    engine::Menu* menu = nullptr;
    engine::MenuItemImage* item = nullptr;
};

TEST_F(MenuTaps, AnItemFiresWhenATouchThatBeganOnItEndsOnIt) {
    touch(Kind::TouchesBegan, 100, 100);
    touch(Kind::TouchesEnded, 139, 61);
    EXPECT_EQ(fired, 1);
    touch(Kind::TouchesBegan, 100, 100);
    touch(Kind::TouchesEnded, 300, 300);  // slid off
    EXPECT_EQ(fired, 1);
    touch(Kind::TouchesBegan, 300, 300);
    touch(Kind::TouchesEnded, 100, 100);  // began elsewhere
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuTaps, AMenuAtScaleZeroTakesNoTaps) {
    menu->setScale(0);
    for (float p : {0.0f, 100.0f}) {
        touch(Kind::TouchesBegan, p, p);
        touch(Kind::TouchesEnded, p, p);
    }
    EXPECT_EQ(fired, 0);
}

// A touch the system cancels (Android's ACTION_CANCEL, when a system gesture
// takes the screen) lets its item go without firing it.
TEST_F(MenuTaps, ACancelledTouchReleasesTheItemWithoutFiringIt) {
    touch(Kind::TouchesBegan, 100, 100, 4);
    ASSERT_TRUE(item->isSelected());
    touch(Kind::TouchesCancelled, 100, 100, 4);
    EXPECT_FALSE(item->isSelected());
    touch(Kind::TouchesEnded, 100, 100, 4);  // a late end of the same finger
    EXPECT_EQ(fired, 0);
    touch(Kind::TouchesBegan, 100, 100, 5);  // the menu takes the next touch as usual
    touch(Kind::TouchesEnded, 100, 100, 5);
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuTaps, ACancelOfAnotherFingerLeavesTheItemHeld) {
    touch(Kind::TouchesBegan, 100, 100, 1);
    touch(Kind::TouchesCancelled, 100, 100, 2);
    EXPECT_TRUE(item->isSelected());
    touch(Kind::TouchesEnded, 100, 100, 1);
    EXPECT_EQ(fired, 1);
}

// A script may press the same touch again elsewhere: on another menu's item it
// stays the first menu's (the other item is not pressed, and is free after).
TEST_F(MenuTaps, ATouchPressedAgainOnAnotherMenuStaysTheFirstMenus) {
    int otherFired = 0;
    auto owned = engine::MenuItemImage::create("fb1.png", "", [&] { ++otherFired; });
    owned->setPosition({300, 300});
    engine::MenuItemImage* other = owned.get();
    std::vector<std::unique_ptr<engine::MenuItemImage>> items;
    items.push_back(std::move(owned));
    menu->parent()->addChild(engine::Menu::create(std::move(items)));

    touch(Kind::TouchesBegan, 100, 100);
    touch(Kind::TouchesBegan, 300, 300);  // the same touch 0, pressed again
    EXPECT_TRUE(item->isSelected());
    EXPECT_FALSE(other->isSelected());
    touch(Kind::TouchesEnded, 100, 100);
    EXPECT_EQ(fired, 1);
    touch(Kind::TouchesBegan, 300, 300);
    touch(Kind::TouchesEnded, 300, 300);
    EXPECT_EQ(otherFired, 1);
    EXPECT_EQ(fired, 1);
}

// The menu's touch is the tracker's: while one finger holds the item a second
// is not the menu's, and a scene change lets the claim go with the menu.
TEST_F(MenuTaps, TheMenusTouchIsKeptByTheTrackerAndGoesWithTheScene) {
    engine::TouchTracker& tracker = engine::currentEngine().touchTracker();
    touch(Kind::TouchesBegan, 100, 100, 1);
    EXPECT_EQ(tracker.claimant(1), menu);
    touch(Kind::TouchesBegan, 100, 100, 2);
    EXPECT_EQ(tracker.claimant(2), nullptr) << "one touch a menu";
    touch(Kind::TouchesEnded, 100, 100, 2);
    EXPECT_EQ(fired, 0);
    engine::director().replaceScene(engine::Scene::create());
    engine::currentEngine().input(engine::InputEvent::frame(0));
    EXPECT_EQ(tracker.claimant(1), nullptr);
    EXPECT_EQ(tracker.held(), 1u) << "the finger is still down, no one's";
    touch(Kind::TouchesEnded, 100, 100, 1);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(tracker.held(), 0u);
}

}  // namespace
