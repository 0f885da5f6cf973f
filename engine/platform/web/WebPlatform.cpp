#include "WebPlatform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <vector>

#include "GlesRenderer.h"
#include "WebAudio.h"
#include "WebContentParts.h"
#include "WebHost.h"
#include "WebInput.h"
#include "engine/CurrentEngine.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Log.h"

extern "C" {
void hiddenten_web_status(const char* text);  // library_web.js
void hiddenten_web_first_frame();
void hiddenten_web_ended();
}

namespace engine {
namespace {

constexpr const char* kCanvas = "#canvas";

// Where the canvas lies in the viewport (CSS pixels), and how many of its
// pixels one CSS pixel holds (the device pixel ratio; the drawing buffer
// follows every resize of the window).
// clang-format off
EM_JS(void, canvasPlacement, (double* place), {
    var canvas = document.querySelector('#canvas');
    var r = canvas.getBoundingClientRect();
    HEAPF64[(place >> 3) + 0] = r.left;
    HEAPF64[(place >> 3) + 1] = r.top;
    HEAPF64[(place >> 3) + 2] = r.width > 0 ? canvas.width / r.width : 1;
    HEAPF64[(place >> 3) + 3] = r.height > 0 ? canvas.height / r.height : 1;
});
// clang-format on

// A DOM position (CSS pixels of the viewport) in canvas pixels from the canvas's top left.
Vec2 onCanvas(long clientX, long clientY) {
    double place[4] = {0, 0, 1, 1};
    canvasPlacement(place);
    return {float((double(clientX) - place[0]) * place[2]),
            float((double(clientY) - place[1]) * place[3])};
}

}  // namespace

// The html5 callbacks: plain functions that find the platform in their user data.
struct WebCallbacks {
    static WebPlatform& of(void* data) { return *static_cast<WebPlatform*>(data); }

    static EM_BOOL mouse(int type, const EmscriptenMouseEvent* e, void* data) {
        if (type != EMSCRIPTEN_EVENT_MOUSEMOVE) WebAudio::gesture();  // a move is no gesture
        if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE)
            return EM_FALSE;  // the main button only
        const Vec2 at = onCanvas(e->clientX, e->clientY);
        WebInput& input = *of(data).input_;
        switch (type) {
            case EMSCRIPTEN_EVENT_MOUSEDOWN:
                input.mouse(WebInput::Phase::Began, at);
                break;
            case EMSCRIPTEN_EVENT_MOUSEMOVE:
                input.mouse(WebInput::Phase::Moved, at);
                return EM_FALSE;
            case EMSCRIPTEN_EVENT_MOUSEUP:
                input.mouse(WebInput::Phase::Ended, at);
                break;
            default:
                return EM_FALSE;
        }
        return EM_TRUE;
    }

    static EM_BOOL touch(int type, const EmscriptenTouchEvent* e, void* data) {
        WebAudio::gesture();  // a touch screen's activation comes with the touch's end
        std::vector<WebInput::Finger> changed;
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (t.isChanged) changed.push_back({t.identifier, onCanvas(t.clientX, t.clientY)});
        }
        WebInput::Phase phase = WebInput::Phase::Cancelled;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) phase = WebInput::Phase::Began;
        if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) phase = WebInput::Phase::Moved;
        if (type == EMSCRIPTEN_EVENT_TOUCHEND) phase = WebInput::Phase::Ended;
        of(data).input_->fingers(phase, changed);
        return EM_TRUE;  // no mouse events made up from the touches: they would be a second tap
    }

    static EM_BOOL key(int, const EmscriptenKeyboardEvent* e, void* data) {
        WebAudio::gesture();
        const std::string_view key = e->key;
        if (key != "Escape" && key != "Backspace")
            return EM_FALSE;  // the page's other keys stay the browser's
        if (!e->repeat) of(data).input_->backKey();
        return EM_TRUE;  // Backspace must not navigate back, Escape not leave full screen
    }

    static EM_BOOL visibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
        of(data).input_->hidden(e->hidden != 0);
        return EM_FALSE;
    }

    static EM_BOOL focus(int type, const EmscriptenFocusEvent*, void* data) {
        of(data).input_->focused(type == EMSCRIPTEN_EVENT_FOCUS);
        return EM_FALSE;
    }

    static EM_BOOL resized(int, const EmscriptenUiEvent*, void* data) {
        of(data).canvasResized();
        return EM_FALSE;
    }

    static EM_BOOL frame(double nowMs, void* data) {
        return of(data).animationFrame(nowMs) ? EM_TRUE : EM_FALSE;
    }

    static EM_BOOL lost(int, const void*, void* data) {
        of(data).contextLost();
        return EM_TRUE;  // prevents the default, which would forbid restoring
    }

    static EM_BOOL restored(int, const void*, void* data) {
        of(data).contextRestored();
        return EM_TRUE;
    }
};

