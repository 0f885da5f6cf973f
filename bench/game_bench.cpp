// What the game costs as it is played, on the real content pack:
//   1. a level's frame after 10,000 taps and 1,000 hints against a fresh one
//      (labels and effects pile up by design; spent ones must cost next to nothing);
//   2. building a level scene with a cold texture cache against a warm one, and the
//      time from the native initialisation to the first drawn frame of the main menu;
//   3. (render_bench: the engine's frame against a raw GL ES loop);
//   4. peak memory of a play-through of all fifteen levels, drawn frame by frame.
// Figures are printed, never asserted.
//   game_bench [--assets DIR] [--frames N]
#include <GLES2/gl2.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "EglOffscreen.h"
#include "FreeTypeText.h"
#include "GlesRenderer.h"
#include "ScriptRunner.h"
#include "app/GameApplication.h"
#include "engine/Engine.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Texture.h"
#include "levels/LevelFactory.h"
#include "levels/LevelLayout.h"
#include "levels/Level.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kStep = 1.0 / 60;

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void quiet() {
    engine::Engine::current().setEventSink(engine::logLinesTo([](std::string_view line) {
        if (line.starts_with("error")) std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    }));
}

// Runs fn in a child process; returns the child's peak resident memory in MiB.
template <class F>
long inChild(F fn) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        fn();
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::printf("  (the child failed)\n");
    return usage.ru_maxrss / 1024;
}

struct FrameCost {
    double cpu;    // director + batching + submit
    double total;  // with the GPU's fill
};

FrameCost measureFrames(engine::GlesRenderer& renderer, int frames) {
    engine::Director& d = engine::director();
    std::vector<double> cpu, total;
    for (int i = 0; i < frames; ++i) {
        const auto t0 = Clock::now();
        d.frame(kStep);
        renderer.buildFrame(d.shownScene(), d.blackout());
        renderer.submitFrame();
        const auto t1 = Clock::now();
        glFinish();
        cpu.push_back(micros(t1 - t0));
        total.push_back(micros(Clock::now() - t0));
    }
    return {median(cpu), median(total)};
}

void tap(engine::Vec2 glPoint) {
    engine::Director& d = engine::director();
    const engine::Vec2 view{glPoint.x, d.winSize().height - glPoint.y};
    d.touchesBegan({{0, view}});
    d.touchesEnded({{0, view}});
}

// Points in the play area that hit no object and no button: misses.
std::vector<engine::Vec2> emptyPoints(const hiddenten::Level& level) {
    std::vector<engine::Vec2> out;
    for (float y = 170; y < 700; y += 23)
        for (float x = 40; x < 990; x += 29) {
            bool clear = true;
            for (const engine::Sprite* s : level.hiddenObjects) {
                engine::Rect r = s->boundingBox();
                r.origin = {r.origin.x - 2, r.origin.y - 2};
                r.size = {r.size.width + 4, r.size.height + 4};
                clear = clear && !r.containsPoint({x, y});
            }
            for (const engine::Sprite* b : {level.homeButton, level.pauseButton, level.soundButton, level.hintButton})
                clear = clear && !b->boundingBox().containsPoint({x, y});
            if (clear) out.push_back({x, y});
        }
    return out;
}

void benchLevelPileUp(engine::GlesRenderer& renderer, int frames) {
    engine::Director& d = engine::director();
    d.replaceScene(hiddenten::levelScene(3));
    for (int i = 0; i < 120; ++i) {  // settle: music, first tick, pictures packed
        d.frame(kStep);
        renderer.drawFrame(d.shownScene(), d.blackout());
    }
    glFinish();
    auto* level = dynamic_cast<hiddenten::Level*>(d.runningScene()->children().front().get());
    const FrameCost fresh = measureFrames(renderer, frames);

    const std::vector<engine::Vec2> misses = emptyPoints(*level);
    const engine::Vec2 hint = level->hintButton->position();
    std::vector<double> firstTaps, lateTaps;
    auto timedMiss = [&](int i, std::vector<double>* times) {
        const auto t0 = Clock::now();
        tap(misses[std::size_t(i) % misses.size()]);
        if (times) times->push_back(micros(Clock::now() - t0));
    };
    for (int i = 0; i < 10000; ++i) {
        timedMiss(i, i < 100 ? &firstTaps : nullptr);
        if (i % 10 == 0) tap(hint);
        d.frame(kStep);
    }
    for (int i = 0; i < 600; ++i) d.frame(kStep);  // every label and effect has run its course
    renderer.drawFrame(d.shownScene(), d.blackout());
    glFinish();
    const std::size_t nodes = level->children().size();
    const FrameCost piled = measureFrames(renderer, frames);

    std::printf("1. level frame after 10,000 taps and 1,000 hints (level 3, %zu nodes in its layer, score %d)\n",
                nodes, level->score);
    std::printf("   fresh level: CPU %8.1f us, with fill %8.1f us\n", fresh.cpu, fresh.total);
    std::printf("   piled up:    CPU %8.1f us, with fill %8.1f us\n", piled.cpu, piled.total);
    std::printf("   ratio piled / fresh, whole frame: %.2f (goal at most 1.2); CPU alone: %.2f\n",
                piled.total / fresh.total, piled.cpu / fresh.cpu);

    // Misses leave labels behind; a tap's routing must not walk them.
    for (int i = 10000; i < 20000; ++i) {
        timedMiss(i, nullptr);
        if (i % 50 == 0) d.frame(kStep);
    }
    for (int i = 20000; i < 20100; ++i) timedMiss(i, &lateTaps);
    std::printf("1b. one miss (touch routing and the level's handler), %zu nodes in the layer after 20,000\n",
                level->children().size());
    std::printf("   first 100: %6.2f us   after 20,000: %6.2f us   ratio: %.2f (flat is 1)\n", median(firstTaps),
                median(lateTaps), median(lateTaps) / median(firstTaps));
}

