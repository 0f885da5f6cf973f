// What the renderer saves on fill without changing a pixel: opaque pictures
// drawn with blending off, pictures wholly under an opaque one skipped, no
// clear under a picture that covers the frame. Each frame is drawn twice, with
// the savings and as before them, and the two must be equal byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "EglOffscreen.h"
#include "FreeTypeText.h"
#include "GlesRenderer.h"
#include "PixelStage.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

using namespace testing_support;

namespace {

// A renderer of its own, so the same frame can be drawn both ways.
class TwoWayDraw {
public:
    // When no context can be made, gl_ stays null after the failed expectation, and draw() then
    // returns no bytes instead of using it.
    TwoWayDraw() {
        std::string why;
        gl_ = engine::EglOffscreen::create(why);
        EXPECT_TRUE(gl_) << "no offscreen GL on this machine: " << why;
    }
    ~TwoWayDraw() {
        if (gl_) gl_->bind(1, 1);  // the renderer's GL objects go while its context is current
        renderer_.reset();
    }

    // Draws the director's shown scene; the stats of that frame stay in last().
    std::vector<std::uint8_t> draw(bool savingFill) {
        // Size, scene and blackout are read from the director at each draw, so the caller may
        // change the scene or step the director between draws.
        const engine::Director& d = engine::director();
        const int w = int(d.winSize().width), h = int(d.winSize().height);
        if (!gl_ || !gl_->bind(w, h)) return {};
        // Made at the first draw, after the bind, so that a context is current by then; later
        // draws reuse the same renderer.
        if (!renderer_) renderer_ = std::make_unique<engine::GlesRenderer>(engine::currentEngine());
        renderer_->setViewport(w, h);
        renderer_->setSavingFill(savingFill);
        renderer_->drawFrame(d.shownScene(), d.blackout());
        last_ = renderer_->lastFrame();
        return gl_->readPixels();
    }
    const engine::RenderStats& last() const { return last_; }

private:
    std::unique_ptr<engine::EglOffscreen> gl_;
    std::unique_ptr<engine::GlesRenderer> renderer_;
    engine::RenderStats last_;
};

// The sprite's middle goes to the given point: a 40 x 30 picture at (100, 75) covers x 80 to 120
// and y 60 to 90. The expected areas below depend on this. Using a name again asks the cache for
// the same name with the same pixels.
engine::Sprite* addSprite(engine::Node& parent, const std::string& name, int w, int h,
                          std::uint32_t rgba, engine::Vec2 at) {
    auto* s =
        parent.addChild(engine::Sprite::createWithTexture(PixelStage::solid(name, w, h, rgba)));
    s->setPosition(at);
    return s;
}

// One scene and the stats expected with the savings on. The pixel counts are areas within the
// frame, summed over the quads that are drawn, so two overlapping pictures both count in full.
struct FillCase {
    const char* what;
    std::function<void(engine::Layer&)> build;  // on a 200 x 150 stage
    double opaquePixels, blendedPixels;
    std::size_t hiddenQuads;
    bool cleared;
};

const FillCase kFillCases[] = {
    {"an opaque picture goes out with blending off",
     [](engine::Layer& l) {
         // 40 x 30 gives the 1200 opaque pixels. The picture covers only part of the 200 x 150
         // frame, so the clear stays.
         addSprite(l, "fill-opaque", 40, 30, 0xff0000ff, {100, 75});
     },
     1200, 0, 0, true},
    {"a tint leaves an opaque picture opaque",
     [](engine::Layer& l) {
         addSprite(l, "fill-opaque", 40, 30, 0xff0000ff, {100, 75})->setColor({0, 128, 255});
     },
     1200, 0, 0, true},
    {"a picture with one translucent texel is blended",
     [](engine::Layer& l) {
         // solid() gives the texels alpha 254, one step short of opaque, which is enough to move
         // all 1200 pixels to the blended count.
         addSprite(l, "fill-translucent", 40, 30, 0xff0000fe, {100, 75});
     },
     0, 1200, 0, true},
    {"an opaque picture below full opacity is blended",
     [](engine::Layer& l) {
         addSprite(l, "fill-opaque", 40, 30, 0xff0000ff, {100, 75})->setOpacity(254);
     },
     0, 1200, 0, true},
    {"an opaque picture under a translucent parent is blended",
     [](engine::Layer& l) {
         // The sprite and its texture are opaque here; only the opacity handed down from the layer
         // makes the result translucent.
         l.setOpacity(128);
         addSprite(l, "fill-opaque", 40, 30, 0xff0000ff, {100, 75});
     },
     0, 1200, 0, true},
    {"what lies off the frame is not counted",
     [](engine::Layer& l) {
         // Centred on the frame's top right corner, a quarter of the picture is inside: 20 x 15 =
         // 300.
         addSprite(l, "fill-opaque", 40, 30, 0xff0000ff, {200, 150});
     },
     300, 0, 0, true},
    {"a picture wholly under an opaque one drawn later is skipped",
     [](engine::Layer& l) {
         // This one covers x 90 to 110 and y 70 to 80, inside the later picture's 80 to 120 and 60
         // to 90. Its 200 pixels are left out of the count and it is the one hidden quad.
         addSprite(l, "fill-small", 20, 10, 0x00ff00ff, {100, 75});
         addSprite(l, "fill-opaque", 40, 30, 0xff0000ff, {100, 75});
     },
     1200, 0, 1, true},
    {"one that sticks out by a pixel is drawn",
     [](engine::Layer& l) {
         // 42 wide, it covers x 79 to 121, a pixel beyond the red picture on each side. Both are
         // drawn in full: 420 + 1200 = 1620.
         addSprite(l, "fill-wide", 42, 10, 0x00ff00ff, {100, 75});
         addSprite(l, "fill-opaque", 40, 30, 0xff0000ff, {100, 75});
     },
     1620, 0, 0, true},
    {"a translucent picture hides nothing",
     [](engine::Layer& l) {
         addSprite(l, "fill-small", 20, 10, 0x00ff00ff, {100, 75});
         addSprite(l, "fill-translucent", 40, 30, 0xff0000fe, {100, 75});
     },
     200, 1200, 0, true},
    {"a skewed opaque picture hides nothing",
     [](engine::Layer& l) {
         addSprite(l, "fill-small", 20, 10, 0x00ff00ff, {100, 75});
         // A skew along x keeps the area, so both count: 200 + 1200 = 1400. The slanted picture
         // still lies over the small one, but is not used to hide it.
         addSprite(l, "fill-opaque", 40, 30, 0xff0000ff, {100, 75})->setSkewX(10);
     },
     1400, 0, 0, true},
    {"an opaque picture over the whole frame leaves out the clear and hides what is below",
     [](engine::Layer& l) {
         addSprite(l, "fill-small", 20, 10, 0x00ff00ff, {100, 75});
         // Centred on a 200 x 150 stage it covers the frame exactly, 30000 pixels. The picture
         // added before it is hidden, while the translucent one added after it is still blended on
         // top.
         addSprite(l, "fill-frame", 200, 150, 0x3366ccff, {100, 75});
         addSprite(l, "fill-translucent", 40, 30, 0xff0000fe, {100, 75});
     },
     30000, 1200, 1, false},
    {"a frame-sized picture half a pixel short still clears",
     [](engine::Layer& l) {
         // Half a pixel to the right it starts at x = 0.5, leaving 199.5 x 150 = 29925 pixels
         // inside. The uncovered strip at the left edge needs the clear.
         addSprite(l, "fill-frame", 200, 150, 0x3366ccff, {100.5f, 75});
     },
     29925, 0, 0, true},
};

}  // namespace

