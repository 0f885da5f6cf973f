// Broken content, one file at a time: for each kind the game loads (picture,
// particle file, sound, font) a missing, an empty and a corrupt file each give
// one clear error line naming it, and a level is still played to a find.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FreeTypeText.h"
#include "SdlMixerAudio.h"
#include "engine/Audio.h"
#include "engine/CurrentEngine.h"
#include "engine/Engine.h"
#include "engine/Label.h"
#include "support/GameHarness.h"
#include "support/LevelDriver.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;
using testing_support::GameHarness;

namespace {

// Fifo: a named pipe no one writes to. Endless: a link to /dev/zero. Huge: a
// sparse file far past any real one. Folder: a folder with the file's name.
enum class Damage { Missing, Empty, Corrupt, Fifo, Endless, Huge, Folder };

struct BadFile {
    const char* file;
    Damage damage;
};

// Every file is one the path below loads: level 1's screen, a hint, a find.
const BadFile kCases[] = {
    {"hint_button.png", Damage::Missing},
    {"hint_button.png", Damage::Empty},
    {"level_1_scene_02.png", Damage::Corrupt},
    {"hideen_obj_hint_partical.plist", Damage::Missing},
    {"Right_click.plist", Damage::Empty},
    {"Right_click.plist", Damage::Corrupt},
    {"Correct_tap.wav", Damage::Missing},
    {"Button Tap.wav", Damage::Empty},
    {"BGM_Level.mp3", Damage::Corrupt},
    {"font.ttf", Damage::Missing},
    {"font.ttf", Damage::Empty},
    {"font.ttf", Damage::Corrupt},
    {"play_bg.png", Damage::Fifo},
    {"level_1_thub_object_03.png", Damage::Endless},
    {"level_1_scene_04.png", Damage::Huge},
    {"hint_button.png", Damage::Folder},
    {"Right_click.plist", Damage::Fifo},
    {"hideen_obj_hint_partical.plist", Damage::Endless},
    {"Correct_tap.wav", Damage::Endless},
    {"Button Tap.wav", Damage::Fifo},
    {"BGM_Level.mp3", Damage::Endless},
    {"BGM_Level.mp3", Damage::Fifo},
    {"font.ttf", Damage::Fifo},
    {"font.ttf", Damage::Endless},
};

const char* name(Damage d) {
    static const char* const kNames[] = {"missing", "empty", "corrupt", "fifo",
                                         "endless", "huge",  "folder"};
    return kNames[int(d)];
}

// Fills dir with a copy of the content pack (by links) with one file damaged.
void packWith(const std::string& dir, const BadFile& bad) {
    for (const auto& entry : fs::directory_iterator(HIDDENTEN_ASSET_DIR))
        if (entry.path().filename() != bad.file)
            fs::create_symlink(entry.path(), dir / entry.path().filename());
    if (bad.damage == Damage::Empty) std::ofstream(dir + "/" + bad.file);
    const std::string path = dir + "/" + bad.file;
    if (bad.damage == Damage::Corrupt) std::ofstream(path) << "\x89PNG garbage <plist><dict> RIFF";
    if (bad.damage == Damage::Fifo) {
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    }
    if (bad.damage == Damage::Endless) fs::create_symlink("/dev/zero", path);
    if (bad.damage == Damage::Huge) {
        std::ofstream(path) << "\x89PNG";
        fs::resize_file(path, std::uintmax_t(1) << 36);  // 64 GiB, sparse
    }
    if (bad.damage == Damage::Folder) fs::create_directory(path);
}

}  // namespace

TEST(BadContent, EachBrokenFileGivesOneErrorLineAndTheLevelGoesOn) {
    ASSERT_TRUE(fs::exists(std::string(HIDDENTEN_ASSET_DIR) + "/play_bg.png"))
        << "build the assets first";
    for (const BadFile& bad : kCases) {
        SCOPED_TRACE(std::string(name(bad.damage)) + " " + bad.file);
        const testing_support::ScratchFolder pack("hiddenten-bad");
        const std::string dir = pack.path().string();
        packWith(dir, bad);
        // In the font cases the labels' font is that file of the pack.
        const bool fontCase = bad.file == std::string("font.ttf");
        engine::FreeTypeText text(
            [&](const std::string& family, const engine::TextureCache& files) {
                return fontCase ? dir + "/font.ttf" : engine::locateFont(family, files);
            });
        {
            GameHarness game(
                testing_support::HarnessOptions{1024, 768, dir, {}, &text, nullptr, false});
            // The mixer plays for the game's engine: it reads the damaged pack
            // and says so in that engine's trace. It goes before the game, so
            // the game forgets it first.
            engine::SdlMixerAudio mixer(game.engine());
            struct Installed {
                engine::Engine& engine;
                ~Installed() { engine.setAudioBackend(nullptr); }
            } installed{game.engine()};
            game.engine().setAudioBackend(&mixer);
            auto* level = testing_support::enterLevel(game, 1);
            ASSERT_NE(level, nullptr);
            game.run(testing_support::designTap(513, 43) + "\nwait 0.1");  // hint
            game.run(testing_support::designTap(354, 376) + "\nwait 1");   // object 1
            EXPECT_EQ(level->rightCount, 1);
            EXPECT_TRUE(game.has("log right count is 1"));
            std::vector<std::string> errors;
            for (const std::string& line : game.lines("log error"))
                if (line.find(bad.file) != std::string::npos) errors.push_back(line);
            EXPECT_EQ(errors.size(), 1u) << ::testing::PrintToString(game.lines("log error"));
        }
    }
}
