// The one OpenGL ES 2.0 renderer of every platform: walks the shown scene,
// batches its quads by atlas page and draws them, then the fade's black sheet.
// Premultiplied alpha throughout, so ordinary and additive particles share a
// draw call. Opaque pictures go out with blending off, pictures wholly under
// them are not drawn, and the clear is left out when one covers the frame;
// none of this changes a pixel. Needs a current GL ES 2 context for its whole life.
#pragma once

#include <cstddef>
#include <memory>

#include "SpriteBatch.h"
#include "engine/Geometry.h"
#include "engine/Renderer.h"

namespace engine {

// What the last frame cost. Pixels are the screen areas of the quads drawn,
// clipped to the drawable, so a pixel drawn twice counts twice.
struct RenderStats {
    std::size_t drawCalls = 0;
    std::size_t quads = 0;         // drawn
    std::size_t hiddenQuads = 0;   // skipped: wholly under an opaque quad drawn later
    double blendedPixels = 0;      // filled with blending on
    double opaquePixels = 0;       // filled with blending off
    bool cleared = false;          // false when an opaque quad covered the whole frame
    std::size_t uploads = 0;  // pictures sent to the GPU so far
    std::size_t pages = 0;    // atlas pages in use
    std::size_t imagePageBytes = 0;  // texture storage of the image pages (4 bytes a texel)
    std::size_t textPageBytes = 0;   // and of the text page
};

class Engine;

class GlesRenderer : public Renderer {
public:
    // Draws this engine's scenes, in its frame size, with its pictures and texts.
    explicit GlesRenderer(Engine& engine);
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    // False when the shaders could not be made (already logged); it then draws nothing.
    bool ok() const;
    // The drawable's size in pixels; the scene is laid out in the director's window size.
    void setViewport(int pixelWidth, int pixelHeight);
    // Where the frame's bottom-left corner lies in the target, in pixels; a
    // negative y draws a band of a frame taller than the target (banded screenshots).
    void setViewportOrigin(int x, int y);

    // On by default. Off draws as before the savings: every quad blended, none
    // skipped, the frame always cleared (the same pixels, for comparisons).
    void setSavingFill(bool on);

    void drawFrame(Scene* scene, float blackout) override;
    // drawFrame in two halves, so the CPU side can be timed apart from the GPU's fill.
    void buildFrame(Scene* scene, float blackout);
    void submitFrame();

    const RenderStats& lastFrame() const;
    // The vertices of the last submit, in drawing order (the bench redraws them raw).
    const std::vector<Vertex>& submittedVertices() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
