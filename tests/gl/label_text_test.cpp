// Labels through FreeType: the font "Arial" is Liberation Sans, sizes are
// exact, one (text, font, size) is rasterised once and shared, pixels of old
// texts are let go beyond a budget, bad fonts give one error line, and a
// label's text shows in its colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "FreeTypeText.h"
#include "GlGameHarness.h"
#include "OffscreenGL.h"
#include "PixelStage.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Texture.h"

using namespace testing_support;

namespace {

// Collects the current engine's log lines for as long as it lives. The sink holds a pointer to
// this object, so the object must stay where it was made, and the destructor takes the sink away
// before the lines are gone.
class LogLines {
public:
    LogLines() {
        engine::currentEngine().setEventSink(
            engine::logLinesTo([this](std::string_view l) { lines.emplace_back(l); }));
    }
    ~LogLines() { engine::currentEngine().setEventSink(nullptr); }
    std::vector<std::string> lines;
};

// What the current engine tells a text service it asks directly, as a label would.
engine::TextContext now() { return {engine::currentEngine(), engine::director().frames()}; }

}  // namespace

TEST(TextService, ArialIsLiberationSans) {
    // Only part of the path is compared, so the folder and the file's extension do not matter.
    const std::string path = engine::locateFont("Arial", engine::textures());
    EXPECT_NE(path.find("LiberationSans-Regular"), std::string::npos) << path;
}

TEST(TextService, LabelSizeIsTheUnhintedWidthAndTheLineHeight) {
    engine::FreeTypeText text;
    engine::currentEngine().setTextService(&text);
    // A label is measured when it is created, so the service is needed for this one call and is
    // taken away before the sizes are checked. Four digits and a colon give (4 x 0.556 + 0.278) x
    // 35 = 87.57, rounded up to the 88 expected below.
    auto clock = engine::Label::create("00:00", "Arial", 35);
    engine::currentEngine().setTextService(nullptr);
    // Liberation Sans digits advance 0.556 em and the colon 0.278 em: 87.6 px at 35.
    EXPECT_EQ(clock->contentSize().width, 88);
    EXPECT_GE(clock->contentSize().height, 39);
    EXPECT_LE(clock->contentSize().height, 41);
}

TEST(TextService, OneTextFontAndSizeIsRasterisedOnceAndShared) {
    engine::FreeTypeText text;
    engine::currentEngine().setTextService(&text);
    auto a = engine::Label::create("+10", "Arial", 30);
    auto b = engine::Label::create("+10", "Arial", 30);
    auto bigger = engine::Label::create("+10", "Arial", 40);
    // The same pointer, not just equal pixels: the two labels share one texture object, while the
    // text at size 40 gets its own.
    EXPECT_EQ(a->texture(), b->texture());
    EXPECT_NE(a->texture(), bigger->texture());
    EXPECT_EQ(text.rasterisations(), 0u) << "measured, not yet drawn";
    text.fillPixels(*a->texture(), now());
    // This is the texture filled by the line before, so its pixels are there already and the count
    // stays at 1.
    text.fillPixels(*b->texture(), now());
    EXPECT_EQ(text.rasterisations(), 1u);
    EXPECT_EQ(a->texture()->rgba.size(), std::size_t(a->texture()->width * a->texture()->height * 4));
    engine::currentEngine().setTextService(nullptr);
}

TEST(TextService, OldTextsLoseTheirPixelsBeyondTheBudgetAndGetThemBackWhenDrawn) {
    // The second argument is the budget in bytes. The clock text measures about 88 x 40, some
    // 14000 bytes at 4 per texel, so the budget has room for a couple of the sixty texts drawn
    // here.
    engine::FreeTypeText text(engine::locateFont, 40000);
    engine::Texture* first = text.render("00:00", "Arial", 35, now());
    text.fillPixels(*first, now());
    // A copy, because the texture's own bytes are emptied later and the refilled ones are compared
    // with these.
    const std::vector<std::uint8_t> pixels = first->rgba;
    for (int second = 1; second < 60; ++second) {
        // now() passes on director().frames(), so the director has to step before the calls below
        // ask for it.
        engine::director().frame(1.0 / 60);  // a new frame, as the clock ticks
        char clock[8];
        // The seconds stop at 59, so the text is five characters and a terminating zero, within
        // the 8 bytes.
        std::snprintf(clock, sizeof clock, "00:%02d", second);
        text.fillPixels(*text.render(clock, "Arial", 35, now()), now());
        EXPECT_LE(text.pixelBytes(), 40000u);
    }
    EXPECT_TRUE(first->rgba.empty());
    // Asking for the same text, font and size finds the old texture, so pointers held by labels
    // stay good. Only fillPixels brings the pixels back, and they must match the first ones byte
    // for byte.
    EXPECT_EQ(text.render("00:00", "Arial", 35, now()), first)
        << "the texture object outlives its pixels";
    text.fillPixels(*first, now());
    EXPECT_EQ(first->rgba, pixels);
}