void benchLevelBuilds(const std::string& assets) {
    quiet();
    engine::textures().setAssetRoot(assets);
    engine::Engine::current().setFrameSize({1024, 768});
    std::vector<double> cold, warm;
    for (int level = 1; level <= hiddenten::kLevelCount; ++level) {
        for (auto* times : {&cold, &warm}) {
            const auto t0 = Clock::now();
            auto scene = hiddenten::levelScene(level);
            times->push_back(micros(Clock::now() - t0));
        }
    }
    std::printf("2a. building a level scene (median of the fifteen levels)\n");
    std::printf("   cold texture cache: %9.1f us   warm: %7.1f us   ratio cold / warm: %.0f\n", median(cold),
                median(warm), median(cold) / median(warm));
}

void playThrough(const std::string& assets) {
    engine::FreeTypeText text;  // outlives the game's labels
    engine::Engine game;
    quiet();
    std::string why;
    auto gl = engine::EglOffscreen::create(why);
    if (!gl || !gl->bind(1024, 768)) {
        std::printf("   no offscreen GL: %s\n", why.c_str());
        return;
    }
    engine::textures().setAssetRoot(assets);
    engine::Engine::current().setTextService(&text);
    engine::GlesRenderer renderer;
    renderer.setViewport(1024, 768);
    long boards = 0;
    const auto t0 = Clock::now();
    {
        engine::ScriptRunner runner([&](std::string_view line) { boards += line == "log you win"; },
                                    {[](int w, int h) { hiddenten::nativeInit(w, h); }, {}});
        runner.runLine("wait 0");
        engine::director().setRenderer(&renderer);
        std::ifstream script(std::string(HIDDENTEN_SOURCE_DIR) + "/tests/scripts/level_chain.txt");
        std::string line;
        while (std::getline(script, line)) runner.runLine(line);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const double played = engine::director().time();
    engine::director().setRenderer(nullptr);
    std::printf("   %.0f s of play drawn in %.1f s; %ld levels won\n", played, seconds, boards);
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets = HIDDENTEN_ASSET_DIR;
    int frames = 300;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--assets")) assets = argv[i + 1];
        if (!std::strcmp(argv[i], "--frames")) frames = std::max(10, std::atoi(argv[i + 1]));
    }
    std::printf("game_bench: content %s, 1024x768, %d frames per figure (medians)\n", assets.c_str(), frames);
    // The process's engine; the play-through makes its own, fresh one.
    engine::Engine process;

    std::printf("4. a play-through of all fifteen levels, every frame drawn\n");
    const long peak = inChild([&] { playThrough(assets); });
    std::printf("   peak memory: %ld MiB\n", peak);

    inChild([&] { benchLevelBuilds(assets); });

    quiet();
    std::string why;
    auto gl = engine::EglOffscreen::create(why);
    if (!gl || !gl->bind(1024, 768)) {
        std::fprintf(stderr, "game_bench: no offscreen GL ES 2 (%s)\n", why.c_str());
        return 1;
    }
    engine::FreeTypeText text;  // outlives the game's labels
    engine::Engine game;
    quiet();
    engine::textures().setAssetRoot(assets);
    engine::Engine::current().setTextService(&text);
    engine::GlesRenderer renderer;
    renderer.setViewport(1024, 768);

    const auto t0 = Clock::now();
    hiddenten::nativeInit(1024, 768);
    engine::director().frame(kStep);
    renderer.drawFrame(engine::director().shownScene(), engine::director().blackout());
    glFinish();
    std::printf("2b. native init to the first drawn frame of the main menu: %.1f ms\n",
                micros(Clock::now() - t0) / 1000);

    benchLevelPileUp(renderer, frames);
    engine::director().setRenderer(nullptr);
    return 0;
}
