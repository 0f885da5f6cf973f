// On Android: the log goes to the Android log, sound to OpenSL ES, and the
// frames to the one GL ES renderer once the host has a surface.
#include <memory>

#include "AndroidLog.h"
#include "OpenSLAudio.h"
#include "PlatformBackends.h"
#include "engine/Audio.h"
#include "engine/Director.h"

#if HIDDENTEN_HAVE_GLES_RENDERER
#include "GlesRenderer.h"
#endif

namespace engine::android {

void installPlatformBackends() {
    installAndroidLog();
    setAudioEngine(&openSLAudio());
}

void surfaceReady(int width, int height) {
#if HIDDENTEN_HAVE_GLES_RENDERER
    // Made on the rendering thread, where the host's GL context is current.
    static std::unique_ptr<GlesRenderer> renderer;
    if (!renderer) {
        renderer = std::make_unique<GlesRenderer>();
        Director::get().setRenderer(renderer.get());
    }
    renderer->setViewport(width, height);
#else
    (void)width;
    (void)height;
#endif
}

}  // namespace engine::android
