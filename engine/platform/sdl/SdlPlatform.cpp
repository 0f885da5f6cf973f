#include "SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "FreeTypeText.h"
#include "GlesRenderer.h"
#include "SdlInput.h"
#include "SdlMixerAudio.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"

namespace engine {
namespace {

// A flood of input waits for later frames instead of stalling this one.
constexpr int kMostEventsPerFrame = 256;
// The script mode's step (ScriptRunner::kStep), the same double.
constexpr double kFixedStep = 1.0 / 60;

const char* const kNoDisplay =
    "hiddenten: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); "
    "to play without a window use --headless --script FILE\n";

// An empty value counts as unset.
bool set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Cleans up on each return after its declaration, a failed SDL_Init included; null handles are
// skipped. The context goes before its window, and SDL_Quit last.
struct SdlSession {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~SdlSession() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

bool openWindow(const DesktopOptions& options, SdlSession& s, int& width, int& height) {
    width = options.width;
    height = options.height;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
            width = mode.w;
            height = mode.h;
        } else {
            log("error: the display's size is unknown (%s); the window stays %dx%d", SDL_GetError(),
                width, height);
        }
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    s.window = SDL_CreateWindow("Hidden Ten", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, flags);
    if (!s.window) {
        std::fprintf(stderr, "hiddenten: no %dx%d window (%s)\n", width, height, SDL_GetError());
        return false;
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) {
        std::fprintf(stderr, "hiddenten: no OpenGL ES 2 context (%s)\n", SDL_GetError());
        return false;
    }
    int actualW = 0, actualH = 0;
    SDL_GetWindowSize(s.window, &actualW, &actualH);
    if (actualW > 0 && actualH > 0 && (actualW != width || actualH != height)) {
        // The window manager had its say; the game lays itself out on what it got.
        log("the window is %dx%d, not the %dx%d asked for", actualW, actualH, width, height);
        width = actualW;
        height = actualH;
    }
    return true;
}

void toggleFullscreen(SDL_Window* window) {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        log("error: the window cannot go %s full screen (%s)", full ? "out of" : "to",
            SDL_GetError());
}

}  // namespace

int runDesktop(Engine& engine, const DesktopOptions& options, std::function<void(int, int)> start) {
    // An explicit SDL_VIDEODRIVER is the user's choice; otherwise SDL would fall
    // back to a driver that shows nothing.
    const bool driverChosen = set("SDL_VIDEODRIVER");
    if (!driverChosen && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    // One tap is one touch: no mouse copies of touches, no touch copies of the mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SdlSession session;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(
            stderr, "hiddenten: no window (%s); to play without one use --headless --script FILE\n",
            SDL_GetError());
        return 1;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driverChosen && driver &&
        (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"))) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    int width = 0, height = 0;
    if (!openWindow(options, session, width, height)) return 1;
    const bool vsync = SDL_GL_SetSwapInterval(1) == 0;

    Director& director = engine.director();
    int drawableW = width, drawableH = height;
    SDL_GL_GetDrawableSize(session.window, &drawableW, &drawableH);
    auto renderer = std::make_unique<GlesRenderer>(engine);
    if (!renderer->ok()) return 1;
    renderer->setViewport(drawableW, drawableH);
    auto audio = std::make_unique<SdlMixerAudio>(engine.textures());
    engine.setAudioBackend(audio.get());
    FreeTypeText text;
    engine.setTextService(&text);

    engine.setGameStart(std::move(start));
    engine.input(InputEvent::surface(width, height));
    director.setRenderer(renderer.get());

    SdlInput input(width, height);
    const double ticksPerSecond = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    bool quit = false, flooded = false;
    while (!quit && !director.hasEnded()) {
        int handled = 0;
        SDL_Event event;
        while (handled < kMostEventsPerFrame && SDL_PollEvent(&event)) {
            ++handled;
            for (const SdlInputEvent& e : input.translate(event)) {
                if (e.kind == SdlInputEvent::Kind::Quit) quit = true;
                if (e.kind == SdlInputEvent::Kind::ToggleFullscreen)
                    toggleFullscreen(session.window);
                if (e.kind == SdlInputEvent::Kind::Surface) {
                    // The frame is drawn at the window's new pixels, not stretched from the old
                    // ones.
                    SDL_GL_GetDrawableSize(session.window, &drawableW, &drawableH);
                    renderer->setViewport(drawableW, drawableH);
                }
                deliver(e, engine);
            }
        }
        const bool more =
            handled == kMostEventsPerFrame &&
            SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
        if (more && !flooded)
            log("error: more than %d input events in one frame; the rest wait for the next frames",
                kMostEventsPerFrame);
        flooded = more;

        const Uint64 frameStart = SDL_GetPerformanceCounter();
        const double dt =
            options.fixedStep ? kFixedStep : double(frameStart - last) / ticksPerSecond;
        last = frameStart;
        engine.input(InputEvent::frame(dt));
        // A frame that shows nothing new is neither drawn nor presented: the
        // window keeps the last one (and says when it lost it: Exposed).
        if (director.lastFrameDrawn()) SDL_GL_SwapWindow(session.window);

        // Vsync at 60 Hz leaves nothing to wait; where it is missing (Xvfb, the
        // offscreen driver) or faster than our interval, wait out the rest.
        const double interval =
            director.animationInterval() > 0 ? director.animationInterval() : kOrdinaryFrame;
        const double spent = double(SDL_GetPerformanceCounter() - frameStart) / ticksPerSecond;
        double rest = interval - spent;
        if (engine.inBackground()) rest = std::max(rest, 0.1);  // a hidden game needs no 60 frames
        if (rest > 0.001 && (!vsync || rest > interval * 0.25 || engine.inBackground()))
            SDL_Delay(Uint32(rest * 1000));
    }

    // The scenes go with the engine; the services made here go now, so unset them first.
    director.setRenderer(nullptr);
    engine.setTextService(nullptr);
    engine.setAudioBackend(nullptr);
    audio.reset();
    renderer.reset();
    return 0;
}

}  // namespace engine
