// Headless pixels: renders an engine's current frame (the shown scene and the
// fade's black sheet) through EGL with no display. Each engine has its own
// context and renderer, kept with the engine (Engine::attach) and made on the
// first call only, so a script without screenshots never touches GL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GlesRenderer.h"

namespace engine {

class Engine;

// Writes the frame as a PNG; false (with one error line in the log) on failure.
bool offscreenScreenshot(Engine& engine, const std::string& path);

// The frame's pixels, top row first, RGBA, window-sized; false when there is no GL.
bool offscreenCapture(Engine& engine, std::vector<std::uint8_t>& rgba, int& width, int& height);

// What the engine's last offscreen frame cost: draw calls, quads, uploads.
RenderStats offscreenLastFrame(const Engine& engine);

// Drops the renderer and its GL context, as a phone's new surface or a
// browser's lost context does: every GL object goes. The next frame makes a
// new context and renderer, which place every picture again, decoding the
// files (and rasterising the texts) anew.
void offscreenDropContext(Engine& engine);

}  // namespace engine
