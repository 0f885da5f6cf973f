// What the game costs as it is played, on the real content pack:
//   1. a level's frame after 10,000 taps and 1,000 hints against a fresh one
//      (labels and effects pile up by design; spent ones must cost next to nothing),
//      the two played in two processes that measure blocks of frames in turn, so
//      that load from other work on the machine hits both alike; and the pixels
//      filled per frame before and after the fill savings;
//   2. building a level scene with a cold texture cache against a warm one, a level's
//      first drawn frame (its pictures decoded) against the next, and the
//      time from the native initialisation to the first drawn frame of the main menu;
//   3. (render_bench: the engine's frame against a raw GL ES loop);
//   4. peak memory of a play-through of all fifteen levels, drawn frame by frame.
// Figures are printed, never asserted.
//   game_bench [--assets DIR] [--frames N] [--rounds R]
#include <GLES2/gl2.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EglOffscreen.h"
#include "FreeTypeText.h"
#include "GlesRenderer.h"
#include "ScriptRunner.h"
#include "app/GameApplication.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PicturePreparer.h"
#include "engine/Texture.h"
#include "levels/Level.h"
#include "common/SceneFactory.h"
#include "levels/LevelLayout.h"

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
    engine::currentEngine().setEventSink(engine::logLinesTo([](std::string_view line) {
        if (line.starts_with("error"))
            std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    }));
}

// A figure's child that failed (or found its figure meaningless) fails the bench.
bool aChildFailed = false;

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
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::printf("  (the child failed)\n");
        aChildFailed = true;
    }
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
            for (const engine::Sprite* b :
                 {level.homeButton, level.pauseButton, level.soundButton, level.hintButton})
                clear = clear && !b->boundingBox().containsPoint({x, y});
            if (clear) out.push_back({x, y});
        }
    return out;
}

// A fresh game on the pack with real text, drawn by the GL ES renderer into a
// 1024x768 offscreen frame; ok() is false (and said on stderr) without GL.
class DrawnGame {
public:
    explicit DrawnGame(const std::string& assets) {
        std::string why;
        gl_ = engine::EglOffscreen::create(why);
        if (!gl_ || !gl_->bind(1024, 768)) {
            std::fprintf(stderr, "game_bench: no offscreen GL ES 2 (%s)\n", why.c_str());
            return;
        }
        game_ = std::make_unique<engine::Engine>();
        quiet();
        engine::textures().setAssetRoot(assets);
        game_->setTextService(&text_);
        renderer_ = std::make_unique<engine::GlesRenderer>(*game_);
        renderer_->setViewport(1024, 768);
    }
    bool ok() const { return renderer_ != nullptr; }
    engine::Engine& game() { return *game_; }
    engine::GlesRenderer& renderer() { return *renderer_; }
    const engine::FreeTypeText& text() const { return text_; }

private:
    // In this order so that the renderer goes first, while its context lives,
    // and the text service after the game's labels.
    std::unique_ptr<engine::EglOffscreen> gl_;
    engine::FreeTypeText text_;
    std::unique_ptr<engine::Engine> game_;
    std::unique_ptr<engine::GlesRenderer> renderer_;
};

struct FillFigures {
    engine::RenderStats before, now;
};

// One frame of the shown scene drawn as before the fill savings and as now.
FillFigures measureFill(engine::GlesRenderer& renderer) {
    engine::Director& d = engine::director();
    FillFigures f;
    renderer.setSavingFill(false);
    renderer.drawFrame(d.shownScene(), d.blackout());
    f.before = renderer.lastFrame();
    renderer.setSavingFill(true);
    renderer.drawFrame(d.shownScene(), d.blackout());
    f.now = renderer.lastFrame();
    return f;
}

void printFill(const char* what, const FillFigures& f) {
    auto px = [](const engine::RenderStats& s) { return s.blendedPixels + s.opaquePixels; };
    std::printf("   %-22s before %8.0f px blended, %s, %zu calls\n", what, px(f.before),
                f.before.cleared ? "cleared" : "no clear", f.before.drawCalls);
    std::printf(
        "   %-22s now    %8.0f px blended + %7.0f px opaque, %zu quads hidden, %s, %zu calls\n", "",
        f.now.blendedPixels, f.now.opaquePixels, f.now.hiddenQuads,
        f.now.cleared ? "cleared" : "no clear", f.now.drawCalls);
}

// A level 3 played in a process of its own, fresh or piled up, that measures a
// block of frames each time the parent asks; two of them take turns, so that
// a change of machine load between blocks hits both figures alike.
struct LevelWorker {
    pid_t pid = -1;
    int ask = -1, answer = -1;
};

