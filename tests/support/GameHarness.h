// Drives the game as a player does, through the script runner: touches in
// view coordinates, waits on the director's clock, Back, background and
// foreground; collects the trace. Each harness is a fresh game: a new engine
// (current while the harness lives), MUSIC back at 1, and a recording audio
// back end unless the options bring another.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "RecordingAudio.h"
#include "ScriptRunner.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

namespace testing_support {

struct HarnessOptions {
    int width = 1024;
    int height = 768;
    std::string assetDir;  // empty: the fixtures
    // What the program installs where it draws: the script's screenshot and real label sizes.
    std::function<bool(const std::string&)> screenshot;
    engine::TextService* text = nullptr;
    engine::AudioEngine* audio = nullptr;  // null: a recording back end
    // The first line: `surface W H` (a host's surface: a shape outside 4:3 to
    // 16:9 gives a frame with bars) rather than `size W H` (the frame itself).
    bool surface = false;
};

class GameHarness {
public:
    // Starts a fresh game (as a new process would) on a window of this size.
    explicit GameHarness(int width = 1024, int height = 768, std::string assetDir = {});
    explicit GameHarness(HarnessOptions options);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Runs script lines, separated by newlines; fails the test on a bad line.
    void run(std::string_view script);
    const std::vector<std::string>& trace() const { return trace_; }
    // The trace so far, emptied.
    std::vector<std::string> take();
    // Lines of the trace starting with prefix, in order.
    std::vector<std::string> lines(std::string_view prefix) const;
    bool has(std::string_view line) const;

    engine::Engine& engine() { return engine_; }
    engine::Layer* layer() const;
    template <class L>
    L* layerAs() const {
        return dynamic_cast<L*>(layer());
    }

private:
    engine::testhooks::RecordingAudio recording_;
    engine::Engine engine_;
    std::vector<std::string> trace_;
    std::unique_ptr<engine::ScriptRunner> runner_;
};

}  // namespace testing_support
