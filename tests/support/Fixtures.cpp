/*
 * Keeps one table of image names and sizes and turns it into a folder of solid-colour PNGs, two
 * particle files and a font. Size lookups and the written files both come from that table, so a
 * test can compute a button's edges from the numbers here. The folder is made at the first call to
 * fixtureDir, filled under a temporary name and then renamed, and its path is kept for the rest of
 * the process. damagedPngBytes reads its picture back from that folder, so calling it can trigger
 * the writing too.
 */
#include "support/Fixtures.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "FreeTypeText.h"
#include "levels/LevelCatalogue.h"
#include "scenes/LevelSelectLayout.h"

namespace testing_support {
namespace {

std::vector<FixtureImage> makeTable() {
    std::vector<FixtureImage> t = {
        // main menu
        {"bg.png", 1024, 768},
        {"name.png", 400, 120},
        {"fb.png", 80, 80},
        {"tw.png", 80, 80},
        {"play_button.png", 200, 90},
        {"more_button.png", 160, 80},
        {"sound.png", 100, 100},
        {"mute_sound.png", 100, 100},
        // level select
        {"level_back_button.png", 120, 60},
        {"level_label.png", 300, 60},
        {"level_board.png", 900, 500},
        // level screen
        {"play_bg.png", 1024, 768},
        {"hint_button.png", 90, 70},
        {"home_button.png", 60, 50},
        {"pause_button.png", 60, 50},
        {"sound_button.png", 60, 50},
        {"muteSound.png", 60, 50},
        // popups and the completion board
        {"level_complete_bg.png", 1024, 768},
        {"msg.png", 500, 300},
        {"pause_msg.png", 600, 320},
        {"home_button1.png", 100, 60},
        {"home_resume.png", 100, 60},
        {"pause_resume.png", 100, 60},
        {"pause_home.png", 100, 60},
        {"pause_restart.png", 100, 60},
        {"complete_board.png", 700, 500},
        {"restart_level.png", 100, 60},
        {"go_to_home.png", 100, 60},
        {"next_level.png", 100, 60},
        {"fb1.png", 80, 80},
        {"tw1.png", 80, 80},
    };
    // File names come from the game's own naming functions, so the fixtures follow a change of
    // naming there. A level adds its button and its picture, then a thumbnail and a hidden object
    // for each k: 2 + 2 * kObjectsPerLevel entries.
    for (int level = 1; level <= hiddenten::kLevelCount; ++level) {
        t.push_back({hiddenten::levelselect::levelButtonFile(level), 120, 100});
        t.push_back({hiddenten::levelPictureFile(level), 1000, 560});
        for (int k = 1; k <= hiddenten::kObjectsPerLevel; ++k) {
            t.push_back({hiddenten::thumbFile(level, k), 60, 50});
            t.push_back({hiddenten::hiddenObjectFile(level, k), 40, 40});
        }
    }
    return t;
}

// A particle file that emits briefly, for the effects the levels make.
constexpr const char* kParticleFixture = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>maxParticles</key><integer>20</integer>
<key>duration</key><real>0.5</real>
<key>particleLifespan</key><real>0.5</real>
<key>emissionRate</key><real>40</real>
<key>speed</key><real>50</real>
<key>startParticleSize</key><real>8</real>
<key>finishParticleSize</key><real>2</real>
</dict></plist>
)";

}  // namespace

const std::vector<FixtureImage>& fixtureImages() {
    // Built on the first call and constant from then on, so the references that find hands out
    // stay valid.
    static const std::vector<FixtureImage> table = makeTable();
    return table;
}

// Scans in table order and returns the first match. An unknown name throws instead of giving a
// zero size, so a misspelt file stops the test.
static const FixtureImage& find(const std::string& file) {
    for (const auto& f : fixtureImages())
        if (f.file == file) return f;
    throw std::runtime_error("no fixture image " + file);
}

int fixtureWidth(const std::string& file) { return find(file).width; }
int fixtureHeight(const std::string& file) { return find(file).height; }

