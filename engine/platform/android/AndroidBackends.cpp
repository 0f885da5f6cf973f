// On Android: the log goes to the Android log, sound to OpenSL ES, and the
// frames to the one GL ES renderer once the host has a surface.
#include <memory>

#include "AndroidLog.h"
#include "OpenSLAudio.h"
#include "PlatformBackends.h"
#include "engine/Director.h"
#include "engine/Engine.h"

#if HIDDENTEN_HAVE_GLES_RENDERER
#include "GlesRenderer.h"
#endif

namespace engine::android {

void installPlatformBackends(Engine& engine) {
    installAndroidLog(engine);
    engine.setAudioBackend(&openSLAudio());
}

#if HIDDENTEN_HAVE_GLES_RENDERER
namespace {
std::unique_ptr<GlesRenderer>& renderer() {
    static std::unique_ptr<GlesRenderer> r;
    return r;
}
}  // namespace
#endif

void surfaceCreated(Engine& engine) {
#if HIDDENTEN_HAVE_GLES_RENDERER
    // The old renderer's GL objects died with their context. It goes first,
    // while the new context holds nothing its names could hit; the new one
    // places every picture again (the atlas sees the old places as stale).
    engine.director().setRenderer(nullptr);
    renderer().reset();
    renderer() = std::make_unique<GlesRenderer>();
    engine.director().setRenderer(renderer().get());
#else
    (void)engine;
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
