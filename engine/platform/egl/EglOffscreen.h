// An OpenGL ES 2 context with no display: EGL on Mesa's surfaceless platform
// (or a pbuffer on the default display), drawing into a framebuffer object of
// the asked size. Used for screenshots, pixel tests and the bench.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class EglOffscreen {
public:
    // Null (and why in `error`) when no context can be made on this machine.
    static std::unique_ptr<EglOffscreen> create(std::string& error);
    ~EglOffscreen();
    EglOffscreen(const EglOffscreen&) = delete;
    EglOffscreen& operator=(const EglOffscreen&) = delete;

    // Makes the context current and the target w x h pixels; false if that failed.
    bool bind(int width, int height);
    // The target's pixels, top row first, RGBA.
    std::vector<std::uint8_t> readPixels() const;
    int width() const { return width_; }
    int height() const { return height_; }
    // The GL renderer's name (llvmpipe here).
    std::string rendererName() const;

private:
    EglOffscreen() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;  // a small pbuffer where surfaceless contexts are missing
    unsigned framebuffer_ = 0, colour_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
