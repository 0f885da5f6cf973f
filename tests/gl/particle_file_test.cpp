// Reading particle files: the documented keys and value kinds, defaults,
// and one clear error line for a missing, broken or half-wrong file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "GlGameHarness.h"
#include "engine/ContentFile.h"
#include "engine/CurrentEngine.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ParticleDefinition.h"
#include "engine/ParticleSystem.h"
#include "engine/Texture.h"
#include "support/Fixtures.h"

using engine::ParticleDefinition;

namespace {

// The body goes in as it is, unescaped, as the entries of the root dictionary. An empty body gives
// an empty dictionary, which is how the defaults are tested.
std::string plist(const std::string& body) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>)" +
           body + "</dict></plist>\n";
}

// One dictionary body and a check on the definition read from it. The body also serves as the
// trace text when the check fails.
struct KeyCase {
    const char* body;
    std::function<bool(const ParticleDefinition&)> holds;
};

// Floats are compared with ==, so a value such as 0.4, which has no exact binary form, must be
// read to the same float as the literal 0.4f. Numbers may also come as strings with blanks around
// them. The default emission rate is capacity over lifespan: 50 / 2 = 25.
const KeyCase kKeyCases[] = {
    {"<key>maxParticles</key><integer>60</integer>", [](auto& d) { return d.maxParticles == 60; }},
    {"<key>duration</key><real>0.4</real>", [](auto& d) { return d.duration == 0.4f; }},
    {"<key>duration</key><real>-1</real>", [](auto& d) { return d.duration < 0; }},
    {"<key>particleLifespan</key><real>0.6</real><key>particleLifespanVariance</key><real>0.1</real>",
     [](auto& d) { return d.lifespan.base == 0.6f && d.lifespan.variance == 0.1f; }},
    {"<key>emissionRate</key><real>150</real>", [](auto& d) { return d.emissionRate == 150; }},
    {"<key>angle</key><real>45</real><key>angleVariance</key><real>10</real>",
     [](auto& d) { return d.angle.base == 45 && d.angle.variance == 10; }},
    {"<key>speed</key><real>120</real><key>speedVariance</key><real>20</real>",
     [](auto& d) { return d.speed.base == 120 && d.speed.variance == 20; }},
    {"<key>gravityx</key><real>5</real><key>gravityy</key><real>-300</real>",
     [](auto& d) { return d.gravityX == 5 && d.gravityY == -300; }},
    {"<key>sourcePositionVariancex</key><real>7</real><key>sourcePositionVariancey</key><real>3</real>",
     [](auto& d) { return d.sourceVarianceX == 7 && d.sourceVarianceY == 3; }},
    {"<key>startParticleSize</key><real>32</real><key>startParticleSizeVariance</key><real>4</real>"
     "<key>finishParticleSize</key><real>2</real>",
     [](auto& d) { return d.startSize.base == 32 && d.startSize.variance == 4 && d.finishSize.base == 2; }},
    {"<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.5</real>"
     "<key>startColorBlue</key><real>0.25</real><key>startColorAlpha</key><real>0.75</real>",
     [](auto& d) {
         // The four channels have different values, so two channels mixed up would be caught.
         return d.startColor.r.base == 1 && d.startColor.g.base == 0.5f && d.startColor.b.base == 0.25f &&
                d.startColor.a.base == 0.75f;
     }},
    {"<key>finishColorRed</key><real>0</real><key>finishColorGreen</key><real>0.1</real>"
     "<key>finishColorBlue</key><real>0.2</real><key>finishColorAlpha</key><real>0.3</real>",
     [](auto& d) {
         return d.finishColor.r.base == 0 && d.finishColor.g.base == 0.1f && d.finishColor.b.base == 0.2f &&
                d.finishColor.a.base == 0.3f;
     }},
    {"<key>textureFileName</key><string>spark.png</string>", [](auto& d) { return d.textureFile == "spark.png"; }},
    {"<key>blendAdditive</key><true/>", [](auto& d) { return d.additive; }},
    {"<key>blendAdditive</key><integer>1</integer>", [](auto& d) { return d.additive; }},
    {"<key>blendAdditive</key><false/>", [](auto& d) { return !d.additive; }},
    {"<key>maxParticles</key><string> 12 </string>", [](auto& d) { return d.maxParticles == 12; }},
    {"<key>editorOnlyKey</key><dict><key>x</key><real>1</real></dict><key>speed</key><real>9</real>",
     [](auto& d) { return d.speed.base == 9; }},
    // Defaults: a stream at capacity, upwards, fading out, forever.
    {"<key>maxParticles</key><integer>50</integer><key>particleLifespan</key><real>2</real>",
     [](auto& d) { return d.emissionRate == 25 && d.duration < 0 && d.angle.base == 90; }},
    {"", [](auto& d) { return d.startColor.a.base == 1 && d.finishColor.a.base == 0 && !d.additive; }},
};

// A whole file's text, since some of these are not property lists and cannot go through plist().
struct BadCase {
    const char* text;
    const char* named;  // what the problem text must mention
    bool usable;        // a definition still comes out
};

// The first two have no root dictionary to read, so no definition comes out. In the others one bad
// value costs only its own key. The capacity is tried below and above its range, and "nan" is
// refused although common number parsers accept it.
const BadCase kBadCases[] = {
    {"not xml at all <", "is not XML", false},
    {"<?xml version=\"1.0\"?><array><real>1</real></array>", "is not a property list", false},
    {"<plist><dict><key>maxParticles</key><integer>-3</integer></dict></plist>", "maxParticles", true},
    {"<plist><dict><key>maxParticles</key><integer>99999999</integer></dict></plist>", "maxParticles", true},
    {"<plist><dict><key>speed</key><string>fast</string></dict></plist>", "speed is not a number", true},
    {"<plist><dict><key>speed</key><real>nan</real></dict></plist>", "speed is not a number", true},
    {"<plist><dict><key>particleLifespan</key><real>-2</real></dict></plist>", "particleLifespan", true},
    {"<plist><dict><key>blendAdditive</key><string>maybe</string></dict></plist>", "blendAdditive", true},
    {"<plist><dict><key>speed</key></dict></plist>", "speed has no value", true},
};

}  // namespace

