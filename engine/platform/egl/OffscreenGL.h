// Headless pixels: renders the director's current frame (the shown scene and
// the fade's black sheet) through EGL with no display. The context is made on
// the first call only, so a script without screenshots never touches GL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GlesRenderer.h"

namespace engine {

// Writes the surface (the frame where the engine places it, with its bars) as
// a PNG; false (with one error line in the log) on failure.
bool offscreenScreenshot(const std::string& path);

// The surface's pixels, top row first, RGBA; false when there is no GL.
bool offscreenCapture(std::vector<std::uint8_t>& rgba, int& width, int& height);

// What the last offscreen frame cost: draw calls, quads, uploads.
RenderStats offscreenLastFrame();

// Drops the renderer and its GL context, as a phone's new surface or a
// browser's lost context does: every GL object goes. The next frame makes a
// new context and renderer, which place every picture again, decoding the
// files (and rasterising the texts) anew.
void offscreenDropContext();

}  // namespace engine
