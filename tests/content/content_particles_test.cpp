// The content pack's particle effects end by themselves, and the content tool
// writes the same pack on every run.
#include <gtest/gtest.h>
#include <unistd.h>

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

#include "ContentFiles.h"
#include "support/ScratchFolder.h"

namespace {

using content::ImageUse;
using content::Role;
using content::Screen;
using namespace content_test;
namespace layout = hiddenten::levellayout;

// --- particle files -------------------------------------------------------------

struct Effect {
    // The plist's text by key, turned into a number only when asked for. A missing key stays
    // missing, so the test can tell it from a zero.
    std::map<std::string, std::string> values;
    // A missing key gives NaN, and every ordered comparison with NaN is false, so a range check on
    // it fails instead of passing by luck as a 0 might.
    double number(const std::string& key) const {
        auto it = values.find(key);
        return it == values.end() ? NAN : std::atof(it->second.c_str());
    }
};

// A file that cannot be loaded gives an Effect with no values, which the key checks then report
// one by one.
Effect readPlist(const std::string& file) {
    pugi::xml_document doc;
    Effect e;
    if (!doc.load_file(pathOf(file).c_str())) return e;
    // A plist dict is a flat run of key, value, key, value. Stepping by name from key to key skips
    // the values between.
    for (pugi::xml_node key = doc.child("plist").child("dict").child("key"); key;
         key = key.next_sibling("key")) {
        // The default parse drops comments and blank text, so the next sibling is the value
        // element itself.
        const pugi::xml_node value = key.next_sibling();
        const std::string kind = value.name();
        // Booleans are empty elements whose name is the value, so the name is stored; other kinds
        // store their text, such as "0.5" from a real element.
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
    // A new effect in the manifest needs a row in the rules too; a differing count stops the test
    // here.
    ASSERT_EQ(std::size(rules), content::particleFiles().size());
    for (const Rule& r : rules) {
        SCOPED_TRACE(r.file);
        const Effect e = readPlist(r.file);
        // These are soft checks, so one run lists every missing key of an effect.
        for (const char* key : {"maxParticles",
                                "duration",
                                "particleLifespan",
                                "particleLifespanVariance",
                                "emissionRate",
                                "angle",
                                "angleVariance",
                                "speed",
                                "speedVariance",
                                "gravityx",
                                "gravityy",
                                "startParticleSize",
                                "startParticleSizeVariance",
                                "finishParticleSize",
                                "startColorRed",
                                "startColorGreen",
                                "startColorBlue",
                                "startColorAlpha",
                                "finishColorRed",
                                "finishColorGreen",
                                "finishColorBlue",
                                "finishColorAlpha",
                                "sourcePositionVariancex",
                                "sourcePositionVariancey",
                                "textureFileName",
                                "blendAdditive"})
            EXPECT_EQ(e.values.count(key), 1u) << key;
        const double duration = e.number("duration");
        EXPECT_GT(duration, 0) << "-1 would emit for ever";
        // The worst case is a particle born at the very end of the emission that lives its
        // longest. With duration 0.1, lifespan 0.4 and variance 0.1, the last one is gone at 0.6
        // s.
        const double last =
            duration + e.number("particleLifespan") + e.number("particleLifespanVariance");
        EXPECT_GE(last, r.minSeconds);
        EXPECT_LE(last, r.maxSeconds);
        EXPECT_GT(e.number("maxParticles"), 0);
        // at() throws on a missing key, so the count guards it, and a missing name and an empty
        // one both end at the assertion below.
        const std::string texture =
            e.values.count("textureFileName") ? e.values.at("textureFileName") : "";
        ASSERT_FALSE(texture.empty());
        EXPECT_TRUE(image(texture).ok) << texture;
    }
}

// --- the generator --------------------------------------------------------------

// A fresh run writes exactly the bytes of the build's pack: nothing depends
// on the time, the thread count or the machine.
TEST(ContentTool, IsDeterministic) {
    const testing_support::ScratchFolder scratch(CONTENT_TEST_SCRATCH, "deterministic");
    const std::string pack = scratch.file("pack"), log = scratch.file("tool.log");
    // The quotes keep paths with spaces whole, and 2>&1 sends the tool's errors to the same log as
    // its output.
    const std::string command = std::string("\"") + HIDDENTEN_CONTENT_TOOL +
                                "\" --jobs 3 --out \"" + pack + "\" > \"" + log + "\" 2>&1";
    // A failed run has to stop here: the loop below would throw if the pack folder were absent.
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << log;
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(pack)) {
        const std::string name = entry.path().filename().string();
        // The files just written lead and the build's are looked up by name. One that the build
        // lacks reads as empty, and so differs from any file with content.
        std::ifstream a(entry.path(), std::ios::binary), b(pathOf(name), std::ios::binary);
        const std::string x{std::istreambuf_iterator<char>(a), {}},
            y{std::istreambuf_iterator<char>(b), {}};
        EXPECT_TRUE(x == y) << name << " differs between two runs";
        ++compared;
    }
    // The loop sees only what this run wrote, so a file it left out would go unnoticed without
    // this count.
    EXPECT_GE(compared, int(everyFileName().size()));
}

}  // namespace
