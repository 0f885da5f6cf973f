/*
 * Draws the shown scene into an offscreen GL surface, reads the pixels back and, for a screenshot,
 * writes them as a PNG. The functions share one static state, which ready() builds on the first
 * capture and later captures use again. A failed setup is remembered, so later calls return false
 * without trying again.
 */
#include "OffscreenGL.h"

#include <cmath>
#include <memory>

#include "EglOffscreen.h"
#include "engine/Director.h"
#include "engine/Log.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {
namespace {

struct Offscreen {
    std::unique_ptr<EglOffscreen> gl;  // declared first: the renderer goes while it is current
    std::unique_ptr<GlesRenderer> renderer;
    bool failed = false;
};

Offscreen& offscreen() {
    static Offscreen state;
    return state;
}

// Makes the context on first use; a machine without EGL is told once.
bool ready() {
    Offscreen& s = offscreen();
    // The renderer is kept only when the whole setup worked, so it alone tells that GL is ready.
    if (s.renderer) return true;
    if (s.failed) return false;
    std::string why;
    s.gl = EglOffscreen::create(why);
    if (!s.gl) {
        s.failed = true;
        log("error: no offscreen OpenGL ES 2 (%s); screenshots are off", why.c_str());
        return false;
    }
    s.renderer = std::make_unique<GlesRenderer>();
    if (!s.renderer->ok()) {
        s.failed = true;
        // A renderer that is not ok must not stay, or the next call would take it for a ready one.
        s.renderer.reset();
        return false;
    }
    return true;
}

}  // namespace

bool offscreenCapture(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!ready()) return false;
    Offscreen& s = offscreen();
    const Director& shown = director();
    const Size win = shown.winSize();
    width = int(std::lround(win.width));
    height = int(std::lround(win.height));
    // The sides are tested first, so bind never gets one below 1.
    if (width < 1 || height < 1 || !s.gl->bind(width, height)) {
        log("error: no %dx%d offscreen frame can be made", width, height);
        return false;
    }
    s.renderer->setViewport(width, height);
    s.renderer->drawFrame(shown.shownScene(), shown.blackout());
    rgba = s.gl->readPixels();
    return true;
}

bool offscreenScreenshot(const std::string& path) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!offscreenCapture(rgba, w, h)) return false;
    // A frame is opaque: keep three channels.
    std::vector<std::uint8_t> rgb(std::size_t(w) * std::size_t(h) * 3);
    // Four bytes in, three out: the second pixel is read from 4 and written to 3.
    for (std::size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    if (!stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3)) {
        log("error: screenshot \"%s\" cannot be written", path.c_str());
        return false;
    }
    return true;
}

// Sets up nothing: before the first capture, or without GL, the result is a default RenderStats.
RenderStats offscreenLastFrame() {
    Offscreen& s = offscreen();
    return s.renderer ? s.renderer->lastFrame() : RenderStats{};
}

}  // namespace engine
