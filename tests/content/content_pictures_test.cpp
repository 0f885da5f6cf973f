// The content pack's pictures, checked as the game will load them: every file
// the code names (taken from the game's tables through the manifest) exists,
// decodes and has a size that works where the game puts it; at 1024 x 768 no
// two buttons of a screen overlap and every hidden object lies inside the
// play area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ContentFiles.h"

namespace {

using content::ImageUse;
using content::Role;
using content::Screen;
using namespace content_test;
namespace layout = hiddenten::levellayout;

// A box on the design grid, y up; edges count as inside, as in the game's hit tests.
struct Box {
    double left, bottom, right, top;
    bool overlaps(const Box& o) const {
        return left <= o.right && o.left <= right && bottom <= o.top && o.bottom <= top;
    }
};

// At 1024 x 768 every scale is 1, so an image's box is its size around its centre.
Box boxOf(const ImageUse& u) {
    const Image& i = image(u.file);
    return {u.at.x - i.width / 2.0, u.at.y - i.height / 2.0, u.at.x + i.width / 2.0, u.at.y + i.height / 2.0};
}

std::string describe(const ImageUse& u) {
    return u.file + (u.level ? " (level " + std::to_string(u.level) + ")" : "");
}

TEST(ContentPack, HasEveryFileTheCodeNames) {
    const auto names = everyFileName();
    // 31 interface images, 15 level buttons, 15 x 21 level files, 4 effects, 2 tracks, 2 effects files.
    EXPECT_EQ(names.size(), 31u + 15 + 15 * 21 + 4 + 2 + 2);
    for (const std::string& n : names) {
        std::error_code ec;
        EXPECT_GT(std::filesystem::file_size(pathOf(n), ec), 0u) << n << " is missing or empty";
    }
}

TEST(ContentPack, EveryImageDecodesAndFitsWhereTheGamePutsIt) {
    const Box window{0, 0, 1024, 768};
    const Box play{layout::kPlayLeft, layout::kPlayBottom, layout::kPlayRight, layout::kPlayTop};
    for (const ImageUse& u : content::imageUses()) {
        SCOPED_TRACE(describe(u));
        const Image& i = image(u.file);
        ASSERT_TRUE(i.ok) << "does not decode";
        const Box b = boxOf(u);
        switch (u.role) {
            case Role::FullWindow:
                if (u.scale ==
                    hiddenten::Scale::Stretched) {  // a sheet stretched over the window: small, 4:3
                    EXPECT_LE(i.width, 256);
                    EXPECT_EQ(i.width * 3, i.height * 4);
                    break;
                }
                EXPECT_EQ(i.width, 1024);
                EXPECT_EQ(i.height, 768);
                break;
            case Role::Picture:  // must fill the frame's opening over the play area
                EXPECT_LE(b.left, play.left);
                EXPECT_GE(b.right, play.right);
                EXPECT_LE(b.bottom, play.bottom);
                EXPECT_GE(b.top, play.top);
                break;
            case Role::HiddenObject:
                EXPECT_GE(std::max(i.width, i.height), 40);
                EXPECT_LE(std::max(i.width, i.height), 90);
                EXPECT_GT(b.left, play.left);
                EXPECT_LT(b.right, play.right);
                EXPECT_GT(b.bottom, play.bottom);
                EXPECT_LT(b.top, play.top);
                break;
            case Role::Thumbnail:  // the bottom strip, below the play area
                EXPECT_GE(b.left, window.left);
                EXPECT_LE(b.right, window.right);
                EXPECT_GE(b.bottom, window.bottom);
                EXPECT_LT(b.top, play.bottom);
                break;
            case Role::Button:
            case Role::Decoration:
                EXPECT_GE(b.left, window.left);
                EXPECT_LE(b.right, window.right);
                EXPECT_GE(b.bottom, window.bottom);
                EXPECT_LE(b.top, window.top);
                break;
        }
    }
}

// Transparent pixels count for the hit test, so a cut-out carries none as a border.
TEST(ContentPack, HiddenObjectsAreCroppedTightly) {
    for (const ImageUse& u : content::imageUses()) {
        if (u.role != Role::HiddenObject) continue;
        SCOPED_TRACE(describe(u));
        const Image& i = image(u.file);
        ASSERT_TRUE(i.ok);
        bool top = false, bottom = false, left = false, right = false;
        for (int x = 0; x < i.width; ++x) top |= i.alpha(x, 0) > 0, bottom |= i.alpha(x, i.height - 1) > 0;
        for (int y = 0; y < i.height; ++y) left |= i.alpha(0, y) > 0, right |= i.alpha(i.width - 1, y) > 0;
        EXPECT_TRUE(top && bottom && left && right);
    }
}

TEST(ContentPack, TheFrameShowsThePictureThroughItsOpeningOnly) {
    const Image& frame = image(layout::kPlayPanel.image);
    ASSERT_TRUE(frame.ok);
    auto alphaAt = [&](double x, double y) { return frame.alpha(int(x), int(768 - y)); };
    // Inside the play area, away from its rounded corners: clear.
    for (double x = layout::kPlayLeft + 12; x < layout::kPlayRight - 12; x += 37)
        for (double y = layout::kPlayBottom + 12; y < layout::kPlayTop - 12; y += 29)
            ASSERT_EQ(alphaAt(x, y), 0) << "at " << x << "," << y;
    // The strip, the top bar and the sides: opaque.
    for (auto [x, y] : {std::pair{5.0, 400.0}, {1019.0, 400.0}, {512.0, 5.0}, {512.0, 760.0},
                        {layout::kTimeLabel.x, layout::kTimeLabel.y}})
        EXPECT_EQ(alphaAt(x, y), 255) << "at " << x << "," << y;
}

// The tap targets of one screen: what is drawn on every level's screen
// joins each level's own. Variants taking turns at one place are not pairs.
std::map<std::pair<Screen, int>, std::vector<ImageUse>> targetsByScreen() {
    std::map<std::pair<Screen, int>, std::vector<ImageUse>> screens;
    const auto uses = content::imageUses();
    for (const ImageUse& u : uses) {
        if (u.role != Role::Button && u.role != Role::Thumbnail) continue;
        if (u.level != 0) {
            screens[{u.screen, u.level}].push_back(u);
            continue;
        }
        const bool perLevel = u.screen == Screen::LevelScreen || u.screen == Screen::CompletionBoard;
        if (!perLevel) screens[{u.screen, 0}].push_back(u);
        else
            for (int n = 1; n <= hiddenten::kLevelCount; ++n) screens[{u.screen, n}].push_back(u);
    }
    return screens;
}

TEST(ContentPack, NoTwoButtonsOfAScreenOverlap) {
    const auto screens = targetsByScreen();
    EXPECT_EQ(screens.size(), 4u + 15 + 15);  // menu, level select, two popups; 15 level screens, 15 boards
    for (const auto& [key, targets] : screens) {
        for (std::size_t a = 0; a < targets.size(); ++a)
            for (std::size_t b = a + 1; b < targets.size(); ++b) {
                const ImageUse &x = targets[a], &y = targets[b];
                if (x.variant != 0 && x.variant == y.variant) continue;
                EXPECT_FALSE(boxOf(x).overlaps(boxOf(y))) << describe(x) << " and " << describe(y);
            }
    }
}

// The level screen's labels sit in the bottom strip; the game writes "00:00",
// a score such as "-100" and "*" in Arial 35 there (widths of Liberation Sans).
TEST(ContentPack, TheStripLeavesRoomForTheLabels) {
    struct Label {
        hiddenten::DesignPoint at;
        double width;
    };
    const double em = layout::kLabelSize, height = em * 1.15;
    const Label labels[] = {{layout::kTimeLabel, 2.5 * em}, {layout::kScoreLabel, 2.3 * em},
                            {layout::kHintCountLabel, 0.5 * em}};
    for (const auto& [key, targets] : targetsByScreen()) {
        if (key.first != Screen::LevelScreen) continue;
        for (const Label& l : labels) {
            const Box box{l.at.x - l.width / 2, l.at.y - height / 2, l.at.x + l.width / 2, l.at.y + height / 2};
            EXPECT_LT(box.top, layout::kPlayBottom);
            for (const ImageUse& t : targets)
                EXPECT_FALSE(box.overlaps(boxOf(t))) << "label at " << l.at.x << " and " << describe(t);
        }
    }
}

TEST(ContentPack, HiddenObjectsOfALevelDoNotOverlap) {
    std::map<int, std::vector<ImageUse>> levels;
    for (const ImageUse& u : content::imageUses())
        if (u.role == Role::HiddenObject) levels[u.level].push_back(u);
    ASSERT_EQ(levels.size(), std::size_t(hiddenten::kLevelCount));
    for (const auto& [level, objects] : levels) {
        ASSERT_EQ(objects.size(), std::size_t(hiddenten::kObjectsPerLevel));
        for (std::size_t a = 0; a < objects.size(); ++a)
            for (std::size_t b = a + 1; b < objects.size(); ++b)
                EXPECT_FALSE(boxOf(objects[a]).overlaps(boxOf(objects[b])))
                    << describe(objects[a]) << " and " << describe(objects[b]);
    }
}

}  // namespace
