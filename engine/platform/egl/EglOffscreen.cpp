/*
 * Makes an OpenGL ES 2 context without a window and lets callers draw into a texture and read it
 * back. create() opens a display, picks a configuration and makes the context current, undoing its
 * steps on failure. After that the order is bind(), draw, readPixels(): bind() makes the context
 * current and sizes the target, and readPixels() reads whichever framebuffer is bound at that
 * moment. Instances share the process's display, and liveOffscreens counts them.
 */
#include "EglOffscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>

namespace engine {
namespace {

// Matches whole names in the space-separated list, since strstr alone would also find a name that
// is only the start of a longer one, as EGL_KHR_image is of EGL_KHR_image_base. The test for p ==
// list comes first so that p[-1] is not read before the string.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

EGLDisplay openDisplay() {
    // Mesa's surfaceless platform needs neither X11 nor Wayland nor a GPU.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
        }
    }
    // Reached also when the surfaceless platform is offered but does not open or initialise.
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    return EGL_NO_DISPLAY;
}

// EGL displays are one per process: a display is terminated only when the
// last offscreen context on it goes, or the others' would go with it.
int liveOffscreens = 0;

// Also called when create() fails, where the new instance is not counted yet: 0 then means that no
// other one uses the display.
void release(EGLDisplay display) {
    if (liveOffscreens == 0) eglTerminate(display);
}

}  // namespace

std::unique_ptr<EglOffscreen> EglOffscreen::create(std::string& error) {
    EGLDisplay display = openDisplay();
    if (display == EGL_NO_DISPLAY) {
        error = "no EGL display (is Mesa's libegl-mesa0 installed?)";
        return nullptr;
    }
    const bool surfaceless = hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    // Where no surface is needed the mask is 0, which asks for no kind of surface; leaving the
    // attribute out would ask for window support, EGL's default.
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                 EGL_SURFACE_TYPE,    surfaceless ? 0 : EGL_PBUFFER_BIT,
                                 EGL_RED_SIZE,        8,
                                 EGL_GREEN_SIZE,      8,
                                 EGL_BLUE_SIZE,       8,
                                 EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglBindAPI(EGL_OPENGL_ES_API) || !eglChooseConfig(display, attributes, &config, 1, &count) ||
        count < 1) {
        release(display);
        error = "no EGL configuration for OpenGL ES 2";
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        release(display);
        error = "no OpenGL ES 2 context";
        return nullptr;
    }
    EGLSurface surface = EGL_NO_SURFACE;
    if (!surfaceless) {
        const EGLint pbuffer[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, pbuffer);
    }
    if (!eglMakeCurrent(display, surface, surface, context)) {
        if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
        eglDestroyContext(display, context);
        release(display);
        error = "the OpenGL ES 2 context cannot be made current";
        return nullptr;
    }
    std::unique_ptr<EglOffscreen> out(new EglOffscreen());
    // Counted only once nothing more can fail, so the error paths above need not count down.
    ++liveOffscreens;
    out->display_ = display;
    out->context_ = context;
    out->surface_ = surface;
    return out;
}

EglOffscreen::~EglOffscreen() {
    // Counted down before release(), which terminates the display when it sees 0.
    --liveOffscreens;
    EGLDisplay display = display_;
    // GL deletes names in the current context, so this one is made current first. It is let go
    // again below, because EGL puts off destroying a context that is still current.
    eglMakeCurrent(display, static_cast<EGLSurface>(surface_), static_cast<EGLSurface>(surface_),
                   static_cast<EGLContext>(context_));
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteTextures(1, &colour_);
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_) eglDestroySurface(display, static_cast<EGLSurface>(surface_));
    eglDestroyContext(display, static_cast<EGLContext>(context_));
    release(display);
}

bool EglOffscreen::bind(int width, int height) {
    if (!eglMakeCurrent(display_, static_cast<EGLSurface>(surface_), static_cast<EGLSurface>(surface_),
                        static_cast<EGLContext>(context_)))
        return false;
    // At an unchanged size the texture keeps its storage and only the framebuffer is bound again.
    if (width == width_ && height == height_ && framebuffer_) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        return true;
    }
    if (!framebuffer_) glGenFramebuffers(1, &framebuffer_);
    if (!colour_) glGenTextures(1, &colour_);
    // A texture target: ES 2 renderbuffers have no 8-bit RGBA format without an extension.
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Forgetting the size keeps the next bind() from taking the shortcut above with an
        // incomplete target, and makes readPixels() return an empty vector.
        width_ = height_ = 0;
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

std::vector<std::uint8_t> EglOffscreen::readPixels() const {
    std::vector<std::uint8_t> px(std::size_t(width_) * std::size_t(height_) * 4);
    if (px.empty()) return px;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL's rows start at the bottom; pictures start at the top.
    const std::size_t row = std::size_t(width_) * 4;
    // With 3 rows, y = 0 takes row 2, y = 1 takes row 1 and y = 2 takes row 0.
    std::vector<std::uint8_t> flipped(px.size());
    for (int y = 0; y < height_; ++y)
        std::memcpy(&flipped[std::size_t(y) * row], &px[std::size_t(height_ - 1 - y) * row], row);
    return flipped;
}

std::string EglOffscreen::rendererName() const {
    // glGetString gives null when no context is current; the name is then empty.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

}  // namespace engine
