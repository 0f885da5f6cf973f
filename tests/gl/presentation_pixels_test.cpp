// The game on host surfaces of every shape, in pixels: a surface wider than
// 16:9 or taller than 4:3 shows the frame of the nearest of those shapes,
// centred, drawn exactly as a frame of that size, with black bars; surfaces
// between the two are the frame, pixel for pixel. A surface that changes
// during play shows the same frame scaled into it. And a frame the engine
// skips is the frame it last drew. On the content pack, in level 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "GlGameHarness.h"
#include "OffscreenGL.h"
#include "PixelStage.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "engine/Renderer.h"
#include "support/LevelDriver.h"

using namespace testing_support;

namespace {

// Level 1 after its start has settled, as a screenshot.
Frame levelShot(int width, int height, bool surface, const std::string& name) {
    GlGameHarness game(width, height, surface, HIDDENTEN_ASSET_DIR);
    EXPECT_NE(enterLevel(game, 1), nullptr);
    const std::string png = scratchFile(name);
    game.run("wait 1\nscreenshot " + png);
    return readPng(png);
}

// The part of a frame at (left, top) of this size, top row first.
Frame cut(const Frame& f, int left, int top, int width, int height) {
    Frame out;
    out.width = width;
    out.height = height;
    for (int y = 0; y < height; ++y) {
        const auto* row =
            &f.rgba[(std::size_t(top + y) * std::size_t(f.width) + std::size_t(left)) * 4];
        out.rgba.insert(out.rgba.end(), row, row + std::size_t(width) * 4);
    }
    return out;
}

// Pixels of the frame outside the rectangle that are not black.
std::size_t litOutside(const Frame& f, int left, int top, int width, int height) {
    std::size_t lit = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            if (x >= left && x < left + width && y >= top && y < top + height) continue;
            const std::uint8_t* px =
                &f.rgba[(std::size_t(y) * std::size_t(f.width) + std::size_t(x)) * 4];
            lit += px[0] != 0 || px[1] != 0 || px[2] != 0;
        }
    return lit;
}

}  // namespace

TEST(Presentation, AnOddSurfaceShowsTheNearestShapeCentredBetweenBlackBars) {
    struct Case {
        int surfaceW, surfaceH;
        int frameW, frameH;  // what the game lays itself out on
        int left, top;       // where it is drawn
    };
    const Case cases[] = {
        {2340, 1080, 1920, 1080, 210, 0},  // a phone
        {2560, 1080, 1920, 1080, 320, 0},  // a wide window
        {1280, 1024, 1280, 960, 0, 32},    // a nearly square monitor: 4:3, one scale, round coins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.surfaceW) + "x" + std::to_string(c.surfaceH));
        const std::string tag = std::to_string(c.surfaceW) + "x" + std::to_string(c.surfaceH);
        const Frame shown = levelShot(c.surfaceW, c.surfaceH, true, "surface-" + tag + ".png");
        const Frame frame = levelShot(c.frameW, c.frameH, false, "frame-" + tag + ".png");
        ASSERT_EQ(shown.width, c.surfaceW);
        ASSERT_EQ(shown.height, c.surfaceH);
        ASSERT_EQ(frame.width, c.frameW);
        EXPECT_EQ(litOutside(shown, c.left, c.top, c.frameW, c.frameH), 0u) << "the bars are black";
        // The game between the bars is the game on a frame of that size. The
        // frame's offset on the surface rounds a few filtered texels one level apart.
        const Frame inside = cut(shown, c.left, c.top, c.frameW, c.frameH);
        ASSERT_EQ(inside.rgba.size(), frame.rgba.size());
        int most = 0;
        for (std::size_t i = 0; i < inside.rgba.size(); ++i)
            most = std::max(most, std::abs(int(inside.rgba[i]) - int(frame.rgba[i])));
        EXPECT_LE(most, 1);
        EXPECT_LT(differingPixels(inside, frame), inside.rgba.size() / 4 / 1000);
    }
}

TEST(Presentation, ASurfaceBetween4To3And16To9IsTheFramePixelForPixel) {
    for (const auto& [w, h] : {std::pair{1024, 768}, {1280, 720}, {800, 480}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const std::string tag = std::to_string(w) + "x" + std::to_string(h);
        EXPECT_EQ(differingPixels(levelShot(w, h, true, "surface-" + tag + ".png"),
                                  levelShot(w, h, false, "frame-" + tag + ".png")),
                  0u);
    }
}

TEST(Presentation, ASurfaceChangedInPlayShowsTheSameFrameScaledIntoIt) {
    GlGameHarness game(1024, 768, false, HIDDENTEN_ASSET_DIR);
    ASSERT_NE(enterLevel(game, 1), nullptr);
    const std::string png = scratchFile("changed.png");
    // 1024x768 into 800x480: scale 0.625, 640x480, 80 pixels from the left.
    game.run("wait 1\nsurface 800 480\nscreenshot " + png);
    const Frame shown = readPng(png);
    ASSERT_EQ(shown.width, 800);
    ASSERT_EQ(shown.height, 480);
    EXPECT_EQ(litOutside(shown, 80, 0, 640, 480), 0u);
    EXPECT_GT(cut(shown, 80, 0, 640, 480).brightest(), 0x40)
        << "the level is drawn between the bars";
    for (const std::string& line : game.lines("log Width="))
        EXPECT_EQ(line, "log Width=1024.000000") << "the frame is what the first surface gave";
}

namespace {

// Stands in for a window's renderer: tells which frames the director drew.
class DrawnFrames : public engine::Renderer {
public:
    void drawFrame(engine::Scene*, float) override { drawn = true; }
    bool drawn = false;
};

}  // namespace

TEST(Presentation, AFrameTheEngineSkipsIsTheFrameItLastDrew) {
    DrawnFrames window;
    GlGameHarness game(512, 384);
    game.engine().director().setRenderer(&window);
    // A play: the idle menu, the tap on play, the fade, the level select, a
    // level's start and its clock, a find, a miss, the pause popup and back.
    const std::string steps[] = {
        "wait 0.5", "tap 259 257",
        "wait 1.5", designTap(hiddenten::levelselect::levelButtonPosition(1)),
        "wait 3",   findAllScript(1).substr(0, findAllScript(1).find('\n')),
        "wait 1",   "tap 5 380",
        "wait 1",   designTap(hiddenten::levellayout::kPauseButton.position),
        "wait 1.5"};
    Frame lastDrawn;
    int skipped = 0, drawn = 0;
    for (const std::string& step : steps) {
        // Frame by frame: each wait is played one step at a time.
        std::vector<std::string> lines{step};
        if (step.starts_with("wait ")) {
            lines.assign(std::size_t(std::stod(step.substr(5)) * 60 + 0.5), "wait 0.0166667");
        }
        for (const std::string& line : lines) {
            window.drawn = false;
            game.run(line);
            if (!line.starts_with("wait")) continue;
            const Frame now = captureFrame();
            if (window.drawn) {
                lastDrawn = now;
                ++drawn;
            } else {
                ++skipped;
                ASSERT_EQ(differingPixels(now, lastDrawn), 0u) << "after " << step;
            }
        }
    }
    EXPECT_GT(skipped, 200) << "the idle stretches are skipped";
    EXPECT_GT(drawn, 60) << "what moves is drawn";
    game.engine().director().setRenderer(nullptr);
}
