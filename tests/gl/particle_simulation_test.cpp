// Particle systems in a running scene: emission, lifetime, the cap, motion,
// pausing, a finished system that costs nothing and stays in the tree, and
// what they put on screen.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "GlGameHarness.h"
#include "OffscreenGL.h"
#include "PixelStage.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "support/Fixtures.h"

using namespace testing_support;

namespace {

// Writes a particle file into a scratch asset folder and points the texture cache at it.
class ParticleFiles {
public:
    ParticleFiles() : dir_(scratchFile("particles")) {
        std::filesystem::create_directories(dir_);
        engine::textures().setAssetRoot(dir_);
    }
    // Returns the bare name, not the path: the texture cache looks files up under the asset root
    // set in the constructor. The stream is a temporary, so the file is flushed and closed before
    // a system is created from it.
    std::string write(const std::string& name, const std::string& keys) {
        std::ofstream(dir_ + "/" + name) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" << keys
                                         << "</dict></plist>\n";
        return name;
    }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

// Writes each value as a real with six decimals, so 1e6 becomes 1000000.000000. Booleans and
// strings need elements of their own, which callers append to the result.
std::string keys(std::initializer_list<std::pair<const char*, double>> values) {
    std::string out;
    for (const auto& [k, v] : values) out += std::string("<key>") + k + "</key><real>" + std::to_string(v) + "</real>";
    return out;
}

void play(double seconds) {
    // Rounded rather than truncated, so a product that lands just below a whole number does not
    // lose a frame: 0.3 seconds is 18 frames.
    const int frames = int(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) engine::director().frame(1.0 / 60);
}

}  // namespace

TEST(ParticleSimulation, EmitsAtItsRateUpToItsCap) {
    ParticleFiles files;
    PixelStage stage;
    // Sixty births in the one second played stay below the cap of 100, and a life of 10 seconds
    // means none die, so the count shows the rate alone.
    const auto rate = files.write("rate.plist", keys({{"maxParticles", 100}, {"emissionRate", 60}, {"particleLifespan", 10}}));
    // About 16 births fall due in the first frame already, so here the cap of 10 decides and the
    // count is exact.
    const auto capped = files.write("cap.plist", keys({{"maxParticles", 10}, {"emissionRate", 1000}, {"particleLifespan", 10}}));
    auto* a = stage.layer().addChild(engine::ParticleSystem::create(rate));
    auto* b = stage.layer().addChild(engine::ParticleSystem::create(capped));
    play(1);
    EXPECT_NEAR(double(a->particles().size()), 60, 1);
    EXPECT_EQ(b->particles().size(), 10u);
}

TEST(ParticleSimulation, StopsAfterItsDurationAndFinishesWhenTheLastParticleDies) {
    ParticleFiles files;
    PixelStage stage;
    // 60 a second for 0.25 seconds is 15 births, well under the cap of 50, so the duration ends
    // the emission. The first particle dies at about 0.52 seconds and the last at about 0.75; the
    // checks at 0.5 and 0.8 lie on either side of both.
    const auto file = files.write("burst.plist",
                                  keys({{"maxParticles", 50}, {"emissionRate", 60}, {"duration", 0.25}, {"particleLifespan", 0.5}}));
    auto* p = stage.layer().addChild(engine::ParticleSystem::create(file));
    p->setPosition({100, 75});
    EXPECT_EQ(engine::director().activeParticleSystems(), 1u);
    play(0.5);
    // Emission has ended but the particles live on: a system stays active until the last of them
    // is gone.
    EXPECT_FALSE(p->isEmitting());
    EXPECT_NEAR(double(p->particles().size()), 15, 1) << "15 born in the first quarter second, none dead yet";
    play(0.3);
    EXPECT_TRUE(p->particles().empty());
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(engine::director().activeParticleSystems(), 0u) << "a finished system is off the frame's list";
    ASSERT_EQ(stage.layer().children().size(), 1u) << "and its node stays in the tree";
    // The frame's counters describe the last frame drawn, so one has to be drawn after the system
    // finished.
    stage.capture();
    EXPECT_EQ(engine::offscreenLastFrame(engine::currentEngine()).quads, 0u);
}

TEST(ParticleSimulation, SpeedAngleAndGravityMoveTheParticles) {
    ParticleFiles files;
    PixelStage stage;
    // With a cap of one and a life longer than the run, index 0 is the same particle throughout.
    // Angle 0 throws it along x, and gravity pulls only along y, so the two axes can be checked
    // separately.
    const auto file = files.write("throw.plist", keys({{"maxParticles", 1}, {"emissionRate", 60}, {"particleLifespan", 10},
                                                       {"angle", 0}, {"speed", 100}, {"gravityy", -100}}));
    auto* p = stage.layer().addChild(engine::ParticleSystem::create(file));
    play(1);
    ASSERT_EQ(p->particles().size(), 1u);
    const engine::Particle& q = p->particles()[0];
    const double t = 59.0 / 60;  // born at the end of the first frame
    EXPECT_NEAR(q.velocity.x, 100, 1e-3);
    EXPECT_NEAR(q.velocity.y, -100 * t, 1e-3);
    EXPECT_NEAR(q.pos.x, 100 * t, 1e-3);
    // The formula gives about -48.3, but motion advances in frame steps. Depending on whether
    // velocity or position is stepped first, the sum is off by about 100 * t / 120 = 0.82 either
    // way, hence the wide tolerance.
    EXPECT_NEAR(q.pos.y, -0.5 * 100 * t * t, 1.0);
}

TEST(ParticleSimulation, APausedDirectorFreezesTheSystem) {
    ParticleFiles files;
    PixelStage stage;
    const auto file = files.write("freeze.plist", keys({{"maxParticles", 100}, {"emissionRate", 60}, {"particleLifespan", 10}, {"speed", 30}}));
    auto* p = stage.layer().addChild(engine::ParticleSystem::create(file));
    play(0.5);
    // A copy, because the system's own list is what would change if the pause failed. About 30
    // particles under a cap of 100 leave room for more births to show.
    const auto before = p->particles();
    engine::director().pause();
    play(1);
    // Resumed before the checks, since a failing ASSERT leaves the test at once and would leave
    // the director paused.
    engine::director().resume();
    ASSERT_EQ(p->particles().size(), before.size());
    EXPECT_EQ(p->particles().back().pos, before.back().pos);
}

TEST(ParticleSimulation, TheSameFileGivesTheSameParticles) {
    ParticleFiles files;
    PixelStage stage;
    const auto file = files.write("random.plist", keys({{"maxParticles", 30}, {"emissionRate", 60}, {"particleLifespan", 3},
                                                        {"angleVariance", 180}, {"speed", 50}, {"speedVariance", 40}}));
    auto* a = stage.layer().addChild(engine::ParticleSystem::create(file));
    auto* b = stage.layer().addChild(engine::ParticleSystem::create(file));
    play(0.5);
    ASSERT_EQ(a->particles().size(), b->particles().size());
    // Compared exactly: both systems run through the same frames, so their positions match only if
    // each gets the same random values in the same order.
    for (std::size_t i = 0; i < a->particles().size(); ++i) EXPECT_EQ(a->particles()[i].pos, b->particles()[i].pos);
    EXPECT_NE(a->particles()[0].pos, a->particles()[1].pos) << "the spread is real";
}

TEST(ParticlePixels, ParticlesShowAtTheEmitterInTheirColour) {
    ParticleFiles files;
    PixelStage stage;
    // 600 a second for 0.1 seconds would be 60 births, so the cap of 20 is reached. No speed is
    // given, and the dots pile up on the emitter. Green and blue start and finish at 0, which
    // keeps the hue unchanged with age.
    const auto file = files.write("red.plist", keys({{"maxParticles", 20}, {"emissionRate", 600}, {"particleLifespan", 10},
                                                     {"startParticleSize", 30}, {"startColorGreen", 0}, {"startColorBlue", 0},
                                                     {"finishColorGreen", 0}, {"finishColorBlue", 0}, {"finishColorAlpha", 1}}));
    stage.layer().addChild(engine::ParticleSystem::create(file))->setPosition({60, 75});
    play(0.1);
    const Frame f = stage.capture();
    EXPECT_TRUE(near(f.at(60, 75), {255, 0, 0}, 8)) << toString(f.at(60, 75));
    // The probe is 25 points from the emitter at y 75, clear of the dot's radius of 15.
    EXPECT_TRUE(near(f.at(60, 100), {0, 0, 0})) << "a 30 point dot ends 15 points out";
}

TEST(ParticlePixels, AdditiveParticlesAddUpAndShareOneDrawCallWithOrdinaryOnes) {
    ParticleFiles files;
    PixelStage stage;
    const std::string additiveKeys = "<key>blendAdditive</key><true/>";
    // Each call adds one system holding a single dot, so a pixel under two emitters blends exactly
    // two particles. The order of calls is the order of children, which decides what covers what.
    auto add = [&](const std::string& name, const std::string& extra, double r, double g, engine::Vec2 at) {
        files.write(name, keys({{"maxParticles", 1}, {"emissionRate", 600}, {"particleLifespan", 10},
                                {"startParticleSize", 40}, {"startColorRed", r}, {"startColorGreen", g},
                                {"startColorBlue", 0}, {"finishColorRed", r}, {"finishColorGreen", g},
                                {"finishColorBlue", 0}, {"finishColorAlpha", 1}}) +
                              extra);
        stage.layer().addChild(engine::ParticleSystem::create(name))->setPosition(at);
    };
    add("add-red.plist", additiveKeys, 1, 0, {50, 75});
    add("add-green.plist", additiveKeys, 0, 1, {50, 75});
    // The same two colours again without the additive key, 100 points away: dots of radius 20 keep
    // the pairs apart.
    add("plain-red.plist", "", 1, 0, {150, 75});
    add("plain-green.plist", "", 0, 1, {150, 75});
    play(0.05);
    const Frame f = stage.capture();
    EXPECT_TRUE(near(f.at(50, 75), {255, 255, 0}, 8))
        << "light adds up: " << toString(f.at(50, 75));
    EXPECT_TRUE(near(f.at(150, 75), {0, 255, 0}, 8))
        << "the later one covers: " << toString(f.at(150, 75));
    // Both kinds of blending are in this one call, so the renderer cannot be switching blend state
    // between them.
    EXPECT_EQ(engine::offscreenLastFrame(engine::currentEngine()).drawCalls, 1u);
}

TEST(ParticlePixels, ATextureByFileNameIsUsedAndABrokenOneFallsBackToTheDot) {
    ParticleFiles files;
    ASSERT_TRUE(writePng(files.dir() + "/blue-square.png", 8, 8, 0x0000ffff));
    const std::string common = keys({{"maxParticles", 1}, {"emissionRate", 600}, {"particleLifespan", 10},
                                     {"startParticleSize", 30}, {"finishColorAlpha", 1}});
    files.write("textured.plist", common + "<key>textureFileName</key><string>blue-square.png</string>");
    files.write("untextured.plist", common + "<key>textureFileName</key><string>gone.png</string>");
    std::vector<std::string> lines;
    // Set before the systems are created, so that an error is caught whether it is logged on
    // loading or on drawing.
    engine::currentEngine().setEventSink(
        engine::logLinesTo([&](std::string_view l) { lines.emplace_back(l); }));
    PixelStage stage;
    stage.layer().addChild(engine::ParticleSystem::create("textured.plist"))->setPosition({50, 75});
    stage.layer().addChild(engine::ParticleSystem::create("untextured.plist"))->setPosition({150, 75});
    play(0.05);
    const Frame f = stage.capture();
    // The sink refers to the local list of lines, so it is removed before an ASSERT below can end
    // the test.
    engine::currentEngine().setEventSink(nullptr);
    EXPECT_TRUE(near(f.at(64, 75), {0, 0, 255})) << "a square picture fills its corners: " << toString(f.at(64, 75));
    EXPECT_TRUE(near(f.at(150, 75), {255, 255, 255}, 8)) << toString(f.at(150, 75));
    // 14 points out on both axes is about 19.8 from the centre: outside a circle of radius 15, yet
    // inside a square of the same size.
    EXPECT_TRUE(near(f.at(164, 89), {0, 0, 0}, 8)) << "the dot is round: " << toString(f.at(164, 89));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("error: image \"gone.png\""), std::string::npos) << lines[0];
}

