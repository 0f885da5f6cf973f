// hiddenten: plays the game in a window, or runs a script headless.
//   hiddenten [--size WxH] [--fullscreen] [--assets DIR] [--record FILE] [--trace FILE
//   [--timestamps]] hiddenten --headless --script FILE|- [--timestamps] [--assets DIR]
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "FreeTypeText.h"
#include "LineFile.h"
#include "ScriptRecorder.h"
#include "ScriptRunner.h"
#include "TraceFormat.h"
#include "app/GameApplication.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Texture.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

// A build of the script mode alone (for CPUs with no window system to build
// against) has no window and draws no screenshots.
#ifndef HIDDENTEN_SCRIPT_MODE_ONLY
#include "OffscreenGL.h"
#include "SdlPlatform.h"
#endif

namespace {

struct Options {
    bool headless = false;
    bool timestamps = false;
    bool fullscreen = false;
    std::string script;
    std::string assets;
    std::string record;  // the window's input, as a script
    std::string trace;   // the window's trace, as the script mode prints it
    int width = 1024, height = 768;
};

std::string defaultAssetDir() {
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "assets";
    std::string path(exe, std::size_t(n));
    return path.substr(0, path.rfind('/')) + "/assets";
}

int usage(const char* why) {
    std::fprintf(stderr,
                 "hiddenten: %s\n"
                 "usage: hiddenten [--size WxH] [--fullscreen] [--assets DIR] [--record FILE] "
                 "[--trace FILE [--timestamps]]\n"
                 "       hiddenten --headless --script FILE|- [--timestamps] [--assets DIR]\n",
                 why);
    return 2;
}

// One side of WxH: digits only (no sign, no spaces), within the largest surface.
bool parseSide(std::string_view text, int& side) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 1 ||
        v > engine::kLargestSurface)
        return false;
    side = v;
    return true;
}

bool parseSize(std::string_view text, int& w, int& h) {
    const std::size_t x = text.find('x');
    return x != std::string_view::npos && parseSide(text.substr(0, x), w) &&
           parseSide(text.substr(x + 1), h);
}

int runScript(engine::Engine& engine, engine::TextService* text, const Options& opt) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (opt.script != "-") {
        std::error_code ec;
        if (std::filesystem::is_directory(opt.script, ec)) {
            std::fprintf(stderr, "hiddenten: cannot read script %s (it is a folder)\n",
                         opt.script.c_str());
            return 2;
        }
        file.open(opt.script, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "hiddenten: cannot read script %s (%s)\n", opt.script.c_str(),
                         std::strerror(errno));
            return 2;
        }
        in = &file;
    }
    // Real label sizes in the trace; rasterised lazily, without GL.
    engine.setTextService(text);
    engine::ScriptHooks hooks;
    hooks.start = [](int w, int h) { hiddenten::nativeInit(w, h); };
#ifndef HIDDENTEN_SCRIPT_MODE_ONLY
    hooks.screenshot = [&engine](const std::string& path) {
        return engine::offscreenScreenshot(engine, path);
    };
#endif
    engine::ScriptRunner runner(
        engine,
        [](std::string_view line) {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
        },
        hooks, opt.timestamps);
    const int code = runner.run(*in);
    // A trace cut short (a full disk, a closed pipe) must not pass for a good run.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "hiddenten: the trace could not be written in full (%s)\n",
                     std::strerror(errno));
        return 1;
    }
    return code;
}

#ifndef HIDDENTEN_SCRIPT_MODE_ONLY
// The window's events as trace lines in the file; its log stays on standard
// error, as without a trace (host commands no channel takes included).
engine::EventSink windowTrace(engine::Engine& engine, engine::LineFile& trace, bool timestamps) {
    return [&engine, &trace, timestamps](const engine::EngineEvent& e) {
        using Kind = engine::EngineEvent::Kind;
        if (e.kind == Kind::Log) std::fprintf(stderr, "%s\n", e.text.c_str());
        if (e.kind == Kind::HostCommand && !engine.hostChannel())
            std::fprintf(stderr, "host command: %s\n", e.text.c_str());
        std::string line = engine::traceLine(e);
        if (timestamps) {
            char stamp[32];  // as the script mode's --timestamps
            std::snprintf(stamp, sizeof stamp, "%.3f ", engine.director().time());
            line.insert(0, stamp);
        }
        trace.write(line);
    };
}