TEST(FillSavings,
     OpaquePicturesUnblendedHiddenOnesSkippedAndTheClearLeftOutWithThePixelsUnchanged) {
    for (const FillCase& c : kFillCases) {
        SCOPED_TRACE(c.what);
        PixelStage stage(200, 150);
        c.build(stage.layer());
        TwoWayDraw draw;
        // Both draws see the same scene, with no director frame between them, so a difference in
        // the bytes can only come from the savings.
        const std::vector<std::uint8_t> before = draw.draw(false);
        // A copy, because last() returns a reference to stats that the next draw overwrites.
        const engine::RenderStats old = draw.last();
        const std::vector<std::uint8_t> now = draw.draw(true);
        const engine::RenderStats& s = draw.last();
        // Two failed draws would both be empty and compare equal, so an empty result must stop the
        // test here.
        ASSERT_FALSE(now.empty());
        EXPECT_TRUE(before == now) << "the savings changed pixels";
        EXPECT_NEAR(s.opaquePixels, c.opaquePixels, 0.5);
        EXPECT_NEAR(s.blendedPixels, c.blendedPixels, 0.5);
        EXPECT_EQ(s.hiddenQuads, c.hiddenQuads);
        EXPECT_EQ(s.cleared, c.cleared);
        EXPECT_EQ(old.opaquePixels, 0) << "as before: everything blended";
        EXPECT_EQ(old.hiddenQuads, 0u);
        EXPECT_TRUE(old.cleared);
    }
}

