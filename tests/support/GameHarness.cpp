/*
 * Wires a new engine to the fixture content, an audio back end and a script runner, then feeds the
 * game script lines and gathers what the runner reports. The constructor finishes the wiring
 * before it runs the first line, because the start hook launches the game on this engine. The
 * runner's output is appended to trace_, which the query methods search and take empties.
 */
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/GameApplication.h"
#include "common/Sound.h"
#include "engine/Texture.h"
#include "support/Fixtures.h"

namespace testing_support {

GameHarness::GameHarness(int width, int height, std::string assetDir)
    : GameHarness(HarnessOptions{width, height, std::move(assetDir), {}, nullptr, nullptr}) {}

GameHarness::GameHarness(HarnessOptions options) {
    // A fresh game: the engine is new; MUSIC is the game's process-wide flag.
    hiddenten::MUSIC = 1;
    engine_.textures().setAssetRoot(options.assetDir.empty() ? fixtureDir() : options.assetDir);
    engine_.setTextService(options.text);
    // recording_ is declared before engine_ and so outlives it. A back end passed in the options
    // belongs to the caller.
    engine_.setAudioBackend(options.audio ? options.audio : &recording_);
    engine::ScriptHooks hooks;
    hooks.start = [](int w, int h) { hiddenten::nativeInit(w, h); };
    hooks.screenshot = std::move(options.screenshot);
    runner_ = std::make_unique<engine::ScriptRunner>(
        engine_, [this](std::string_view line) { trace_.emplace_back(line); }, hooks);
    run("size " + std::to_string(options.width) + " " + std::to_string(options.height) +
        "\nwait 0");
}

// The runner refers to engine_ and appends to trace_, so it goes while both still exist.
GameHarness::~GameHarness() { runner_.reset(); }

// A bad line is reported and the following lines still run. A script ending in a newline, like the
// one from findAllScript, passes one last empty line to the runner.
void GameHarness::run(std::string_view script) {
    std::size_t start = 0;
    while (start <= script.size()) {
        std::size_t end = script.find('\n', start);
        if (end == std::string_view::npos) end = script.size();
        const std::string_view line = script.substr(start, end - start);
        EXPECT_TRUE(runner_->runLine(line)) << "script line: " << line;
        start = end + 1;
    }
}

std::vector<std::string> GameHarness::take() {
    std::vector<std::string> out;
    out.swap(trace_);
    return out;
}

std::vector<std::string> GameHarness::lines(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const auto& l : trace_)
        if (l.starts_with(prefix)) out.push_back(l);
    return out;
}

bool GameHarness::has(std::string_view line) const {
    return std::find(trace_.begin(), trace_.end(), line) != trace_.end();
}

engine::Layer* GameHarness::layer() const {
    engine::Scene* scene = engine_.director().runningScene();
    if (!scene || scene->children().empty()) return nullptr;
    return dynamic_cast<engine::Layer*>(scene->children().front().get());
}

}  // namespace testing_support
