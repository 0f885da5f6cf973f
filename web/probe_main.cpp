// The browser build's first step: starts the game from the preloaded content
// with the trace written to the console, one line each, as the script mode
// prints it. In a page with a #canvas it draws on WebGL 1 through the GL ES 2
// renderer, one director frame per animation frame. Under node (no document)
// it is the script mode: the script on standard input, the trace on standard
// output, as `hiddenten --headless --script - [--timestamps]` (run it in the
// site folder, where hiddenten.data is):
//   node --no-experimental-fetch hiddenten.js [--timestamps] < script
//
// A page address with ?script=LINES (script lines, separated by ';') plays
// them first, in script time; its line "screenshot canvas" draws that moment
// on the canvas and keeps it there, as the native script mode's screenshot
// writes it to a file, so the two can be compared.
//
// There is no input yet: touches, the Back key and the page's visibility come
// with the web platform back end.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "FreeTypeText.h"
#include "GlesRenderer.h"
#include "ScriptRunner.h"
#include "app/GameApplication.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace {

// A frame that took longer than this (a hidden tab, a stall) is not replayed in full.
constexpr double kLongestStep = 0.25;
// The canvas side in device pixels the probe accepts; anything else is a broken page.
constexpr int kLargestSide = 16384;

// clang-format off
EM_JS(int, pageHasCanvas, (), {
    return typeof document !== 'undefined' && document.querySelector('#canvas') !== null;
});
// clang-format on

// Emscripten's stdout is written to the console line by line.
void printLine(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool drawStill();

engine::ScriptHooks gameStart() {
    engine::ScriptHooks hooks;
    hooks.start = [](int w, int h) { hiddenten::nativeInit(w, h); };
    hooks.screenshot = [](const std::string& where) {
        if (where != "canvas") {
            engine::log(
                "error: the browser draws screenshots on the canvas only (screenshot canvas)");
            return false;
        }
        return drawStill();
    };
    return hooks;
}

struct Probe {
    explicit Probe(bool timestamps) : runner(printLine, gameStart(), timestamps) {}
    engine::ScriptRunner runner;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::unique_ptr<engine::GlesRenderer> renderer;
    double lastMs = 0;
    bool framed = false;        // an animation frame has run
    bool still = false;         // a still frame is shown: no animation frames
    int width = 0, height = 0;  // the canvas in device pixels
};
// main returns while the animation frames go on: the state lives here.
std::unique_ptr<Probe> gProbe;

// The current moment on the canvas, as the native screenshot draws it.
bool drawStill() {
    if (!gProbe || !gProbe->renderer) return false;
    const engine::Director& director = engine::Director::get();
    gProbe->renderer->drawFrame(director.shownScene(), director.blackout());
    gProbe->still = true;
    return true;
}

// The lines of ?script= in the page's address ("" without one), in a malloc'd string.
// clang-format off
EM_JS(char*, pageScript, (), {
    var script = new URLSearchParams(location.search).get('script') || "";
    return allocateUTF8(script.split(';').join('\n'));
});
// clang-format on

// The canvas's size in device pixels, as a surface size is on Android.
bool sizeCanvas(int& width, int& height) {
    double cssW = 0, cssH = 0;
    if (emscripten_get_element_css_size("#canvas", &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS)
        return false;
    const double ratio = emscripten_get_device_pixel_ratio();
    width = int(std::lround(cssW * ratio));
    height = int(std::lround(cssH * ratio));
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) return false;
    return emscripten_set_canvas_element_size("#canvas", width, height) ==
           EMSCRIPTEN_RESULT_SUCCESS;
}

// Status lines apart from the trace (console.info, not console.log).
// clang-format off
EM_JS(void, reportStatus, (const char* text), {
    console.info('probe: ' + UTF8ToString(text));
});
// clang-format on

// A lost context draws nothing, and its GL objects are gone. The renderer is
// dropped at once (while lost, WebGL ignores its deletes quietly); a restored
// context gets a new one, which uploads every picture again from the decoded
// textures.
EM_BOOL contextLost(int, const void*, void*) {
    engine::Director::get().setRenderer(nullptr);
    gProbe->renderer.reset();
    reportStatus("context lost");
    return EM_TRUE;  // prevents the default, which would forbid restoring
}

EM_BOOL contextRestored(int, const void*, void*) {
    Probe& probe = *gProbe;
    emscripten_webgl_make_context_current(probe.context);
    probe.renderer = std::make_unique<engine::GlesRenderer>();
    if (!probe.renderer->ok()) {
        probe.renderer.reset();
        return EM_TRUE;
    }
    probe.renderer->setViewport(probe.width, probe.height);
    if (!probe.still) engine::Director::get().setRenderer(probe.renderer.get());
    reportStatus("context restored");
    return EM_TRUE;
}

bool openWebGL(Probe& probe) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    // An opaque surface without multisampling, depth or stencil, like the phones'.
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_TRUE;
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    probe.context = emscripten_webgl_create_context("#canvas", &attrs);
    if (probe.context <= 0) {
        engine::log("error: no WebGL 1 context on the canvas (%d); the game runs without drawing",
                    int(probe.context));
        return false;
    }
    emscripten_webgl_make_context_current(probe.context);
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, contextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, contextRestored);
    probe.renderer = std::make_unique<engine::GlesRenderer>();
    if (!probe.renderer->ok()) {
        probe.renderer.reset();
        return false;
    }
    probe.renderer->setViewport(probe.width, probe.height);
    return true;
}