WebPlatform::WebPlatform(Engine& engine, TextService& text)
    : engine_(engine),
      audio_(std::make_unique<WebAudio>(engine.textures())),
      host_(std::make_unique<WebHost>()),
      input_(std::make_unique<WebInput>(engine)),
      parts_(std::make_unique<WebContentParts>()) {
    engine_.textures().setAssetRoot("/assets");
    engine_.setTextService(&text);
    engine_.setAudioBackend(audio_.get());
    engine_.setHostChannel(host_.get());
}

WebPlatform::~WebPlatform() {
    // The page's events and the context's callbacks point here: a next game
    // in the page (Play again) registers its own.
    emscripten_html5_remove_all_event_listeners();
    engine_.director().setRenderer(nullptr);
    renderer_.reset();  // its GL objects go while the context is still ours
    if (context_ > 0) emscripten_webgl_destroy_context(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(context_));
    engine_.setHostChannel(nullptr);
    engine_.setAudioBackend(nullptr);
    engine_.setTextService(nullptr);
}

namespace {

// The canvas's box in device pixels; false when it has no usable size.
bool canvasPixels(int& width, int& height, double& cssW, double& cssH) {
    const double ratio = emscripten_get_device_pixel_ratio();
    if (emscripten_get_element_css_size(kCanvas, &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS)
        return false;
    width = int(std::lround(cssW * ratio));
    height = int(std::lround(cssH * ratio));
    return isUsableSurface(width, height);
}

}  // namespace

bool WebPlatform::openCanvas() {
    double cssW = 0, cssH = 0;
    int w = 0, h = 0;
    if (canvasPixels(w, h, cssW, cssH)) {
        width_ = w;
        height_ = h;
    } else {
        log("error: the canvas has no usable size (%gx%g CSS pixels); the game lays out on %dx%d",
            cssW, cssH, width_, height_);
    }
    emscripten_set_canvas_element_size(kCanvas, width_, height_);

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
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(kCanvas, &attrs);
    if (context <= 0) {
        log("error: no WebGL 1 context on the canvas (%d); the game runs without drawing",
            int(context));
        return false;
    }
    context_ = int(context);
    emscripten_set_webglcontextlost_callback(kCanvas, this, EM_FALSE, WebCallbacks::lost);
    emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_FALSE, WebCallbacks::restored);
    return makeRenderer();
}

bool WebPlatform::makeRenderer() {
    emscripten_webgl_make_context_current(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(context_));
    renderer_ = std::make_unique<GlesRenderer>(engine_);
    if (!renderer_->ok()) {
        renderer_.reset();
        return false;
    }
    renderer_->setViewport(width_, height_);
    return true;
}

