// The hidden things are painted into their rooms, so on a frame of any shape
// they must sit in the room as they were painted: the level screen drawn on a
// 1280x720 or 800x480 frame looks, inside every hidden thing's box, like the
// 1024x768 screen stretched as the room is stretched. A thing drawn at another
// shape than its room shows there as a seam or a broken cover. On the content
// pack, every level at its start.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "GlGameHarness.h"
#include "PixelStage.h"
#include "engine/CurrentEngine.h"
#include "support/LevelDriver.h"

using namespace testing_support;

namespace {

constexpr int kBoxMargin = 6;  // pixels around each drawn box, where a seam would show

struct LevelShot {
    Frame frame;
    std::array<engine::Rect, hiddenten::kObjectsPerLevel> boxes{};  // layer coordinates, y up
};

LevelShot shoot(int level, int width, int height) {
    GlGameHarness game(width, height, false, HIDDENTEN_ASSET_DIR);
    LevelShot shot;
    hiddenten::Level* running = enterLevel(game, level);
    EXPECT_NE(running, nullptr);
    if (!running) return shot;
    for (int k = 0; k < hiddenten::kObjectsPerLevel; ++k)
        shot.boxes[k] = running->hiddenObjects[k]->boundingBox();
    const std::string png =
        scratchFile("registration-" + std::to_string(level) + "-" + std::to_string(width) + "x" +
                    std::to_string(height) + ".png");
    game.run("wait 1\nscreenshot " + png);
    shot.frame = readPng(png);
    return shot;
}

// Channel c of the frame sampled at (x, y) in pixel centres, top row first,
// interpolated between the four nearest pixels as a stretched picture is.
float sample(const Frame& f, float x, float y, int c) {
    x = std::clamp(x, 0.0f, float(f.width - 1));
    y = std::clamp(y, 0.0f, float(f.height - 1));
    const int x0 = int(x), y0 = int(y);
    const int x1 = std::min(x0 + 1, f.width - 1), y1 = std::min(y0 + 1, f.height - 1);
    const float fx = x - float(x0), fy = y - float(y0);
    auto px = [&](int col, int row) {
        return float(f.rgba[(std::size_t(row) * std::size_t(f.width) + std::size_t(col)) * 4 + c]);
    };
    const float top = px(x0, y0) * (1 - fx) + px(x1, y0) * fx;
    const float bottom = px(x0, y1) * (1 - fx) + px(x1, y1) * fx;
    return top * (1 - fy) + bottom * fy;
}

// Mean difference of 255 over the colour channels inside the boxes (grown by the
// margin) between the frame drawn at its size and the reference stretched to it.
double meanDifferenceInBoxes(const LevelShot& drawn, const Frame& reference) {
    const Frame& f = drawn.frame;
    const float sx = float(reference.width) / float(f.width);
    const float sy = float(reference.height) / float(f.height);
    double sum = 0;
    long count = 0;
    for (const engine::Rect& box : drawn.boxes) {
        const int left = std::max(0, int(std::floor(box.origin.x)) - kBoxMargin);
        const int right =
            std::min(f.width, int(std::ceil(box.origin.x + box.size.width)) + kBoxMargin);
        const int top =
            std::max(0, f.height - int(std::ceil(box.origin.y + box.size.height)) - kBoxMargin);
        const int bottom =
            std::min(f.height, f.height - int(std::floor(box.origin.y)) + kBoxMargin);
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                for (int c = 0; c < 3; ++c) {
                    const float ref = sample(reference, (float(x) + 0.5f) * sx - 0.5f,
                                             (float(y) + 0.5f) * sy - 0.5f, c);
                    const float got =
                        f.rgba[(std::size_t(y) * std::size_t(f.width) + std::size_t(x)) * 4 + c];
                    sum += std::abs(double(got) - double(ref));
                    ++count;
                }
    }
    return count ? sum / double(count) : 0;
}

}  // namespace

TEST(Registration, EveryHiddenThingSitsInItsRoomOnFramesOfOtherShapes) {
    for (int level = 1; level <= hiddenten::kLevelCount; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const LevelShot reference = shoot(level, 1024, 768);
        ASSERT_EQ(reference.frame.width, 1024);
        for (const auto& [w, h] : {std::pair{1280, 720}, {800, 480}}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            const LevelShot drawn = shoot(level, w, h);
            ASSERT_EQ(drawn.frame.width, w);
            const double difference = meanDifferenceInBoxes(drawn, reference.frame);
            std::printf("registration: level %d at %dx%d differs by %.2f of 255 inside its boxes\n",
                        level, w, h, difference);
            EXPECT_LE(difference, 1.0);
        }
    }
}
