// The Android composition of back ends, the same on the device and in the
// desktop JVM that tests it: labels drawn by FreeType with the font that
// comes with the content, frames by the one GL ES renderer in the host's GL
// context, sound through OpenSL ES (the NDK's on the device, a counting
// stand-in in the JVM) and the device's log (DeviceServices.h).
#include <EGL/egl.h>

#include <memory>

#include "DeviceServices.h"
#include "FreeTypeText.h"
#include "GlesRenderer.h"
#include "NativeHost.h"
#include "OpenSLAudio.h"
#include "PlatformBackends.h"
#include "engine/Director.h"
#include "engine/Engine.h"

namespace engine::android {
namespace {

class AndroidBackends final : public PlatformBackends {
public:
    explicit AndroidBackends(Engine& engine) : audio_(engine, effectFiles()) {}

    void surfaceCreated(Engine& engine) override {
        // The old renderer's GL objects died with their context. It goes first,
        // while the new context holds nothing its names could hit; the new one
        // places every picture again (the atlas sees the old places as stale).
        engine.director().setRenderer(nullptr);
        renderer_.reset();
        // GLSurfaceView makes its context current before it reports the
        // surface; a desktop JVM case that plays without pixels has none, and
        // draws nothing, as the script mode.
        if (eglGetCurrentContext() == EGL_NO_CONTEXT) return;
        renderer_ = std::make_unique<GlesRenderer>(engine);
        engine.director().setRenderer(renderer_.get());
    }

    void surfaceChanged(int width, int height) override {
        if (renderer_) renderer_->setViewport(width, height);
    }

    void soundFocus(SoundFocus focus) override { audio_.setFocus(focus); }

    // Made before the engine's first label and kept as long as the engine.
    FreeTypeText text{locateBundledFont};
    AudioEngine& audio() { return audio_; }

private:
    OpenSLAudio audio_;
    std::unique_ptr<GlesRenderer> renderer_;
};

}  // namespace

std::unique_ptr<PlatformBackends> installPlatformBackends(Engine& engine) {
    installDeviceLog(engine);
    auto backends = std::make_unique<AndroidBackends>(engine);
    engine.setAudioBackend(&backends->audio());
    engine.setTextService(&backends->text);
    return backends;
}

}  // namespace engine::android
