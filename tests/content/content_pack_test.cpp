// The generated content pack, checked as the game will load it: every file
// the code names (taken from the game's tables through the manifest) exists,
// decodes and has a size that works where the game puts it; at 1024 x 768 no
// two buttons of a screen overlap and every hidden object lies inside the
// play area; the sounds are what they claim; the particle effects end.
#include <gtest/gtest.h>
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "Manifest.h"

namespace {

using content::ImageUse;
using content::Role;
using content::Screen;
namespace layout = hiddenten::levellayout;

const std::string kDir = HIDDENTEN_ASSET_DIR;

std::string pathOf(const std::string& file) { return kDir + "/" + file; }

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    bool ok = false;
    unsigned char alpha(int x, int y) const { return rgba[std::size_t((y * width + x) * 4 + 3)]; }
};

// Decoded once per file for the whole run.
const Image& image(const std::string& file) {
    static std::map<std::string, Image> cache;
    auto [it, fresh] = cache.try_emplace(file);
    if (fresh) {
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(pathOf(file).c_str(), &w, &h, &n, 4);
        if (px) {
            it->second = {w, h, std::vector<unsigned char>(px, px + std::size_t(w) * h * 4), true};
            stbi_image_free(px);
        }
    }
    return it->second;
}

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

std::vector<std::string> everyFileName() {
    std::set<std::string> names;
    for (const ImageUse& u : content::imageUses()) names.insert(u.file);
    for (auto list : {content::effectFiles(), content::musicFiles(), content::particleFiles()})
        names.insert(list.begin(), list.end());
    return {names.begin(), names.end()};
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

// --- sounds ---------------------------------------------------------------------

std::vector<unsigned char> bytesOf(const std::string& file) {
    std::ifstream in(pathOf(file), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Decoded {
    std::vector<float> samples;
    int rate = 0;
    bool ok = false;
};

unsigned le(const std::vector<unsigned char>& b, std::size_t at, int n) {
    unsigned v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + std::size_t(i)];
    return v;
}

// A RIFF file of 16-bit PCM: the format the desktop mixer and Android both play.
Decoded decodeWav(const std::string& file) {
    const auto b = bytesOf(file);
    Decoded d;
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 16) != "WAVEfmt ")
        return d;
    if (le(b, 20, 2) != 1 || le(b, 34, 2) != 16) return d;
    const unsigned channels = le(b, 22, 2);
    d.rate = int(le(b, 24, 4));
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const unsigned size = le(b, at + 4, 4);
        if (std::string(b.begin() + long(at), b.begin() + long(at) + 4) == "data") {
            if (at + 8 + size > b.size()) return d;
            for (std::size_t i = 0; i + 2 * channels <= size; i += 2 * channels)
                d.samples.push_back(float(short(le(b, at + 8 + i, 2))) / 32768.f);
            d.ok = true;
            return d;
        }
        at += 8 + size + (size & 1);
    }
    return d;
}

// Decoded with the encoder's own decoder, trimmed by the delay and padding
// that the file's Info tag records, as a gapless player does.
Decoded decodeMp3(const std::string& file) {
    auto b = bytesOf(file);
    Decoded d;
    hip_t hip = hip_decode_init();
    std::vector<short> left(8192), right(8192);
    mp3data_struct info{};
    int delay = -1, padding = -1;
    std::vector<float> all;
    const std::size_t chunk = 4096;
    for (std::size_t at = 0; at <= b.size(); at += chunk) {
        const std::size_t len = at < b.size() ? std::min(chunk, b.size() - at) : 0;
        int n = hip_decode1_headersB(hip, b.data() + std::min(at, b.size()), len, left.data(), right.data(),
                                     &info, &delay, &padding);
        while (n > 0) {
            for (int i = 0; i < n; ++i) all.push_back(left[std::size_t(i)] / 32768.f);
            n = hip_decode1_headersB(hip, b.data(), 0, left.data(), right.data(), &info, &delay, &padding);
        }
        if (n < 0) break;
    }
    hip_decode_exit(hip);
    if (info.header_parsed != 1 || all.empty() || delay < 0 || padding < 0) return d;
    const long decoderDelay = 528 + 1;  // mpglib's own delay, as the encoder's front end trims it
    const long skipStart = delay + decoderDelay, skipEnd = padding - decoderDelay;
    if (skipStart + std::max(0L, skipEnd) >= long(all.size())) return d;
    d.samples.assign(all.begin() + skipStart, all.end() - std::max(0L, skipEnd));
    d.rate = info.samplerate;
    d.ok = true;
    return d;
}

double seconds(const Decoded& d) { return d.rate ? double(d.samples.size()) / d.rate : 0; }
double peak(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double m = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) m = std::max(m, double(std::abs(s[i])));
    return m;
}