// A status line apart from the trace (console.info, not console.log): the
// browser tests wait on it and it measures the time to the first frame.
// clang-format off
EM_JS(void, reportFirstFrame, (), {
    console.info('probe: first frame drawn ' + performance.now().toFixed(0) + ' ms after navigation');
});
// clang-format on

EM_BOOL animationFrame(double nowMs, void*) {
    Probe& probe = *gProbe;
    engine::Director& director = engine::Director::get();
    const bool first = !probe.framed;
    double dt = first ? 0 : (nowMs - probe.lastMs) / 1000;
    probe.framed = true;
    probe.lastMs = nowMs;
    if (dt < 0) dt = 0;
    if (dt > kLongestStep) dt = kLongestStep;
    director.frame(dt);
    if (first && probe.renderer) reportFirstFrame();
    return director.hasEnded() ? EM_FALSE : EM_TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    engine::TextureCache::get().setAssetRoot("/assets");
    engine::setTextService(&engine::sharedFreeTypeText());

    if (!pageHasCanvas()) {
        bool timestamps = false;
        for (int i = 1; i < argc; ++i) {
            if (std::strcmp(argv[i], "--timestamps") != 0) {
                std::fprintf(
                    stderr,
                    "hiddenten: unknown option %s (usage: hiddenten.js [--timestamps] < script)\n",
                    argv[i]);
                return 2;
            }
            timestamps = true;
        }
        Probe headless(timestamps);
        const int code = headless.runner.run(std::cin);
        std::fflush(stdout);
        return code;
    }

    gProbe = std::make_unique<Probe>(false);
    Probe& probe = *gProbe;
    int width = 1024, height = 768;
    if (!sizeCanvas(width, height))
        engine::log("error: the canvas has no usable size; the game lays out on %dx%d", width,
                    height);
    char size[48];
    std::snprintf(size, sizeof size, "size %d %d", width, height);
    probe.runner.runLine(size);
    probe.width = width;
    probe.height = height;
    const bool drawing = openWebGL(probe);
    probe.runner.runLine("wait 0");  // starts the game
    const std::unique_ptr<char, decltype(&std::free)> script(pageScript(), &std::free);
    std::istringstream lines(script ? script.get() : "");
    for (std::string line; std::getline(lines, line);) probe.runner.runLine(line);
    if (probe.still) {
        EM_ASM(console.info('probe: still frame drawn'));
        return 0;
    }
    if (drawing) {
        engine::Director::get().setRenderer(probe.renderer.get());
    }
    emscripten_request_animation_frame_loop(animationFrame, nullptr);
    return 0;
}
