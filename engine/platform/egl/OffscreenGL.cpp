#include "OffscreenGL.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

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

// A file of its own in the path's folder, gone again unless it was renamed
// onto the path (part.path cleared).
struct PartFile {
    std::string path;
    std::FILE* file = nullptr;

    explicit PartFile(const std::string& target) {
        static int made = 0;
        const std::size_t slash = target.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
        path = folder + (slash == std::string::npos ? "/" : "") + ".hiddenten-screenshot-" +
               std::to_string(::getpid()) + "-" + std::to_string(++made) + ".part";
        // New, never an existing file: O_EXCL. The mode is what fopen would give.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
        if (fd >= 0 && !file) ::close(fd);
        if (!file) path.clear();
    }
    ~PartFile() {
        if (file) std::fclose(file);
        if (!path.empty()) std::remove(path.c_str());
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;
};

// Draws the surface into the file as a PNG, in bands of rows, so that memory
// stays bounded whatever the window's size; a frame is opaque: three channels.
// False, with its error line, when the frame cannot be drawn; write errors are
// the file's (ferror).
bool drawInto(Engine& engine, std::FILE* f, int width, int height) {
    Offscreen& s = offscreen(engine);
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
        engine.director().draw(*s.renderer);
        const std::vector<std::uint8_t> rgba = s.gl->readPixels();
        for (int y = 0; y < rows; ++y) {
            const std::uint8_t* px = &rgba[std::size_t(y) * std::size_t(width) * 4];
            for (int x = 0; x < width; ++x)
                std::memcpy(&rgb[std::size_t(x) * 3], px + std::size_t(x) * 4, 3);
            png.writeRow(rgb.data());
        }
    }
    s.renderer->setViewportOrigin(0, 0);
    if (!png.finish() && !std::ferror(f)) {
        // The encoder failed on its own (no write error): the file must not pass for a picture.
        log(engine, "error: screenshot cannot be encoded");
        return false;
    }
    return drawn;
}

}  // namespace

bool offscreenCapture(Engine& engine, std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!ready(engine)) return false;
    Offscreen& s = offscreen(engine);
    Director& shown = engine.director();
    // The whole surface: the frame where the engine places it, and its bars.
    const Presentation place = engine.presentation();
    width = place.surfaceWidth;
    height = place.surfaceHeight;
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
    const Presentation place = engine.presentation();
    if (place.surfaceWidth < 1 || place.surfaceHeight < 1) return false;
    auto cannot = [&](const char* why) {
        log(engine, "error: screenshot \"%s\" cannot be written (%s)", path.c_str(), why);
        return false;
    };
    // A device or a FIFO is no picture file (and a FIFO nobody reads would never open).
    if (struct stat st{}; ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return cannot(S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file");
    // The picture is written beside the path and renamed onto it once whole:
    // a full disk or a failed draw leaves the path as it was, never half a PNG.
    PartFile part(path);
    if (!part.file) return cannot(std::strerror(errno));
    if (!drawInto(engine, part.file, place.surfaceWidth, place.surfaceHeight)) return false;
    // Every write and the close are checked: a full disk is a failed screenshot.
    const bool written = !std::ferror(part.file);
    const bool closed = std::fclose(std::exchange(part.file, nullptr)) == 0;
    if (!written || !closed) return cannot(std::strerror(errno));
    if (std::rename(part.path.c_str(), path.c_str()) != 0) return cannot(std::strerror(errno));
    part.path.clear();  // it is the picture now
    return true;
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