int runWindow(engine::Engine& engine, const Options& opt) {
    engine::LineFile record, trace;
    if (!opt.record.empty() && !record.open(opt.record, "record")) return 2;
    if (!opt.trace.empty() && !trace.open(opt.trace, "trace")) return 2;
    engine::ScriptRecorder recorder([&record](std::string_view line) { record.write(line); });
    if (record.isOpen())
        engine.setInputObserver([&recorder](const engine::InputEvent& e) { recorder.observe(e); });
    if (trace.isOpen()) engine.setEventSink(windowTrace(engine, trace, opt.timestamps));
    engine::DesktopOptions desktop{opt.width, opt.height, opt.fullscreen};
    // A recorded session advances as the script mode does, so that it replays frame for frame.
    desktop.fixedStep = record.isOpen();
    int code =
        engine::runDesktop(engine, desktop, [](int w, int h) { hiddenten::nativeInit(w, h); });
    // What the engine does as it goes (after main) is in neither the trace nor a replay's.
    engine.setInputObserver(nullptr);
    engine.setEventSink(nullptr);
    recorder.finish();
    if (code == 0 && (record.failed() || trace.failed())) code = 1;
    return code;
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Decoded pictures and page buffers (megabytes each) always come from
    // mmap and go back to the system when freed. Left to itself, glibc raises
    // the threshold after the first large free, and later pictures land in the
    // main heap, which never shrinks: the peak stays for the whole session.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    Options opt;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (!std::strcmp(a, "--headless")) {
            opt.headless = true;
        } else if (!std::strcmp(a, "--timestamps")) {
            opt.timestamps = true;
        } else if (!std::strcmp(a, "--fullscreen")) {
            opt.fullscreen = true;
        } else if (!std::strcmp(a, "--script")) {
            const char* v = value();
            if (!v) return usage("--script needs a file or -");
            opt.script = v;
        } else if (!std::strcmp(a, "--assets")) {
            const char* v = value();
            if (!v) return usage("--assets needs a folder");
            opt.assets = v;
        } else if (!std::strcmp(a, "--record")) {
            const char* v = value();
            if (!v || !*v) return usage("--record needs a file");
            opt.record = v;
        } else if (!std::strcmp(a, "--trace")) {
            const char* v = value();
            if (!v || !*v) return usage("--trace needs a file");
            opt.trace = v;
        } else if (!std::strcmp(a, "--size")) {
            const char* v = value();
            if (!v || !parseSize(v, opt.width, opt.height)) return usage("--size needs WxH");
        } else if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
            usage("plays Hidden Ten");
            return 0;
        } else {
            return usage((std::string("unknown option ") + a).c_str());
        }
    }
    engine::FreeTypeText text;  // made before the engine: it outlives the labels
    // The one engine of this process: the game runs in it until main returns.
    engine::Engine engine;
    engine.textures().setAssetRoot(opt.assets.empty() ? defaultAssetDir() : opt.assets);

    if (opt.headless || !opt.script.empty()) {
        if (opt.script.empty()) return usage("--headless needs --script FILE|-");
        if (!opt.record.empty() || !opt.trace.empty())
            return usage("--record and --trace are the window's; the script mode prints its trace");
        return runScript(engine, &text, opt);
    }
    if (!opt.record.empty() && opt.record == opt.trace)
        return usage("--record and --trace need two files");
#ifndef HIDDENTEN_SCRIPT_MODE_ONLY
    return runWindow(engine, opt);
#else
    std::fprintf(stderr, "hiddenten: this build has no window; try --headless --script FILE\n");
    return 1;
#endif
}