TEST(ParticleFile, EachDocumentedKeyIsRead) {
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.body);
        const engine::ParsedParticles parsed = engine::parseParticleDefinition(plist(c.body));
        // Stops here if there is no definition, because the lines below dereference it.
        ASSERT_TRUE(parsed.definition);
        // No problems at all, which also means that an unknown key such as editorOnlyKey, with a
        // dictionary as its value, is passed over silently.
        EXPECT_EQ(parsed.problems, "");
        EXPECT_TRUE(c.holds(*parsed.definition));
    }
}

TEST(ParticleFile, BadContentIsNamedAndGoodValuesStillCount) {
    for (const BadCase& c : kBadCases) {
        SCOPED_TRACE(c.text);
        const engine::ParsedParticles parsed = engine::parseParticleDefinition(c.text);
        EXPECT_EQ(bool(parsed.definition), c.usable);
        // Only a part of the text is looked for, so the wording around it may change.
        EXPECT_NE(parsed.problems.find(c.named), std::string::npos) << parsed.problems;
    }
    // The bad key comes first, so this shows that reading goes on after it. The speed keeps its
    // default of 0 and the 7 is still taken.
    const auto mixed = engine::parseParticleDefinition(
        plist("<key>speed</key><string>fast</string><key>maxParticles</key><integer>7</integer>"));
    ASSERT_TRUE(mixed.definition);
    EXPECT_EQ(mixed.definition->maxParticles, 7);
    EXPECT_EQ(mixed.definition->speed.base, 0);
}

TEST(ParticleFile, MissingOrBrokenFilesGiveOneErrorLineEachAndInertSystems) {
    const std::string dir = testing_support::scratchFile("particle-files");
    std::filesystem::create_directories(dir);
    // Cut off inside a tag, so this is broken XML, while the next file is sound XML with two bad
    // values. Both temporary streams close at the end of their statements, before anything reads
    // the files.
    std::ofstream(dir + "/broken.plist") << "<plist><dict><key>";
    std::ofstream(dir + "/half.plist") << plist("<key>speed</key><string>fast</string>"
                                                "<key>emissionRate</key><real>-1</real>");
    // The systems below are created from bare file names, which are looked up under this folder.
    engine::textures().setAssetRoot(dir);
    std::vector<std::string> lines;
    // The sink refers to the local vector, so it is taken away again before the test ends.
    engine::currentEngine().setEventSink(
        engine::logLinesTo([&](std::string_view l) { lines.emplace_back(l); }));
    // Three rounds over three files make nine systems but three lines: a file's problem is
    // reported the first time and not repeated for later systems.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(engine::ParticleSystem::create("absent.plist")->isActive());
        EXPECT_FALSE(engine::ParticleSystem::create("broken.plist")->isActive());
        // Bad values do not stop a system: the refused keys fall back to their defaults and it
        // still runs.
        EXPECT_TRUE(engine::ParticleSystem::create("half.plist")->isActive());
    }
    engine::currentEngine().setEventSink(nullptr);
    // The count is checked first because the lines are indexed next. They come in the order of the
    // first round, and the two problems of the last file share one line, joined by a semicolon.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("error: particle file \"absent.plist\" cannot be read"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("error: particle file \"broken.plist\" is not XML"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("error: particle file \"half.plist\" has bad values: speed is not a number; "
                            "emissionRate is out of range"),
              std::string::npos)
        << lines[2];
}

TEST(ParticleFile, TheTestFixtureParsesCleanly) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    ASSERT_TRUE(engine::readContentFile(testing_support::fixtureDir() + "/Right_click.plist",
                                        engine::ContentKind::Particles, bytes, why));
    // The length is passed along with the pointer because the bytes read from the file have no
    // terminating zero.
    const auto parsed = engine::parseParticleDefinition({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    ASSERT_TRUE(parsed.definition);
    EXPECT_EQ(parsed.problems, "");
    EXPECT_EQ(parsed.definition->maxParticles, 20);
}

TEST(ParticleFile, AbsurdValuesAreRefusedInOneLine) {
    // 1e30 and -3e38 still fit a float, whose limit is about 3.4e38, so it is the range check that
    // refuses them and not the conversion. Infinity is reported as not a number, like "nan".
    const auto parsed = engine::parseParticleDefinition(
        "<plist><dict><key>speed</key><real>1e30</real><key>gravityy</key><real>-3e38</real>"
        "<key>sourcePositionVariancex</key><real>1e9</real><key>startParticleSize</key><real>1e7</real>"
        "<key>angle</key><real>inf</real><key>maxParticles</key><integer>5</integer></dict></plist>");
    ASSERT_TRUE(parsed.definition);
    // The whole text is compared: one entry for each refused key, in the order of the keys in the
    // file.
    EXPECT_EQ(parsed.problems,
              "speed is out of range; gravityy is out of range; sourcePositionVariancex is out of range; "
              "startParticleSize is out of range; angle is not a number");
    // A refused value is not clamped to the nearest allowed one; the field keeps its default of 0.
    // The capacity, last in the file, is still read.
    EXPECT_EQ(parsed.definition->speed.base, 0);
    EXPECT_EQ(parsed.definition->gravityY, 0);
    EXPECT_EQ(parsed.definition->maxParticles, 5);
}