struct WorkerReady {
    std::size_t nodes = 0;
    int score = 0;
    FillFigures fill;
};

bool readAll(int fd, void* data, std::size_t size) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = read(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

bool writeAll(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

void levelWorkerBody(const std::string& assets, bool pileUp, int ask, int answer) {
    DrawnGame drawn(assets);
    if (!drawn.ok()) return;
    engine::GlesRenderer& renderer = drawn.renderer();
    hiddenten::nativeInit(1024, 768);
    engine::Director& d = engine::director();
    d.frame(kStep);
    d.replaceScene(hiddenten::levelScene(3));
    for (int i = 0; i < 120; ++i) {  // settle: music, first tick, pictures packed
        d.frame(kStep);
        renderer.drawFrame(d.shownScene(), d.blackout());
    }
    glFinish();
    auto* level = dynamic_cast<hiddenten::Level*>(d.runningScene()->children().front().get());
    if (pileUp) {
        const std::vector<engine::Vec2> misses = emptyPoints(*level);
        const engine::Vec2 hint = level->hintButton->position();
        for (int i = 0; i < 10000; ++i) {
            tap(misses[std::size_t(i) % misses.size()]);
            if (i % 10 == 0) tap(hint);
            d.frame(kStep);
        }
        for (int i = 0; i < 600; ++i) d.frame(kStep);  // every label and effect has run its course
        renderer.drawFrame(d.shownScene(), d.blackout());
        glFinish();
    }
    WorkerReady ready{level->children().size(), level->score, measureFill(renderer)};
    if (!writeAll(answer, &ready, sizeof ready)) return;
    int block = 0;
    while (readAll(ask, &block, sizeof block) && block > 0) {
        const FrameCost cost = measureFrames(renderer, block);
        if (!writeAll(answer, &cost, sizeof cost)) break;
    }
}

LevelWorker startLevelWorker(const std::string& assets, bool pileUp) {
    int toChild[2], toParent[2];
    if (pipe(toChild) != 0 || pipe(toParent) != 0) return {};
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        close(toChild[1]);
        close(toParent[0]);
        levelWorkerBody(assets, pileUp, toChild[0], toParent[1]);
        std::fflush(stdout);
        _exit(0);
    }
    close(toChild[0]);
    close(toParent[1]);
    return {pid, toChild[1], toParent[0]};
}

void stopLevelWorker(LevelWorker& w) {
    if (w.pid < 0) return;
    const int done = 0;
    writeAll(w.ask, &done, sizeof done);
    close(w.ask);
    close(w.answer);
    int status = 0;
    waitpid(w.pid, &status, 0);
    w.pid = -1;
}

// The spread of per-round ratios: median, quartiles, extremes.
void printSpread(const char* what, std::vector<double> v) {
    if (v.empty()) return;
    std::sort(v.begin(), v.end());
    auto at = [&](double f) { return v[std::size_t(f * double(v.size() - 1) + 0.5)]; };
    std::printf("   %s %.2f (quartiles %.2f-%.2f, min-max %.2f-%.2f over %zu rounds)\n", what,
                at(0.5), at(0.25), at(0.75), v.front(), v.back(), v.size());
}

void benchLevelPileUp(const std::string& assets, int frames, int rounds) {
    std::signal(SIGPIPE, SIG_IGN);  // a worker that died is an error line, not the end of the bench
    LevelWorker fresh = startLevelWorker(assets, false);
    LevelWorker piled = startLevelWorker(assets, true);
    WorkerReady freshReady, piledReady;
    if (!readAll(fresh.answer, &freshReady, sizeof freshReady) ||
        !readAll(piled.answer, &piledReady, sizeof piledReady)) {
        std::printf("1. (a level worker failed)\n");
        stopLevelWorker(fresh);
        stopLevelWorker(piled);
        return;
    }
    const int block = std::max(1, frames / rounds);
    std::vector<double> totalRatio, cpuRatio, freshCpu, freshTotal, piledCpu, piledTotal;
    bool ok = true;
    for (int r = 0; r < rounds && ok; ++r) {
        FrameCost f{}, p{};
        // A B A B ...: the piled-up level first in even rounds, the fresh one first in odd ones.
        for (int k = 0; k < 2 && ok; ++k) {
            const bool piledTurn = (r + k) % 2 == 0;
            LevelWorker& w = piledTurn ? piled : fresh;
            ok = writeAll(w.ask, &block, sizeof block) &&
                 readAll(w.answer, piledTurn ? &p : &f, sizeof(FrameCost));
        }
        if (!ok) break;
        totalRatio.push_back(p.total / f.total);
        cpuRatio.push_back(p.cpu / f.cpu);
        freshCpu.push_back(f.cpu);
        freshTotal.push_back(f.total);
        piledCpu.push_back(p.cpu);
        piledTotal.push_back(p.total);
    }
    stopLevelWorker(fresh);
    stopLevelWorker(piled);
    if (!ok) std::printf("   (a level worker stopped answering)\n");

    std::printf(
        "1. level frame after 10,000 taps and 1,000 hints (level 3, %zu nodes in its layer, score "
        "%d)\n",
        piledReady.nodes, piledReady.score);
    std::printf(
        "   fresh and piled-up levels in two processes, %d rounds of %d frames each, in turn\n",
        rounds, block);
    std::printf(
        "   fresh level: CPU %8.1f us, with fill %8.1f us (median of the rounds' medians)\n",
        median(freshCpu), median(freshTotal));
    std::printf("   piled up:    CPU %8.1f us, with fill %8.1f us\n", median(piledCpu),
                median(piledTotal));
    printSpread("ratio piled / fresh, whole frame (goal at most 1.2):", totalRatio);
    printSpread("ratio piled / fresh, CPU alone:", cpuRatio);
    std::printf("1b. pixels filled per frame, drawn as before the fill savings and now\n");
    printFill("fresh level 3:", freshReady.fill);
    printFill("piled-up level 3:", piledReady.fill);
}

// Misses leave labels behind; a tap's routing must not walk them. Headless:
// routing and the level's handler only.
void benchMissAfterMany(const std::string& assets) {
    engine::Engine game;
    quiet();
    engine::textures().setAssetRoot(assets);
    hiddenten::nativeInit(1024, 768);
    engine::Director& d = engine::director();
    d.frame(kStep);
    d.replaceScene(hiddenten::levelScene(3));
    for (int i = 0; i < 120; ++i) d.frame(kStep);
    auto* level = dynamic_cast<hiddenten::Level*>(d.runningScene()->children().front().get());
    const std::vector<engine::Vec2> misses = emptyPoints(*level);
    std::vector<double> first, late;
    for (int i = 0; i < 20100; ++i) {
        const auto t0 = Clock::now();
        tap(misses[std::size_t(i) % misses.size()]);
        if (i < 100) first.push_back(micros(Clock::now() - t0));
        if (i >= 20000) late.push_back(micros(Clock::now() - t0));
        if (i % 50 == 0) d.frame(kStep);
    }
    std::printf(
        "1d. one miss (touch routing and the level's handler), %zu nodes in the layer after "
        "20,000\n",
        level->children().size());
    std::printf("   first 100: %6.2f us   after 20,000: %6.2f us   ratio: %.2f (flat is 1)\n",
                median(first), median(late), median(late) / median(first));
}

void benchLevelBuilds(const std::string& assets) {
    engine::Engine game;
    quiet();
    engine::textures().setAssetRoot(assets);
    game.setFrameSize({1024, 768});
    std::vector<double> cold, warm;
    for (int level = 1; level <= hiddenten::kLevelCount; ++level) {
        for (auto* times : {&cold, &warm}) {
            const auto t0 = Clock::now();
            auto scene = hiddenten::levelScene(level);
            times->push_back(micros(Clock::now() - t0));
        }
    }
    std::printf(
        "2a. building a level scene (median of the fifteen levels; pictures read to their size)\n");
    std::printf("   cold texture cache: %9.1f us   warm: %7.1f us   ratio cold / warm: %.0f\n",
                median(cold), median(warm), median(cold) / median(warm));
}

// A level built and drawn once: its pictures decoded and placed (the pages of
// the scene before are emptied first), against the same scene drawn again.
void benchLevelFirstFrames(const std::string& assets) {
    DrawnGame drawn(assets);
    if (!drawn.ok()) return;
    drawn.game().setFrameSize({1024, 768});
    engine::GlesRenderer& renderer = drawn.renderer();
    std::vector<double> first, again, decoding;
    for (int level = 1; level <= hiddenten::kLevelCount; ++level) {
        const double decodedBefore = engine::textures().pictureCounters().decodeSeconds;
        const auto t0 = Clock::now();
        auto scene = hiddenten::levelScene(level);
        renderer.drawFrame(scene.get(), 0);
        glFinish();
        const auto t1 = Clock::now();
        renderer.drawFrame(scene.get(), 0);
        glFinish();
        first.push_back(micros(t1 - t0));
        again.push_back(micros(Clock::now() - t1));
        decoding.push_back((engine::textures().pictureCounters().decodeSeconds - decodedBefore) *
                           1e6);
    }
    std::printf(
        "2c. building a level and drawing its first frame, every picture decoded and placed "
        "(median)\n");
    std::printf(
        "   first frame: %9.1f us (reading and decoding pictures %.1f us)   drawn again: %7.1f us  "
        " ratio: %.1f\n",
        median(first), median(decoding), median(again), median(first) / median(again));
}

// Each level entered as a player enters it: through the director's one-second
// fade, the director drawing every frame at 60 frames a second (paced, so that
// the picture preparer has the fade's first half, as on a phone). The worst
// frame of the fade (the level's first drawn one, at its middle) against an
// ordinary frame of the level, with the preparer and without it, level by
// level in turn (A B A B ...).
struct FadeFigures {
    double worst = 0;       // us, the worst frame from the handover to the fade's end
    double ordinary = 0;    // us, median of the level's frames after the fade
    std::size_t timed = 0;  // frames timed
    std::size_t undrawn =
        0;  // of them, frames the director did not draw (the figures then mean little)
};

FadeFigures enterThroughFade(int level) {
    engine::Director& d = engine::director();
    using namespace std::chrono;
    auto next = Clock::now();
    std::vector<double> fade, after;
    std::size_t undrawn = 0;
    const auto step = [&](std::vector<double>& into) {
        std::this_thread::sleep_until(next);
        next += duration_cast<Clock::duration>(duration<double>(kStep));
        // An idle level shows nothing new and its frame would be skipped: an
        // ordinary frame is one drawn, so every timed frame is asked to draw.
        d.markFrameChanged();
        const auto t0 = Clock::now();
        d.frame(kStep);
        glFinish();
        into.push_back(micros(Clock::now() - t0));
        undrawn += !d.lastFrameDrawn();
    };
    d.replaceSceneWithFade(1.0f, hiddenten::levelScene(level));
    while (fade.empty() || d.inTransition()) step(fade);
    for (int i = 0; i < 30; ++i) step(after);
    return {*std::max_element(fade.begin(), fade.end()), median(after), fade.size() + after.size(),
            undrawn};
}

void benchLevelThroughFade(const std::string& assets) {
    DrawnGame drawn(assets);
    if (!drawn.ok()) return;
    drawn.game().setFrameSize({1024, 768});
    engine::GlesRenderer& renderer = drawn.renderer();
    hiddenten::nativeInit(1024, 768);
    engine::Director& d = engine::director();
    d.setRenderer(&renderer);
    for (int i = 0; i < 5; ++i) d.frame(kStep);
    engine::PicturePreparer& preparer = drawn.game().picturePreparer();
    std::vector<double> worstOn, worstOff, ordinary, ratioOn, ratioOff;
    std::size_t timed = 0, undrawn = 0;
    for (int level = 1; level <= hiddenten::kLevelCount; ++level) {
        for (int k = 0; k < 2; ++k) {
            const bool on = (level + k) % 2 == 0;
            preparer.setAllowed(on);
            const FadeFigures f = enterThroughFade(level);
            timed += f.timed;
            undrawn += f.undrawn;
            (on ? worstOn : worstOff).push_back(f.worst);
            (on ? ratioOn : ratioOff).push_back(f.worst / f.ordinary);
            ordinary.push_back(f.ordinary);
        }
    }
    preparer.setAllowed(true);
    d.setRenderer(nullptr);
    const engine::PicturePreparer::Stats st = preparer.stats();
    std::printf(
        "2d. entering a level through the fade, every frame drawn at 60 Hz (median of the fifteen "
        "levels)\n");
    std::printf(
        "   worst frame of the fade: prepared %8.1f us, not prepared %8.1f us; ordinary level "
        "frame %7.1f us\n",
        median(worstOn), median(worstOff), median(ordinary));
    std::printf(
        "   worst / ordinary: prepared %.2f (min-max %.2f-%.2f), not prepared %.2f (%.2f-%.2f); "
        "goal about 2\n",
        median(ratioOn), *std::min_element(ratioOn.begin(), ratioOn.end()),
        *std::max_element(ratioOn.begin(), ratioOn.end()), median(ratioOff),
        *std::min_element(ratioOff.begin(), ratioOff.end()),
        *std::max_element(ratioOff.begin(), ratioOff.end()));
    if (undrawn == 0)
        std::printf("   every one of the %zu timed frames was drawn\n", timed);
    else
        std::printf(
            "   error: %zu of the %zu timed frames were not drawn: the figures above do not "
            "measure drawing\n",
            undrawn, timed);
    std::printf(
        "   preparer: %zu asked, %zu taken made (%zu waited for, %.1f ms waited in all), %zu made "
        "by the renderer, "
        "%zu dropped; at most %.1f MiB waiting (budget %.1f)\n",
        st.asked, st.taken, st.waitedFor, st.waitSeconds * 1e3, st.takenOff, st.dropped,
        double(st.peakWaitingBytes) / (1024.0 * 1024.0),
        double(preparer.budget()) / (1024.0 * 1024.0));
    if (undrawn > 0) {
        std::fflush(stdout);
        _exit(1);
    }
}

void playThrough(const std::string& assets) {
    DrawnGame drawn(assets);
    if (!drawn.ok()) return;
    engine::GlesRenderer& renderer = drawn.renderer();
    long boards = 0;
    std::size_t mostPages = 0, mostTextPage = 0, mostText = 0;
    const auto t0 = Clock::now();
    {
        engine::ScriptRunner runner(drawn.game(),
                                    [&](std::string_view line) { boards += line == "log you win"; },
                                    {[](int w, int h) { hiddenten::nativeInit(w, h); }, {}});
        runner.runLine("wait 0");
        engine::director().setRenderer(&renderer);
        std::ifstream script(std::string(HIDDENTEN_SOURCE_DIR) + "/tests/scripts/level_chain.txt");
        std::string line;
        while (std::getline(script, line)) {
            runner.runLine(line);
            mostPages = std::max(mostPages, renderer.lastFrame().imagePageBytes);
            mostTextPage = std::max(mostTextPage, renderer.lastFrame().textPageBytes);
            mostText = std::max(mostText, drawn.text().pixelBytes());
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const double played = engine::director().time();
    engine::director().setRenderer(nullptr);
    const engine::PictureCounters pictures = engine::textures().pictureCounters();
    const engine::PicturePreparer::Stats prepared = drawn.game().picturePreparer().stats();
    std::printf("   %.0f s of play drawn in %.1f s; %ld levels won\n", played, seconds, boards);
    constexpr double kMiB = 1024.0 * 1024.0;
    std::printf(
        "   held at most: decoded pictures %.1f MiB (now %.1f; %zu decodes, %zu header reads), "
        "image pages %.1f MiB, text page %.1f MiB, text pixels %.2f MiB\n",
        double(pictures.peakDecodedBytes) / kMiB, double(pictures.decodedBytes) / kMiB,
        pictures.decodes, pictures.headerReads, double(mostPages) / kMiB,
        double(mostTextPage) / kMiB, double(mostText) / kMiB);
    std::printf(
        "   prepared ahead: %zu asked, %zu taken made (%zu waited for), %zu made by the renderer, "
        "%zu dropped; "
        "at most %.1f MiB waiting\n",
        prepared.asked, prepared.taken, prepared.waitedFor, prepared.takenOff, prepared.dropped,
        double(prepared.peakWaitingBytes) / kMiB);
}

}  // namespace

int main(int argc, char** argv) {
    // The process's engine; each figure below makes its own, fresh one.
    engine::Engine process;
    std::string assets = HIDDENTEN_ASSET_DIR;
    int frames = 600;
    int rounds = 60;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--assets")) assets = argv[i + 1];
        if (!std::strcmp(argv[i], "--frames")) frames = std::max(10, std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--rounds")) rounds = std::max(1, std::atoi(argv[i + 1]));
    }
    std::printf("game_bench: content %s, 1024x768, %d frames per figure (medians)\n",
                assets.c_str(), frames);

    std::printf("4. a play-through of all fifteen levels, every frame drawn\n");
    const long peak = inChild([&] { playThrough(assets); });
    std::printf("   peak memory: %ld MiB\n", peak);

    inChild([&] { benchLevelBuilds(assets); });
    inChild([&] { benchLevelFirstFrames(assets); });
    inChild([&] { benchLevelThroughFade(assets); });
    inChild([&] { benchMissAfterMany(assets); });

    // Before this process makes a GL context of its own: the workers make theirs.
    benchLevelPileUp(assets, frames, std::min(rounds, frames));

    DrawnGame drawn(assets);
    if (!drawn.ok()) return 1;
    engine::GlesRenderer& renderer = drawn.renderer();

    const auto t0 = Clock::now();
    hiddenten::nativeInit(1024, 768);
    engine::director().frame(kStep);
    renderer.drawFrame(engine::director().shownScene(), engine::director().blackout());
    glFinish();
    std::printf("2b. native init to the first drawn frame of the main menu: %.1f ms\n",
                micros(Clock::now() - t0) / 1000);
    std::printf("1c. pixels filled per frame, drawn as before the fill savings and now\n");
    printFill("main menu:", measureFill(renderer));
    return aChildFailed ? 1 : 0;
}