TEST(TextService, NoFontGivesOneErrorLineAndEmptyLabels) {
    LogLines log;
    // An empty path is how the locator says that it found no font.
    engine::FreeTypeText text(
        [](const std::string&, const engine::TextureCache&) { return std::string(); });
    engine::currentEngine().setTextService(&text);
    auto a = engine::Label::create("0", "Arial", 35);
    auto b = engine::Label::create("00:00", "Arial", 35);
    engine::currentEngine().setTextService(nullptr);
    EXPECT_EQ(a->contentSize().width, 0);
    EXPECT_EQ(b->contentSize().width, 0);
    // Both labels ask for the same font, yet there is one line: the failure is reported once, not
    // for each label.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("error: no font found for \"Arial\""), std::string::npos) << log.lines[0];
}

TEST(TextService, CorruptFontGivesOneErrorLine) {
    const std::string bad = scratchFile("corrupt.ttf");
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the service opens the file.
    std::ofstream(bad) << "this is not a font at all";
    LogLines log;
    // The locator refers to the path above, which is declared first and so outlives the service.
    engine::FreeTypeText text([&](const std::string&, const engine::TextureCache&) { return bad; });
    engine::currentEngine().setTextService(&text);
    auto a = engine::Label::create("12", "Broken", 35);
    auto b = engine::Label::create("34", "Broken", 35);
    engine::currentEngine().setTextService(nullptr);
    EXPECT_EQ(a->contentSize().width, 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("cannot be loaded"), std::string::npos) << log.lines[0];
}

TEST(TextService, OddSizesAndBrokenUtf8StayHarmless) {
    LogLines log;
    engine::FreeTypeText text;
    engine::currentEngine().setTextService(&text);
    auto zero = engine::Label::create("x", "Arial", 0);
    // The bytes 0xff and 0xfe occur nowhere in valid UTF-8. The literal is split before the b
    // because b is a hex digit and would otherwise be read as part of the escape.
    auto broken = engine::Label::create("a\xff\xfe" "b", "Arial", 30);
    engine::currentEngine().setTextService(nullptr);
    EXPECT_EQ(zero->contentSize().width, 0);
    EXPECT_GT(broken->contentSize().width, 0);
    text.fillPixels(*broken->texture(), now());
    EXPECT_FALSE(broken->texture()->rgba.empty());
    // The one line is about the size of 0, so the broken UTF-8 is drawn without a report.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("label size 0"), std::string::npos) << log.lines[0];
}

TEST(LabelPixels, TheTextShowsInItsColourInsideItsBox) {
    engine::FreeTypeText text;
    PixelStage stage;
    engine::currentEngine().setTextService(&text);
    auto* label = stage.layer().addChild(engine::Label::create("HIH", "Arial", 40));
    label->setPosition({100, 75});
    label->setColor({255, 255, 0});
    // The layer is not moved or scaled, so the box in the layer's coordinates can be compared with
    // window points.
    const engine::Rect box = label->boundingBox();
    const Frame f = stage.capture();
    engine::currentEngine().setTextService(nullptr);
    int solid = 0, lit = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const Rgb c = f.at(x, y);
            // Nothing else is on the stage, so a pixel that is not black belongs to the text.
            if (c == Rgb{}) continue;
            ++lit;
            // The middle of the pixel is tested, half a unit from its corner, so pixels along the
            // box's edge are not misjudged.
            EXPECT_TRUE(box.containsPoint({x + 0.5f, y + 0.5f})) << x << "," << y;
            EXPECT_LE(std::abs(c.r - c.g), 2) << "yellow, dimmed only by coverage: " << toString(c);
            EXPECT_EQ(c.b, 0);
            if (near(c, {255, 255, 0})) ++solid;
        }
    EXPECT_GT(solid, 100) << "the stems of H and I are fully covered";
    // There must be dimmer pixels besides the solid ones: the edges of the glyphs are smoothed.
    EXPECT_GT(lit, solid);
}

