// The browser platform: a WebGL 1 context on the page's #canvas, whose size
// in device pixels is the host's surface. The first surface starts the game
// through the shape rule, as every host's does (Presentation.h: a frame
// between 4:3 and 16:9, bars beyond); a later one, after a resize or a turn,
// shows that frame scaled into it, with bars. A touch device held upright
// does not start the game on a portrait frame: the page shows its turn hint
// and the game starts on the first landscape surface (before that no input
// reaches it). Where the frame lies is told to the page after every surface
// (its full-screen button keeps clear of the game's art).
// Engine frames run at the director's animation interval, taken from the
// animation frames (FramePacer.h; a frame that shows nothing new is not
// drawn, and the canvas keeps the last one); the page's pointer, key and
// visibility events through WebInput; Web Audio, the FreeType text with the
// bundled font, and host commands as DOM events. It only translates: the
// engine's input contract applies the policy (the frame clamp, repeated
// background/foreground, the frame the first surface gives). It logs to the
// engine it serves.
//
// A lost WebGL context stops the drawing (the game goes on); a restored one
// gets a new renderer, which uploads every picture again.
#pragma once

#include <functional>
#include <memory>

#include "engine/FramePacer.h"

namespace engine {

class Engine;
class TextService;
class GlesRenderer;
class WebAudio;
class WebHost;
class WebInput;
class WebContentParts;

class WebPlatform {
public:
    // Installs the audio, the text (made before the engine by the caller, so
    // that it outlives the labels) and the host channel on the engine.
    WebPlatform(Engine& engine, TextService& text);
    // Unsets them again: the engine may outlive this.
    ~WebPlatform();
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // Sizes the canvas to its device pixels and opens WebGL on it (its size
    // is 1024x768, with an error line, when the canvas has none). False when
    // there is no WebGL.
    bool openCanvas();

    // Starts the game on the canvas's surface, now or, on a touch device held
    // upright, once it is turned: `start` is handed the surface (in pixels)
    // and plays the first input into the engine, the surface first. Then
    // listens to the page's events and runs the frames on the animation
    // frame until the director ends. Returns at once (the browser calls back).
    using Start = std::function<void(int width, int height)>;
    void run(Start start);

    // Draws the current moment and keeps it on the canvas: no more frames.
    bool drawStill();

private:
    bool makeRenderer();
    bool waitsForLandscape() const;
    void begin();
    void framePlaced() const;
    void listen();
    void canvasResized();
    bool animationFrame(double nowMs);
    void contextLost();
    void contextRestored();
    friend struct WebCallbacks;

    Engine& engine_;
    std::unique_ptr<WebAudio> audio_;
    std::unique_ptr<WebHost> host_;
    std::unique_ptr<WebInput> input_;
    std::unique_ptr<WebContentParts> parts_;
    std::unique_ptr<GlesRenderer> renderer_;
    int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    int width_ = 1024, height_ = 768;
    Start start_;  // until the game has started
    FramePacer pacer_;
    bool reported_ = false, still_ = false, lost_ = false, fading_ = false;
};

}  // namespace engine