TEST(FillSavings, TextsAreNeverOpaqueAndAFullBlackSheetHidesTheScene) {
    engine::FreeTypeText text;
    // The inner block ends the stage and its label while the text service is still set; only then
    // is the service taken away.
    engine::currentEngine().setTextService(&text);
    {
        PixelStage stage(200, 150);
        auto* label = stage.layer().addChild(engine::Label::create("Ten", "Arial", 30));
        label->setPosition({100, 75});
        TwoWayDraw draw;
        draw.draw(true);
        EXPECT_EQ(draw.last().opaquePixels, 0);
        EXPECT_GT(draw.last().blendedPixels, 0);
    }
    engine::currentEngine().setTextService(nullptr);

    // Half-way through a fade the sheet is fully black: nothing under it is drawn.
    PixelStage stage(200, 150);
    addSprite(stage.layer(), "fill-opaque", 40, 30, 0xff0000ff, {100, 75});
    engine::Director& d = engine::director();
    // The fade lasts one second, so full black is expected about half a second in.
    d.replaceSceneWithFade(1, engine::Scene::create());
    TwoWayDraw draw;
    // Steps of 1/120 s, at most 60 of them, reach the half second. The loop stops at the first
    // frame that is black enough, as further steps would let the scene show again.
    for (int frame = 0; frame < 60 && d.blackout() < 0.999f; ++frame) d.frame(1.0 / 120);
    ASSERT_GE(d.blackout(), 0.999f) << "the fade never reached full black at this step";
    const std::vector<std::uint8_t> before = draw.draw(false);
    const std::vector<std::uint8_t> now = draw.draw(true);
    EXPECT_TRUE(before == now);
    // The hidden quad is the red sprite. The sheet covers all 200 x 150 = 30000 pixels, counts as
    // opaque and makes the clear needless.
    EXPECT_EQ(draw.last().hiddenQuads, 1u);
    EXPECT_FALSE(draw.last().cleared);
    EXPECT_EQ(draw.last().opaquePixels, 30000);
}

TEST(FillSavings, TheTransparentBoxOfALargePictureIsLeftOutWhereItsTexelsLandOneToOne) {
    // A 300 x 300 frame, 40 texels wide, around a transparent opening.
    std::vector<std::uint8_t> px(300 * 300 * 4, 0);
    // Texels 40 to 259 both ways stay all zero, which leaves the transparent opening of 220 x 220.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            if (x < 40 || x >= 260 || y < 40 || y >= 260) {
                std::uint8_t* p = &px[std::size_t(y * 300 + x) * 4];
                // Red and green change with x and y, wrapping past 255, so a strip drawn a texel
                // out of place would change bytes. Alpha is 255 in the left 20 columns and 180 in
                // the rest of the border, so the picture as a whole has to be blended.
                p[0] = std::uint8_t(x);
                p[1] = std::uint8_t(y);
                p[2] = 200;
                p[3] = x < 20 ? 255 : 180;
            }
    engine::Texture* frame =
        engine::textures().addPixels("fill-open-frame", 300, 300, std::move(px));
    struct Placement {
        const char* what;
        engine::Vec2 at;
        float scale;
        bool leftOut;
    };
    // At (200, 200) the picture spans 50 to 350, on whole pixels. Half a pixel of shift or a scale
    // of 1.1 puts its texels between pixels, and it must then be drawn whole.
    const Placement placements[] = {
        {"one to one", {200, 200}, 1, true},
        {"off the pixel grid", {200.5f, 200}, 1, false},
        {"scaled", {200, 200}, 1.1f, false},
    };
    for (const Placement& p : placements) {
        SCOPED_TRACE(p.what);
        PixelStage stage(400, 400);
        addSprite(stage.layer(), "fill-under", 400, 400, 0x3366ccff, {200, 200});
        auto* s = stage.layer().addChild(engine::Sprite::createWithTexture(frame));
        s->setPosition(p.at);
        s->setScale(p.scale);
        TwoWayDraw draw;
        const std::vector<std::uint8_t> before = draw.draw(false);
        const std::vector<std::uint8_t> now = draw.draw(true);
        ASSERT_FALSE(now.empty());
        EXPECT_TRUE(before == now) << "leaving the box out changed pixels";
        // The whole picture is 90000 pixels, or 108900 at scale 1.1, where its 330 x 330 still
        // fits the stage. Without the opening it is 90000 - 47524 = 42476.
        const double whole = 300.0 * 300 * p.scale * p.scale;
        const double opening = 218.0 * 218;  // a texel in from the transparent 220 x 220
        EXPECT_NEAR(draw.last().blendedPixels, p.leftOut ? whole - opening : whole, 1);
        EXPECT_EQ(draw.last().quads, p.leftOut ? 5u : 2u)
            << "the backdrop, and the frame whole or in four strips";
    }
}