TEST(LabelPixels, ATextLargerThanTheTextPageAsItStartsIsDrawnWhole) {
    // The text page starts small (a screen's labels); a text taller and wider
    // than it makes it grow, and the labels drawn before it are drawn again.
    engine::offscreenDropContext(
        engine::currentEngine());  // a text page as it starts, not as earlier tests left it
    engine::FreeTypeText text;
    PixelStage stage(1600, 600);
    engine::currentEngine().setTextService(&text);
    auto* small = stage.layer().addChild(engine::Label::create("00:01", "Arial", 35));
    small->setPosition({100, 550});
    small->setColor({0, 0, 255});
    // Puts the small text on the page while the page still has its starting size. The frame is not
    // looked at; without this draw both texts would be new in the same frame and nothing would
    // have to be drawn again.
    stage.capture();
    auto* big = stage.layer().addChild(engine::Label::create("IIIIIIIIII", "Arial", 400));
    big->setPosition({800, 250});
    big->setColor({255, 255, 0});
    const Frame f = stage.capture();
    engine::currentEngine().setTextService(nullptr);
    // Makes sure the text really is beyond 1024 x 256, so that the page size checked next, 2048 x
    // 512 at 4 bytes a texel, comes from growth.
    ASSERT_GT(big->contentSize().width, 1024);
    ASSERT_GT(big->contentSize().height, 256);
    EXPECT_EQ(engine::offscreenLastFrame(engine::currentEngine()).textPageBytes, 2048u * 512 * 4);
    // The stems of the I's, solid yellow in the middle of the big text, and the small one's blue.
    int yellow = 0;
    // Row 250 runs through the middle of the big label, and each near() adds 0 or 1, so this
    // counts yellow pixels along one line.
    for (int x = 0; x < 1600; ++x) yellow += near(f.at(x, 250), {255, 255, 0});
    EXPECT_GT(yellow, 200);
    int blue = 0;
    const engine::Rect box = small->boundingBox();
    // Yellow has no blue in it, so the pixels counted here can only come from the small label.
    for (int y = int(box.minY()); y < int(box.maxY()); ++y)
        for (int x = int(box.minX()); x < int(box.maxX()); ++x) blue += f.at(x, y).b > 200 && f.at(x, y).r < 50;
    EXPECT_GT(blue, 30);
}

TEST(LabelPixels, MoreTextThanTheTextPageHoldsIsStillDrawn) {
    // 160 big texts do not fit one text page: it is emptied midway through the frame.
    engine::FreeTypeText text;
    PixelStage stage(1000, 800);
    engine::currentEngine().setTextService(&text);
    std::vector<engine::Label*> labels;
    for (int i = 0; i < 160; ++i) {
        auto* l = stage.layer().addChild(engine::Label::create("WWW" + std::to_string(i), "Arial", 100));
        // Eight columns 110 apart and twenty rows 30 apart: the last label, i = 159, sits at (870,
        // 630). The labels overlap heavily, which does not matter as only the first one is
        // examined.
        l->setPosition({float(100 + (i % 8) * 110), float(60 + (i / 8) * 30)});
        l->setColor(i == 0 ? engine::Color3B{255, 0, 0} : engine::Color3B{0, 255, 0});
        labels.push_back(l);
    }
    labels[0]->setPosition({500, 740});  // alone at the top: the others reach up to y 687
    // One entry for each pixel of the first label's box, row by row, so two masks are equal only
    // if the red pixels are in the same places.
    auto redInFirstBox = [&](const Frame& f) {
        std::vector<bool> mask;
        const engine::Rect box = labels[0]->boundingBox();
        for (int y = int(box.minY()); y < int(box.maxY()); ++y)
            for (int x = int(box.minX()); x < int(box.maxX()); ++x) mask.push_back(near(f.at(x, y), {255, 0, 0}));
        return mask;
    };
    // The others are hidden, not removed, so the reference frame shows the very same first label
    // at the same place.
    for (std::size_t i = 1; i < labels.size(); ++i) labels[i]->setVisible(false);
    const auto alone = redInFirstBox(stage.capture());
    for (std::size_t i = 1; i < labels.size(); ++i) labels[i]->setVisible(true);
    const auto crowded = redInFirstBox(stage.capture());
    engine::currentEngine().setTextService(nullptr);
    // Two masks without any red would also be equal, so the text must first be shown to be there.
    EXPECT_GT(std::count(alone.begin(), alone.end(), true), 200);
    EXPECT_TRUE(alone == crowded) << "the first text was sent before its page was emptied and refilled";
}
