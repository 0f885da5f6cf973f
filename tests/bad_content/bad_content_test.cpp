// Broken content, one file at a time: for each kind the game loads (picture,
// particle file, sound, font) a missing, an empty and a corrupt file each give
// one clear error line naming it, and a level is still played to a find.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SdlMixerAudio.h"
#include "engine/Engine.h"
#include "engine/Audio.h"
#include "engine/Label.h"
#include "FreeTypeText.h"
#include "support/GameHarness.h"
#include "support/LevelDriver.h"

namespace fs = std::filesystem;
using testing_support::GameHarness;

namespace {

enum class Damage { Missing, Empty, Corrupt };

struct BadFile {
    const char* file;
    Damage damage;
};

// Every file is one the path below loads: level 1's screen, a hint, a find.
const BadFile kCases[] = {
    {"hint_button.png", Damage::Missing},        {"hint_button.png", Damage::Empty},
    {"level_1_scene_02.png", Damage::Corrupt},   {"hideen_obj_hint_partical.plist", Damage::Missing},
    {"Right_click.plist", Damage::Empty},        {"Right_click.plist", Damage::Corrupt},
    {"Correct_tap.wav", Damage::Missing},        {"Button Tap.wav", Damage::Empty},
    {"BGM_Level.mp3", Damage::Corrupt},          {"font.ttf", Damage::Missing},
    {"font.ttf", Damage::Empty},                 {"font.ttf", Damage::Corrupt},
};

const char* name(Damage d) { return d == Damage::Missing ? "missing" : d == Damage::Empty ? "empty" : "corrupt"; }

// A copy of the content pack (by links) with one file damaged.
std::string packWith(const BadFile& bad) {
    // One folder per process: test runs of other builds on this machine use the same names.
    const std::string dir = fs::temp_directory_path() / ("hiddenten-bad-" + std::to_string(getpid()) + "-" +
                                                         std::string(name(bad.damage)) + "-" + bad.file);
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(HIDDENTEN_ASSET_DIR))
        if (entry.path().filename() != bad.file) fs::create_symlink(entry.path(), dir / entry.path().filename());
    if (bad.damage == Damage::Empty) std::ofstream(dir + "/" + bad.file);
    if (bad.damage == Damage::Corrupt) std::ofstream(dir + "/" + bad.file) << "\x89PNG garbage <plist><dict> RIFF";
    return dir;
}

}  // namespace

TEST(BadContent, EachBrokenFileGivesOneErrorLineAndTheLevelGoesOn) {
    ASSERT_TRUE(fs::exists(std::string(HIDDENTEN_ASSET_DIR) + "/play_bg.png")) << "build the assets first";
    for (const BadFile& bad : kCases) {
        SCOPED_TRACE(std::string(name(bad.damage)) + " " + bad.file);
        const std::string dir = packWith(bad);
        // In the font cases the labels' font is that file of the pack.
        const bool fontCase = bad.file == std::string("font.ttf");
        engine::FreeTypeText text([&](const std::string& family) {
            return fontCase ? dir + "/font.ttf" : engine::locateFont(family);
        });
        engine::SdlMixerAudio mixer;
        {
            GameHarness game(testing_support::HarnessOptions{1024, 768, dir, {}, &text, &mixer});
            auto* level = testing_support::enterLevel<1>(game);
            ASSERT_NE(level, nullptr);
            game.run(testing_support::designTap(513, 43) + "\nwait 0.1");  // hint
            game.run(testing_support::designTap(354, 376) + "\nwait 1");   // object 1
            EXPECT_EQ(level->rightCount, 1);
            EXPECT_TRUE(game.has("log right count is 1"));
            std::vector<std::string> errors;
            for (const std::string& line : game.lines("log error"))
                if (line.find(bad.file) != std::string::npos)
                    errors.push_back(line);
            EXPECT_EQ(errors.size(), 1u) << ::testing::PrintToString(game.lines("log error"));
        }
        fs::remove_all(dir);
    }
}
