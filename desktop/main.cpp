// hiddenten: plays the game in a window, or runs a script headless.
//   hiddenten [--size WxH] [--fullscreen] [--assets DIR]
//   hiddenten --headless --script FILE|- [--timestamps] [--assets DIR]
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "ScriptRunner.h"
#include "app/GameApplication.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Texture.h"

#ifdef HIDDENTEN_HAVE_SDL
#include "SdlPlatform.h"
#endif
#ifdef HIDDENTEN_HAVE_OFFSCREEN_GL
#include "OffscreenGL.h"
#endif
#ifdef HIDDENTEN_HAVE_TEXT
#include "FreeTypeText.h"
#endif

namespace {

struct Options {
    bool headless = false;
    bool timestamps = false;
    bool fullscreen = false;
    std::string script;
    std::string assets;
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
                 "usage: hiddenten [--size WxH] [--fullscreen] [--assets DIR]\n"
                 "       hiddenten --headless --script FILE|- [--timestamps] [--assets DIR]\n",
                 why);
    return 2;
}

// One side of WxH: digits only (no sign, no spaces), within the largest surface.
bool parseSide(std::string_view text, int& side) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 1 || v > engine::kLargestSurface) return false;
    side = v;
    return true;
}

bool parseSize(std::string_view text, int& w, int& h) {
    const std::size_t x = text.find('x');
    return x != std::string_view::npos && parseSide(text.substr(0, x), w) && parseSide(text.substr(x + 1), h);
}

int runScript(engine::Engine& engine, engine::TextService* text, const Options& opt) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (opt.script != "-") {
        std::error_code ec;
        if (std::filesystem::is_directory(opt.script, ec)) {
            std::fprintf(stderr, "hiddenten: cannot read script %s (it is a folder)\n", opt.script.c_str());
            return 2;
        }
        file.open(opt.script, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "hiddenten: cannot read script %s (%s)\n", opt.script.c_str(), std::strerror(errno));
            return 2;
        }
        in = &file;
    }
    // Real label sizes in the trace (when the build has text); rasterised lazily, without GL.
    engine.setTextService(text);
    engine::ScriptHooks hooks;
    hooks.start = [](int w, int h) { hiddenten::nativeInit(w, h); };
#ifdef HIDDENTEN_HAVE_OFFSCREEN_GL
    hooks.screenshot = [](const std::string& path) { return engine::offscreenScreenshot(path); };
#endif
    engine::ScriptRunner runner(
        [](std::string_view line) {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
        },
        hooks, opt.timestamps);
    const int code = runner.run(*in);
    // A trace cut short (a full disk, a closed pipe) must not pass for a good run.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "hiddenten: the trace could not be written in full (%s)\n", std::strerror(errno));
        return 1;
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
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
#ifdef HIDDENTEN_HAVE_TEXT
    engine::FreeTypeText scriptText;  // made before the engine: it outlives the labels
    engine::TextService* text = &scriptText;
#else
    engine::TextService* text = nullptr;
#endif
    // The one engine of this process: the game runs in it until main returns.
    engine::Engine engine;
    engine.textures().setAssetRoot(opt.assets.empty() ? defaultAssetDir() : opt.assets);

    if (opt.headless || !opt.script.empty()) {
        if (opt.script.empty()) return usage("--headless needs --script FILE|-");
        return runScript(engine, text, opt);
    }
#ifdef HIDDENTEN_HAVE_SDL
    engine::DesktopOptions desktop{opt.width, opt.height, opt.fullscreen};
    return engine::runDesktop(engine, desktop, [](int w, int h) { hiddenten::nativeInit(w, h); });
#else
    std::fprintf(stderr, "hiddenten: this build has no window; try --headless --script FILE\n");
    return 1;
#endif
}
