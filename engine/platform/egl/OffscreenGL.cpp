#include "OffscreenGL.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "EglOffscreen.h"
#include "PngStream.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {
namespace {

// A screenshot is drawn and encoded this many pixels at a time (16 MiB of RGBA).
constexpr int kBandPixels = 4 * 1024 * 1024;

struct Offscreen final : EngineAttachment {
    std::unique_ptr<EglOffscreen> gl;  // declared first: the renderer goes while it is current
    std::unique_ptr<GlesRenderer> renderer;
    bool failed = false;

    ~Offscreen() override { drop(); }
    void drop() {
        if (gl)
            gl->bind(std::max(1, gl->width()),
                     std::max(1, gl->height()));  // current while the renderer goes
        renderer.reset();
        gl.reset();
    }
};

// The key the engine keeps its offscreen state under.
constexpr char kOffscreenKey = 0;

Offscreen* existing(const Engine& engine) {
    return static_cast<Offscreen*>(engine.attachment(&kOffscreenKey));
}

Offscreen& offscreen(Engine& engine) {
    if (Offscreen* s = existing(engine)) return *s;
    return static_cast<Offscreen&>(engine.attach(&kOffscreenKey, std::make_unique<Offscreen>()));
}

// Makes the context on first use; a machine without EGL is told once per engine.
bool ready(Engine& engine) {
    Offscreen& s = offscreen(engine);
    if (s.renderer) return true;
    if (s.failed) return false;
    std::string why;
    s.gl = EglOffscreen::create(why);
    if (!s.gl) {
        s.failed = true;
        log(engine, "error: no offscreen OpenGL ES 2 (%s); screenshots are off", why.c_str());
        return false;
    }
    s.renderer = std::make_unique<GlesRenderer>(engine);
    if (!s.renderer->ok()) {
        s.failed = true;
        s.renderer.reset();
        return false;
    }
    return true;
}

}  // namespace

bool offscreenCapture(Engine& engine, std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!ready(engine)) return false;
    Offscreen& s = offscreen(engine);
    Director& shown = engine.director();
    const Size win = shown.winSize();
    width = int(std::lround(win.width));
    height = int(std::lround(win.height));
    if (width < 1 || height < 1 || !s.gl->bind(width, height)) {
        log(engine, "error: no %dx%d offscreen frame can be made", width, height);
        return false;
    }
    s.renderer->setViewport(width, height);
    shown.draw(*s.renderer);
    rgba = s.gl->readPixels();
    return true;
}

bool offscreenScreenshot(Engine& engine, const std::string& path) {
    if (!ready(engine)) return false;
    Offscreen& s = offscreen(engine);
    Director& director = engine.director();
    const Size win = director.winSize();
    const int width = int(std::lround(win.width)), height = int(std::lround(win.height));
    if (width < 1 || height < 1) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        log(engine, "error: screenshot \"%s\" cannot be written (%s)", path.c_str(),
            std::strerror(errno));
        return false;
    }
    // The frame is drawn and read in bands of rows, so that memory stays
    // bounded whatever the window's size; a frame is opaque: three channels.
    const int band = std::clamp(kBandPixels / width, 1, height);
    PngStream png(f, width, height);
    std::vector<std::uint8_t> rgb(std::size_t(width) * 3);
    bool drawn = true;
    for (int top = 0; top < height && drawn; top += band) {
        const int rows = std::min(band, height - top);
        if (!s.gl->bind(width, rows)) {
            log(engine, "error: no %dx%d offscreen frame can be made", width, rows);
            drawn = false;
            break;
        }
        s.renderer->setViewport(width, height);
        s.renderer->setViewportOrigin(0, -(height - top - rows));
        director.draw(*s.renderer);
        const std::vector<std::uint8_t> rgba = s.gl->readPixels();
        for (int y = 0; y < rows; ++y) {
            const std::uint8_t* px = &rgba[std::size_t(y) * std::size_t(width) * 4];
            for (int x = 0; x < width; ++x) std::memcpy(&rgb[std::size_t(x) * 3], px + std::size_t(x) * 4, 3);
            png.writeRow(rgb.data());
        }
    }
    s.renderer->setViewportOrigin(0, 0);
    // Every write and the close are checked: a full disk is a failed screenshot.
    const bool written = png.finish();
    const bool closed = std::fclose(f) == 0;
    if (drawn && !(written && closed)) {
        log(engine, "error: screenshot \"%s\" cannot be written (%s)", path.c_str(),
            std::strerror(errno));
    }
    return drawn && written && closed;
}

void offscreenDropContext(Engine& engine) {
    if (Offscreen* s = existing(engine)) {
        s->drop();
        s->failed = false;
    }
}

RenderStats offscreenLastFrame(const Engine& engine) {
    const Offscreen* s = existing(engine);
    return s && s->renderer ? s->renderer->lastFrame() : RenderStats{};
}

}  // namespace engine