// The colour is packed with red in the top byte and alpha in the lowest: 0x406080ff gives red
// 0x40, green 0x60, blue 0x80, opaque. The sides are widened to size_t before multiplying, so the
// buffer size is not computed in int.
bool writePng(const std::string& path, int width, int height, unsigned rgba) {
    std::vector<std::uint8_t> px(std::size_t(width) * std::size_t(height) * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = std::uint8_t(rgba >> 24);
        px[i + 1] = std::uint8_t(rgba >> 16);
        px[i + 2] = std::uint8_t(rgba >> 8);
        px[i + 3] = std::uint8_t(rgba);
    }
    return stbi_write_png(path.c_str(), width, height, 4, px.data(), width * 4) != 0;
}

// Written once per build into a fresh folder, then moved into place, so that
// test processes running side by side never see a half-written set.
const std::string& fixtureDir() {
    // The initialiser runs once per process, even with several threads calling. If it throws, the
    // next call tries again.
    static const std::string dir = [] {
        // The folder is named after the table it was written from, so a changed
        // table gets a set of its own.
        std::string signature = std::string(kParticleFixture) + HIDDENTEN_BUNDLED_FONT;
        // A table row adds its name and size, such as bg.png1024x768, so a new size alone already
        // changes the hash and the folder name.
        for (const auto& f : fixtureImages())
            signature += f.file + std::to_string(f.width) + "x" + std::to_string(f.height);
        const std::string version = std::to_string(std::hash<std::string>{}(signature));
        const std::string d = std::string(HIDDENTEN_FIXTURE_DIR) + "-" + version;
        // The marker goes in after the other files, so finding it means the set was written
        // through to the end.
        if (std::ifstream(d + "/.complete")) return d;
        std::string tmpl = d + ".tmp-XXXXXX";
        // mkdtemp replaces the six X in place, which is why it needs a writable string. The
        // temporary folder sits beside the final one, so the rename stays within one parent
        // folder.
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a fixture folder");
        const std::string tmp = tmpl;
        unsigned colour = 0x406080ffu;
        for (const auto& f : fixtureImages()) {
            writePng(tmp + "/" + f.file, f.width, f.height, colour);
            // Gives neighbouring images different colours: 0x406080ff is followed by 0x4b6d87ff.
            // The low byte of the step is zero, so alpha stays 0xff, and overflow at the top just
            // wraps.
            colour += 0x0b0d0700u;
        }
        for (const char* plist : {"Right_click.plist", "hideen_obj_hint_partical.plist"})
            std::ofstream(tmp + "/" + plist) << kParticleFixture;
        // The font that comes with the content, for hosts that take only it (Android).
        const std::filesystem::path font = tmp + "/" + engine::kBundledFont;
        std::filesystem::create_directories(font.parent_path());
        std::error_code ignored;  // without the font its labels say so, once each
        std::filesystem::copy_file(HIDDENTEN_BUNDLED_FONT, font, ignored);
        // The stream is a temporary, closed at the end of this statement, so the marker is on disk
        // before the rename shows the folder to others.
        std::ofstream(tmp + "/.complete") << version << "\n";
        if (std::rename(tmp.c_str(), d.c_str()) != 0) {
            // Another process won the race: its set is as good as ours.
            std::filesystem::remove_all(tmp);
        }
        return d;
    }();
    return dir;
}

std::vector<char> damagedPngBytes() {
    std::ifstream in(fixtureDir() + "/fb.png", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto idat = std::search(bytes.begin(), bytes.end(), "IDAT", "IDAT" + 4);
    if (idat == bytes.end()) return {};
    // Overwrites at most 36 bytes after the chunk's type, starting with the zlib header. The last
    // 16 bytes stay as they were: the chunk's checksum (4) and the closing IEND chunk (12).
    std::fill(idat + 4, std::min(idat + 40, bytes.end() - 16), char(0xff));
    return bytes;
}

}  // namespace testing_support