TEST(ContentPack, EffectsAreShortAndAudible) {
    struct Rule {
        std::string file;
        double minSeconds, maxSeconds;
    };
    const Rule rules[] = {
        {hiddenten::kTapSound, 0.03, 0.2},    // a soft tap
        {layout::kCorrectSound, 0.3, 1.5},    // a bright chime
        {layout::kWrongSound, 0.15, 0.8},     // a dull buzz
        {layout::kFinishSound, 1.0, 4.0},     // a short fanfare
    };
    ASSERT_EQ(std::size(rules), content::effectFiles().size());
    for (const Rule& r : rules) {
        SCOPED_TRACE(r.file);
        const bool mp3 = r.file.ends_with(".mp3");
        ASSERT_TRUE(mp3 || r.file.ends_with(".wav"));
        const Decoded d = mp3 ? decodeMp3(r.file) : decodeWav(r.file);
        ASSERT_TRUE(d.ok) << "does not decode as " << (mp3 ? "MP3" : "16-bit PCM WAV");
        EXPECT_EQ(d.rate, 44100);
        EXPECT_GE(seconds(d), r.minSeconds);
        EXPECT_LE(seconds(d), r.maxSeconds);
        EXPECT_GT(peak(d.samples, 0, d.samples.size()), 0.2);
        EXPECT_LT(peak(d.samples, 0, d.samples.size()), 1.0);  // no clipping
    }
}

// The tracks loop: the jump from the last sample back to the first is no
// larger than the steps the music itself takes, and neither end is silent.
TEST(ContentPack, MusicLoopsForTwentyToFortySecondsWithoutAClick) {
    for (const std::string& file : content::musicFiles()) {
        SCOPED_TRACE(file);
        const Decoded d = decodeMp3(file);
        ASSERT_TRUE(d.ok);
        EXPECT_GE(seconds(d), 20.0);
        EXPECT_LE(seconds(d), 40.0);
        const auto& s = d.samples;
        std::vector<double> steps;
        for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(double(s[i]) - s[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 999 / 1000), steps.end());
        const double usualStep = steps[steps.size() * 999 / 1000];
        EXPECT_LE(std::abs(double(s.front()) - s.back()), usualStep) << "the seam clicks";
        const std::size_t edge = std::size_t(d.rate / 20);
        EXPECT_GT(peak(s, 0, edge), 0.02) << "silence at the start would be a gap in the loop";
        EXPECT_GT(peak(s, s.size() - edge, s.size()), 0.02) << "silence at the end would be a gap in the loop";
    }
}

// --- particle files -------------------------------------------------------------

struct Effect {
    std::map<std::string, std::string> values;
    double number(const std::string& key) const {
        auto it = values.find(key);
        return it == values.end() ? NAN : std::atof(it->second.c_str());
    }
};

Effect readPlist(const std::string& file) {
    pugi::xml_document doc;
    Effect e;
    if (!doc.load_file(pathOf(file).c_str())) return e;
    for (pugi::xml_node key = doc.child("plist").child("dict").child("key"); key; key = key.next_sibling("key")) {
        const pugi::xml_node value = key.next_sibling();
        const std::string kind = value.name();
        e.values[key.text().get()] = kind == "true" || kind == "false" ? kind : value.text().get();
    }
    return e;
}

TEST(ContentPack, ParticleEffectsEndByThemselvesAndTheirTexturesDecode) {
    struct Rule {
        std::string file;
        double minSeconds, maxSeconds;  // from the start until the last particle is gone
    };
    const Rule rules[] = {{layout::kFindParticles, 0.2, 1.0}, {layout::kHintParticles, 2.5, 3.5}};
    ASSERT_EQ(std::size(rules), content::particleFiles().size());
    for (const Rule& r : rules) {
        SCOPED_TRACE(r.file);
        const Effect e = readPlist(r.file);
        for (const char* key : {"maxParticles", "duration", "particleLifespan", "particleLifespanVariance",
                                "emissionRate", "angle", "angleVariance", "speed", "speedVariance", "gravityx",
                                "gravityy", "startParticleSize", "startParticleSizeVariance", "finishParticleSize",
                                "startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha",
                                "finishColorRed", "finishColorGreen", "finishColorBlue", "finishColorAlpha",
                                "sourcePositionVariancex", "sourcePositionVariancey", "textureFileName",
                                "blendAdditive"})
            EXPECT_EQ(e.values.count(key), 1u) << key;
        const double duration = e.number("duration");
        EXPECT_GT(duration, 0) << "-1 would emit for ever";
        const double last = duration + e.number("particleLifespan") + e.number("particleLifespanVariance");
        EXPECT_GE(last, r.minSeconds);
        EXPECT_LE(last, r.maxSeconds);
        EXPECT_GT(e.number("maxParticles"), 0);
        const std::string texture = e.values.count("textureFileName") ? e.values.at("textureFileName") : "";
        ASSERT_FALSE(texture.empty());
        EXPECT_TRUE(image(texture).ok) << texture;
    }
}

// --- the generator --------------------------------------------------------------

// A fresh run writes exactly the bytes of the build's pack: nothing depends
// on the time, the thread count or the machine.
TEST(ContentTool, IsDeterministic) {
    const std::string scratch = CONTENT_TEST_SCRATCH;
    std::filesystem::remove_all(scratch);
    const std::string command = std::string("\"") + HIDDENTEN_CONTENT_TOOL + "\" --jobs 3 --out \"" + scratch +
                                "\" > \"" + scratch + ".log\" 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << scratch << ".log";
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scratch)) {
        const std::string name = entry.path().filename().string();
        std::ifstream a(entry.path(), std::ios::binary), b(pathOf(name), std::ios::binary);
        const std::string x{std::istreambuf_iterator<char>(a), {}}, y{std::istreambuf_iterator<char>(b), {}};
        EXPECT_TRUE(x == y) << name << " differs between two runs";
        ++compared;
    }
    EXPECT_GE(compared, int(everyFileName().size()));
    std::filesystem::remove_all(scratch);
}

}  // namespace
