// The floor the drawn play-through's memory is measured against: a bare EGL
// context that clears one 1024x768 frame and reads it back, and nothing else.
// bench/chain_cost.py runs it beside the game and prints the ratio.
#include <GLES2/gl2.h>

#include <cstdio>
#include <string>

#include "EglOffscreen.h"

int main() {
    std::string why;
    auto gl = engine::EglOffscreen::create(why);
    if (!gl || !gl->bind(1024, 768)) {
        std::fprintf(stderr, "egl_floor: no offscreen GL ES 2 (%s)\n", why.c_str());
        return 1;
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const auto pixels = gl->readPixels();
    std::printf("egl_floor: %zu bytes read from %s\n", pixels.size(), gl->rendererName().c_str());
    return 0;
}
