#include "OffscreenGL.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
        s.renderer.reset();
        return false;
    }
    return true;
}

}  // namespace

bool offscreenCapture(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!ready()) return false;
    Offscreen& s = offscreen();
    const Director& director = Director::get();
    const Size win = director.winSize();
    width = int(std::lround(win.width));
    height = int(std::lround(win.height));
    if (width < 1 || height < 1 || !s.gl->bind(width, height)) {
        log("error: no %dx%d offscreen frame can be made", width, height);
        return false;
    }
    s.renderer->setViewport(width, height);
    s.renderer->drawFrame(director.shownScene(), director.blackout());
    rgba = s.gl->readPixels();
    return true;
}

bool offscreenScreenshot(const std::string& path) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!offscreenCapture(rgba, w, h)) return false;
    // A frame is opaque: keep three channels.
    std::vector<std::uint8_t> rgb(std::size_t(w) * std::size_t(h) * 3);
    for (std::size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    int size = 0;
    std::unique_ptr<unsigned char, decltype(&std::free)> png(
        stbi_write_png_to_mem(rgb.data(), w * 3, w, h, 3, &size), &std::free);
    // Every write and the close are checked: a full disk is a failed screenshot.
    std::FILE* f = png ? std::fopen(path.c_str(), "wb") : nullptr;
    bool written = f && std::fwrite(png.get(), 1, std::size_t(size), f) == std::size_t(size);
    if (f) written = std::fclose(f) == 0 && written;
    if (!written) {
        log("error: screenshot \"%s\" cannot be written (%s)", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

RenderStats offscreenLastFrame() {
    Offscreen& s = offscreen();
    return s.renderer ? s.renderer->lastFrame() : RenderStats{};
}

}  // namespace engine
