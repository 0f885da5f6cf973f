// The desktop platform: an SDL2 window with an OpenGL ES 2 context, input as
// touches and keys, SDL2_mixer sound, and the frame loop at the director's
// animation interval (vsync where the display gives it, our own pacing where
// it does not); a frame that shows nothing new is neither drawn nor
// presented. The window is resizable (F11: full screen); its size, as the
// window system has it, is the engine's surface (with no window manager to
// make it full screen, F11 changes nothing). The log goes to standard error.
#pragma once

#include <functional>

namespace engine {

class Engine;

struct DesktopOptions {
    int width = 1024;
    int height = 768;
    bool fullscreen = false;  // the display's size at start
    // Every frame of the loop (drawn or not) advances the game by exactly
    // 1/60 s, the script mode's step, whatever the wall clock did (a recorded
    // session replays frame for frame); otherwise by the time the frame took.
    bool fixedStep = false;
};

// Opens the window, installs SDL2_mixer sound and the FreeType text on the
// engine, starts the game through the engine's input contract (the window's
// size; start(width, height) is the game's native initialisation) and runs
// frames until the window is closed or the director ends. Returns the process
// exit code; without a display it says so in one line and returns 1.
int runDesktop(Engine& engine, const DesktopOptions& options, std::function<void(int, int)> start);

}  // namespace engine
