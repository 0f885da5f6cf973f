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

#if HIDDENTEN_HAVE_GLES_RENDERER
namespace {
std::unique_ptr<GlesRenderer>& renderer() {
    static std::unique_ptr<GlesRenderer> r;
    return r;
}
}  // namespace
#endif

void surfaceCreated() {
#if HIDDENTEN_HAVE_GLES_RENDERER
    // The old renderer's GL objects died with their context. It goes first,
    // while the new context holds nothing its names could hit; the new one
    // places every picture again (the atlas sees the old places as stale).
    Director::get().setRenderer(nullptr);
    renderer().reset();
    renderer() = std::make_unique<GlesRenderer>();
    Director::get().setRenderer(renderer().get());
#endif
}

void surfaceChanged(int width, int height) {
#if HIDDENTEN_HAVE_GLES_RENDERER
    if (renderer()) renderer()->setViewport(width, height);
#else
    (void)width;
    (void)height;
#endif
}

}  // namespace engine::android
