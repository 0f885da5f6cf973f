// The script mode: plays lines of input (touches, waits, keys, lifecycle) into
// its engine's input contract (engine/Input.h) at a fixed step of
// 1/60 s and writes the trace, one event a line (TraceFormat.h). A design-tap
// converts through the design size the game registers on the engine and the
// frame's place on the surface (`surface W H` plays a host's surface of any
// shape, and a change of it during play).
#pragma once

#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Input.h"

namespace engine {

class Engine;
struct ScriptCommandRow;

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
    using Arguments = std::vector<std::string>;

    // Each plays its command's line; an empty answer, or what is wrong with the line.
    std::string_view play(const ScriptCommandRow& row, const Arguments& args);
    std::string_view frameLine(const ScriptCommandRow& row, const Arguments& args);
    std::string_view designTap(float x, float y);
    void send(InputEvent::Kind kind, std::vector<Touch> touches);
    void dump();
    // Reports the line on standard error and counts it: always false.
    bool bad(std::string_view raw, std::string_view why);
    void ensureStarted();
    void step(int frames);

    Engine& engine_;
    Sink out_;
    ScriptHooks hooks_;
    bool timestamps_;
    bool started_ = false;
    bool frameSet_ = false;  // a frame line came: a later one is a surface change
    int width_ = 1024, height_ = 768;
    bool asFrame_ = true;  // `size` (the frame itself) rather than `surface` (the shape rule)
    int lineNo_ = 0;
    int badLines_ = 0;
};

}  // namespace engine
