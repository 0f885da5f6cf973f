#include "SdlWindowSize.h"

// Kept apart from the rest of the platform: X11's headers define None, Bool
// and the like as macros.
#include <SDL_syswm.h>

namespace engine {

SdlWindowSize::SdlWindowSize(SDL_Window* window) : window_(window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        x11_ = true;
        xWindow_ = info.info.x11.window;
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
#endif
}

bool SdlWindowSize::toldBy(const SDL_Event& event, int& width, int& height, int& pixelsWide,
                           int& pixelsHigh) const {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (x11_) {
        // SDL's own size events may be its guess; the server's word is the window's size.
        if (event.type != SDL_SYSWMEVENT || !event.syswm.msg ||
            event.syswm.msg->subsystem != SDL_SYSWM_X11)
            return false;
        const XEvent& x = event.syswm.msg->msg.x11.event;
        if (x.type != ConfigureNotify || x.xconfigure.window != xWindow_) return false;
        if (x.xconfigure.width < 1 || x.xconfigure.height < 1) return false;
        // X11 has no points apart from pixels.
        width = pixelsWide = x.xconfigure.width;
        height = pixelsHigh = x.xconfigure.height;
        return true;
    }
#endif
    if (event.type != SDL_WINDOWEVENT || event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED)
        return false;
    if (event.window.data1 < 1 || event.window.data2 < 1) return false;
    width = event.window.data1;
    height = event.window.data2;
    SDL_GL_GetDrawableSize(window_, &pixelsWide, &pixelsHigh);
    return true;
}

}  // namespace engine
