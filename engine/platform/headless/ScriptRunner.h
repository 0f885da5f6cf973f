// The script mode: plays lines of input (touches, waits, keys, lifecycle) into
// its engine's input contract (engine/Input.h) at a fixed step of
// 1/60 s and writes the trace, one event a line (TraceFormat.h). A design-tap
// converts through the design size the game registers on the engine.
#pragma once

#include <functional>
#include <istream>
#include <string>
#include <string_view>

namespace engine {

class Engine;

struct ScriptHooks {
    // Starts the game on a surface of this size (the native initialisation).
    std::function<void(int width, int height)> start;
    // Writes the current frame as PNG; absent when there is no GL.
    std::function<bool(const std::string& path)> screenshot;
};

class ScriptRunner {
public:
    using Sink = std::function<void(std::string_view)>;
    ScriptRunner(Engine& engine, Sink out, ScriptHooks hooks, bool timestamps = false);
    ~ScriptRunner();

    // Plays into its engine, whose event sink it is while it lives.
    // Runs every line; returns the process exit code (0, or 2 after a bad line).
    int run(std::istream& script);
    // One script line; false when it could not be understood.
    bool runLine(std::string_view line);
    bool ended() const;

    static constexpr double kStep = 1.0 / 60;
    // The longest wait line: anything longer than four hours of play in one line is a typo.
    static constexpr float kLongestWait = 4 * 3600;

private:
    void ensureStarted();
    void step(int frames);

    Engine& engine_;
    Sink out_;
    ScriptHooks hooks_;
    bool timestamps_;
    bool started_ = false;
    int width_ = 1024, height_ = 768;
    int lineNo_ = 0;
    int badLines_ = 0;
};

}  // namespace engine