TEST(ParticleSimulation, AllSystemsTogetherStayWithinTheLiveParticleBudget) {
    // A well-formed but greedy file: never ends, 10000 at once, a million a second.
    ParticleFiles files;
    PixelStage stage;
    // Five systems ask for 50000 particles against a budget of 20000. Over 16000 births fall due
    // per frame, so a system can fill its 10000 in one frame, and the long life means no places
    // come free during the run.
    const auto greedy = files.write("greedy.plist", keys({{"maxParticles", 10000}, {"emissionRate", 1e6},
                                                          {"particleLifespan", 3600}, {"duration", -1}}));
    std::vector<std::string> log;
    engine::currentEngine().setEventSink(
        engine::logLinesTo([&](std::string_view line) { log.emplace_back(line); }));
    std::vector<engine::ParticleSystem*> systems;
    for (int i = 0; i < 5; ++i) systems.push_back(stage.layer().addChild(engine::ParticleSystem::create(greedy)));
    play(0.5);
    std::size_t live = 0;
    for (const auto* s : systems) live += s->particles().size();
    EXPECT_EQ(live, engine::ParticleSystem::kLiveParticleBudget);
    EXPECT_EQ(systems[0]->particles().size(), 10000u) << "the first systems fill up first";
    // The first two systems use up the whole budget, which leaves nothing for the last.
    EXPECT_TRUE(systems[4]->particles().empty());
    ASSERT_EQ(log.size(), 1u) << "one line, the first time only";
    EXPECT_NE(log[0].find("more than 20000 particles alive at once"), std::string::npos) << log[0];
    engine::currentEngine().setEventSink(nullptr);
}
