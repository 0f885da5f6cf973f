#include "OffscreenGL.h"

#include <cmath>
#include <memory>

#include "EglOffscreen.h"
#include "engine/Director.h"
#include "engine/Log.h"

#include <png.h>

#include <cstdio>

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

namespace {
// Screenshots are test artefacts: zlib's fastest level with one fixed filter
// writes a 1024x768 frame about five times faster than the best compression
// (see docs/performance.md), and the file is still smaller than before.
bool writeFramePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int w, int h) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    // A frame is opaque: three channels, the fourth dropped on the way.
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < h; ++y) png_write_row(png, rgba.data() + std::size_t(y) * std::size_t(w) * 4);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}
}  // namespace

bool offscreenScreenshot(const std::string& path) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!offscreenCapture(rgba, w, h)) return false;
    if (!writeFramePng(path, rgba, w, h)) {
        log("error: screenshot \"%s\" cannot be written", path.c_str());
        return false;
    }
    return true;
}

RenderStats offscreenLastFrame() {
    Offscreen& s = offscreen();
    return s.renderer ? s.renderer->lastFrame() : RenderStats{};
}

}  // namespace engine
