// The window's size as the window system has it, for the surface the game is
// drawn into. SDL's size events tell the size SDL asked for: on X11, full
// screen turned on where no window manager acts on it (a bare X server) is
// reported as the display's size while the window stays as it was, and the
// frame would be laid out for pixels the window does not have. There the X
// server's own word is taken (its ConfigureNotify, through SDL's window
// system events); elsewhere SDL's size events are that word.
#pragma once

#include <SDL.h>

namespace engine {

class SdlWindowSize {
public:
    // Asks SDL for the window system's events where they are needed (X11).
    explicit SdlWindowSize(SDL_Window* window);

    // True when the event tells the window's size anew: in window points
    // (`width`, `height`, what touches come in) and in drawable pixels (what
    // the renderer draws into).
    bool toldBy(const SDL_Event& event, int& width, int& height, int& pixelsWide,
                int& pixelsHigh) const;

private:
    SDL_Window* window_;
    bool x11_ = false;
    unsigned long xWindow_ = 0;
};

}  // namespace engine
