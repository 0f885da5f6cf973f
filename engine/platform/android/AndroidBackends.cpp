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
namespace {

class AndroidBackends final : public PlatformBackends {
public:
    explicit AndroidBackends(Engine& engine) : audio(engine.textures()) {}

    void surfaceCreated(Engine& engine) override {
#if HIDDENTEN_HAVE_GLES_RENDERER
        // The old renderer's GL objects died with their context. It goes first,
        // while the new context holds nothing its names could hit; the new one
        // places every picture again (the atlas sees the old places as stale).
        engine.director().setRenderer(nullptr);
        renderer_.reset();
        renderer_ = std::make_unique<GlesRenderer>(engine);
        engine.director().setRenderer(renderer_.get());
#else
        (void)engine;
#endif
    }

    void surfaceChanged(int width, int height) override {
#if HIDDENTEN_HAVE_GLES_RENDERER
        if (renderer_) renderer_->setViewport(width, height);
#else
        (void)width;
        (void)height;
#endif
    }

    OpenSLAudio audio;

private:
#if HIDDENTEN_HAVE_GLES_RENDERER
    std::unique_ptr<GlesRenderer> renderer_;
#endif
};

}  // namespace

std::unique_ptr<PlatformBackends> installPlatformBackends(Engine& engine) {
    auto backends = std::make_unique<AndroidBackends>(engine);
    installAndroidLog(engine);
    engine.setAudioBackend(&backends->audio);
    return backends;
}

}  // namespace engine::android
