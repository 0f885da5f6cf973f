// A monkey at the screen: a seeded random stream of taps, multi-touches,
// moves, Back keys and trips to the background, across every scene, played
// through the script runner. Prints its seed so a failure can be replayed:
//   hiddenten_soak [--events N] [--seed S] [--assets DIR]
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ScriptRunner.h"
#include "app/GameApplication.h"
#include "common/Sound.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "levels/LevelCatalogue.h"
#include "levels/LevelLayout.h"
#include "scenes/LevelSelectLayout.h"
#include "scenes/MainMenuLayout.h"

namespace {

using namespace hiddenten;

// The points worth poking on the screen now: its buttons, items and, in a
// level, its own hidden objects (twice, so that levels get finished).
std::vector<DesignPoint> targetsOf(const std::string& sceneName) {
    namespace L = levellayout;
    // These names are layer class names from runningSceneName, not scene titles, so a renamed
    // class falls through to the in-level list below.
    if (sceneName == "HelloWorld")
        return {mainmenu::kFacebook.position, mainmenu::kTwitter.position, mainmenu::kPlay.position,
                mainmenu::kMore.position, mainmenu::kSoundOn.position};
    std::vector<DesignPoint> t;
    if (sceneName == "LevelScene") {
        t.push_back(levelselect::kBack.position);
        for (int level = 1; level <= kLevelCount; ++level) t.push_back(levelselect::levelButtonPosition(level));
        return t;
    }
    // Every other name, the empty one included, gets these fifteen points whether or not their
    // popup or end item is showing, so many taps land where no button is at the moment.
    t = {L::kHintButton.position,        L::kHomeButton.position,       L::kPauseButton.position,
         L::kSoundOn.position,           L::kHomePopupHome.position,    L::kHomePopupResume.position,
         L::kPausePopupResume.position,  L::kPausePopupHome.position,   L::kPausePopupRestart.position,
         L::kRestartItem.position,       L::kRestartItemLastLevel,      L::kHomeItem.position,
         L::kNextItem.position,          L::kFacebookItem.position,     L::kTwitterItem.position};
    // The level number is found by comparing class names; a name that matches no level keeps just
    // the shared points. With ten objects in a level, they make up 20 of 35 entries, so over half
    // the picks go for an object.
    for (int level = 1; level <= kLevelCount; ++level)
        if (sceneName == levelClassName(level))
            for (int twice = 0; twice < 2; ++twice)
                for (const DesignPoint& p : levelRecord(level).objects) t.push_back(p);
    return t;
}

// Reads the scene's first child as its layer. Gives an empty string when nothing runs, the scene
// has no children, or that child is not a Layer.
std::string runningSceneName() {
    engine::Scene* scene = engine::director().runningScene();
    if (!scene || scene->children().empty()) return {};
    auto* layer = dynamic_cast<engine::Layer*>(scene->children().front().get());
    return layer ? layer->className() : std::string();
}

struct Options {
    long events = 200000;
    unsigned seed = 0;
    std::string assets;
};

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    // Set before the arguments are read, so that --seed replaces the clock's value.
    opt.seed = unsigned(std::time(nullptr));
    // Arguments are taken in pairs: a last flag without a value is ignored, and an unknown flag is
    // skipped together with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--events")) opt.events = std::atol(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seed")) opt.seed = unsigned(std::strtoul(argv[i + 1], nullptr, 10));
        else if (!std::strcmp(argv[i], "--assets")) opt.assets = argv[i + 1];
    }
    std::printf("soak seed %u (replay: --seed %u --events %ld)\n", opt.seed, opt.seed, opt.events);
    // Flushed now because a crash later would lose buffered output, and with it the seed.
    std::fflush(stdout);

    // Every random choice draws from this one generator, so adding, removing or reordering a draw
    // changes all that follows for a given seed.
    std::mt19937 rng(opt.seed);
    auto chance = [&](int percent) { return int(rng() % 100) < percent; };
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    static const int kSizes[][2] = {{1024, 768}, {1280, 720}, {800, 480}, {2048, 1536}, {333, 777}};

    // Filled from the trace, so a scene never reached is absent from the report, while the moments
    // below start at 0 and are printed even when missed.
    std::map<std::string, long> scenes;
    // Moments worth knowing the soak reached, by the trace line they leave.
    std::map<std::string, long> moments = {{"log you win", 0},           {"log display hint", 0},
                                           {"log home pop up clicked", 0}, {"log clicked Resume popup", 0},
                                           {"log game is restart", 0},    {"log clicked sound button", 0},
                                           {"transition fade 0.5", 0},    {"exit", 0}};
    long lines = 0, runs = 0;
    // The pictures are decoded once for every game, as in one long session.
    auto pictures = std::make_shared<engine::TextureCache>();
    if (!opt.assets.empty()) pictures->setAssetRoot(opt.assets);
    // The count goes up in the inner loop and carries over from game to game; a game that ends
    // early is followed by a new one until the total is reached.
    for (long done = 0; done < opt.events;) {
        ++runs;
        // Each run is a fresh game: a new engine, the sound back on.
        engine::Engine engine(pictures);
        // MUSIC is a global that outlives the engine, so a game that switched it off would
        // otherwise pass that on to the next.
        hiddenten::MUSIC = 1;
        engine::ScriptRunner runner(
            engine,
            [&](std::string_view line) {
                ++lines;
                if (line.starts_with("scene ")) ++scenes[std::string(line.substr(6))];
                // The whole line must match, and find adds no entry for the other lines.
                if (auto m = moments.find(std::string(line)); m != moments.end()) ++m->second;
            },
            engine::ScriptHooks{[](int w, int h) { hiddenten::nativeInit(w, h); }, {}});
        const auto& size = kSizes[rng() % std::size(kSizes)];
        runner.runLine("size " + std::to_string(size[0]) + " " + std::to_string(size[1]));
        const float w = float(size[0]), h = float(size[1]);
        while (done < opt.events && !runner.ended()) {
            ++done;
            char line[160];
            const int pick = int(rng() % 100);
            // Asked again for each event, since the one before may have changed the scene.
            const std::vector<DesignPoint> points = targetsOf(runningSceneName());
            // One draw from 0 to 99 picks the event: 50 in 100 target taps, 15 taps anywhere, 5
            // double touches, 8 loose touch steps, 15 waits, 1 Back, 4 background or foreground, 2
            // dumps. The emptiness check guards the modulo below against zero.
            if (pick < 50 && !points.empty()) {
                const DesignPoint p = points[rng() % points.size()];
                std::snprintf(line, sizeof line, "design-tap %g %g", p.x + uniform(-6, 6), p.y + uniform(-6, 6));
            } else if (pick < 65) {
                // Reaches 20 units past each edge, so touches outside the frame are tried too.
                std::snprintf(line, sizeof line, "tap %g %g", uniform(-20, w + 20), uniform(-20, h + 20));
            } else if (pick < 70) {
                std::snprintf(line, sizeof line, "tap2 %g %g %g %g", uniform(0, w), uniform(0, h),
                              uniform(0, w), uniform(0, h));
            } else if (pick < 78) {
                // 70 to 72 is down, 73 to 75 move, 76 and 77 up. Each is drawn on its own, so a
                // move or up can come without a down, and a down can stay open.
                std::snprintf(line, sizeof line, "%s %g %g",
                              pick < 73 ? "down" : (pick < 76 ? "move" : "up"), uniform(0, w), uniform(0, h));
            } else if (pick < 93) {
                std::snprintf(line, sizeof line, "wait %g", double(uniform(0, 1.6f)));
            } else if (pick < 94) {
                std::snprintf(line, sizeof line, "back");
            } else if (pick < 98) {
                // Drawn independently, so the same one can come twice running.
                std::snprintf(line, sizeof line, chance(50) ? "background" : "foreground");
            } else {
                std::snprintf(line, sizeof line, "dump");
            }
            if (!runner.runLine(line)) {
                std::fprintf(stderr, "soak: the runner refused its own line: %s\n", line);
                return 1;
            }
            // One to three sixtieths of a second, about 0.017 to 0.05, pass after each event; this
            // wait is not counted as an event.
            runner.runLine("wait " + std::to_string((1 + rng() % 3) / 60.0));
        }
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB, hence the division for MiB.
    std::printf("soak events %ld, trace lines %ld, game starts %ld, peak memory %ld MiB\n", opt.events,
                lines, runs, usage.ru_maxrss / 1024);
    std::printf("soak scenes visited:");
    for (const auto& [name, count] : scenes) std::printf(" %s=%ld", name.c_str(), count);
    std::printf("\nsoak moments:");
    for (const auto& [line, count] : moments) std::printf(" \"%s\"=%ld", line.c_str(), count);
    std::printf("\n");
    // The counts are only reported: a moment left at 0 does not fail the run.
    return 0;
}
