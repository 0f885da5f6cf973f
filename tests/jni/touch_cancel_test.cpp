// A touch the system cancels (Android's ACTION_CANCEL, e.g. when a system
// gesture takes the screen) lets its menu item go without firing it.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "support/Fixtures.h"

namespace {

using D = engine::Director;

// Runs a scene whose menu holds one image item and counts in `fired` how often that item's
// callback runs. The tests send begin, cancel and end phases by finger id, then read the item's
// selected state and the count.
class CancelledTouch : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::get().reset();
        engine::GLView::shared().setFrameSize(1024, 768);
        engine::TextureCache::get().setAssetRoot(testing_support::fixtureDir());
        auto scene = engine::Scene::create();
        auto itemOwned = engine::MenuItemImage::create("fb1.png", "fb1.png", [this] { ++fired; });
        itemOwned->setPosition({100, 100});  // 80 x 80
        // The raw pointer is taken before the item moves into the menu, which owns it from then
        // on, so it is good only while the scene lives.
        item = itemOwned.get();
        auto* layer = scene->addChild(std::make_unique<engine::Layer>());
        std::vector<std::unique_ptr<engine::MenuItemImage>> items;
        items.push_back(std::move(itemOwned));
        layer->addChild(engine::Menu::create(std::move(items)));
        engine::Director::get().runWithScene(std::move(scene));
        engine::Director::get().frame(0);
    }
    void TearDown() override { engine::Director::get().reset(); }
    // Callers give y upwards from the bottom edge, while a touch carries it downwards from the
    // top: y 100 goes out as 768 - 100 = 668.
    void touch(void (D::*phase)(const std::vector<engine::Touch>&), int id, float x, float y) {
        (engine::Director::get().*phase)({{id, {x, 768 - y}}});
    }
    int fired = 0;
    engine::MenuItemImage* item = nullptr;
};

TEST_F(CancelledTouch, ReleasesTheItemWithoutFiringIt) {
    touch(&D::touchesBegan, 4, 100, 100);
    ASSERT_TRUE(item->isSelected());
    touch(&D::touchesCancelled, 4, 100, 100);
    EXPECT_FALSE(item->isSelected());
    touch(&D::touchesEnded, 4, 100, 100);  // a late end of the same finger
    EXPECT_EQ(fired, 0);

    // The menu takes the next touch as usual.
    touch(&D::touchesBegan, 5, 100, 100);
    touch(&D::touchesEnded, 5, 100, 100);
    EXPECT_EQ(fired, 1);
}

TEST_F(CancelledTouch, OfAnotherFingerLeavesTheItemHeld) {
    touch(&D::touchesBegan, 1, 100, 100);
    // Finger 2 never began a touch, so its cancel must not release what finger 1 holds.
    touch(&D::touchesCancelled, 2, 100, 100);
    EXPECT_TRUE(item->isSelected());
    touch(&D::touchesEnded, 1, 100, 100);
    EXPECT_EQ(fired, 1);
}

}  // namespace