// A resized window or a turned phone: the drawing buffer takes the canvas's
// new device pixels (sharp, not the old buffer stretched) and the engine
// draws the same frame into it, touches mapped back alike.
void WebPlatform::canvasResized() {
    double cssW = 0, cssH = 0;
    int w = 0, h = 0;
    if (!canvasPixels(w, h, cssW, cssH) || (w == width_ && h == height_)) return;
    width_ = w;
    height_ = h;
    emscripten_set_canvas_element_size(kCanvas, width_, height_);
    if (renderer_) renderer_->setViewport(width_, height_);
    engine_.input(InputEvent::surface(width_, height_));
    if (still_) drawStill();  // a new buffer is blank: the kept moment again
}

void WebPlatform::listen() {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_resize_callback(window, this, EM_FALSE, WebCallbacks::resized);
    // A press starts on the canvas; its moves and release are followed over the whole window.
    emscripten_set_mousedown_callback(kCanvas, this, EM_FALSE, WebCallbacks::mouse);
    emscripten_set_mousemove_callback(window, this, EM_FALSE, WebCallbacks::mouse);
    emscripten_set_mouseup_callback(window, this, EM_FALSE, WebCallbacks::mouse);
    emscripten_set_touchstart_callback(kCanvas, this, EM_FALSE, WebCallbacks::touch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_FALSE, WebCallbacks::touch);
    emscripten_set_touchend_callback(kCanvas, this, EM_FALSE, WebCallbacks::touch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_FALSE, WebCallbacks::touch);
    emscripten_set_keydown_callback(window, this, EM_FALSE, WebCallbacks::key);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, WebCallbacks::visibility);
    emscripten_set_blur_callback(window, this, EM_FALSE, WebCallbacks::focus);
    emscripten_set_focus_callback(window, this, EM_FALSE, WebCallbacks::focus);
}

void WebPlatform::run() {
    if (still_) {
        hiddenten_web_first_frame();  // the page's loading screen goes
        hiddenten_web_status("still frame drawn");
        return;
    }
    if (engine_.director().hasEnded()) {  // the page's script ended it
        hiddenten_web_ended();
        return;
    }
    if (renderer_ && !lost_) engine_.director().setRenderer(renderer_.get());
    listen();
    emscripten_request_animation_frame_loop(WebCallbacks::frame, this);
}

bool WebPlatform::animationFrame(double nowMs) {
    if (WebContentParts::waiting()) {
        // The game's clock stands still; the frame after the wait takes no time.
        pacer_ = FramePacer{};
        return true;
    }
    // The display's frames, taken at the game's own pace; the first takes no
    // time, and the contract cuts a long one (a stall, a hidden tab) short.
    const std::optional<double> dt =
        pacer_.tick(nowMs / 1000, engine_.director().animationInterval());
    if (!dt) return true;
    engine_.input(InputEvent::frame(*dt));
    // Touches are ignored while a scene fades in: the page hears when it is over.
    const bool fading = engine_.director().inTransition();
    if (fading_ && !fading) hiddenten_web_status("transition over");
    fading_ = fading;
    if (!reported_ && renderer_ && !lost_) {
        reported_ = true;
        hiddenten_web_first_frame();
    }
    if (engine_.director().hasEnded()) {
        hiddenten_web_ended();
        return false;
    }
    return true;
}

bool WebPlatform::drawStill() {
    if (!renderer_ || lost_) return false;
    engine_.director().draw(*renderer_);
    still_ = true;
    return true;
}

// A lost context draws nothing and its GL objects are gone. The renderer goes
// at once (while lost, WebGL ignores its deletes quietly); the game plays on.
void WebPlatform::contextLost() {
    lost_ = true;
    engine_.director().setRenderer(nullptr);
    renderer_.reset();
    hiddenten_web_status("context lost");
}

// A new renderer uploads every picture again as the scenes draw them.
void WebPlatform::contextRestored() {
    lost_ = false;
    if (!makeRenderer()) {
        log("error: the restored WebGL context cannot draw; the game runs without drawing");
        return;
    }
    if (still_)
        drawStill();
    else
        engine_.director().setRenderer(renderer_.get());
    hiddenten_web_status("context restored");
}

}  // namespace engine
