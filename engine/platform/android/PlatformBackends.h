// The log, audio and drawing back ends of the platform the library runs on:
// on Android the Android log, OpenSL ES and the GL ES renderer; in a desktop
// JVM the engine's defaults (standard error or the trace the tests install,
// silent audio) and no GL.
#pragma once

#include <memory>

namespace engine {
class Engine;
}

namespace engine::android {

class PlatformBackends {
public:
    virtual ~PlatformBackends() = default;
    // The host has made a new GL context, current on the calling thread (at
    // the start, and again whenever the old one was lost): on Android the GL
    // ES renderer is made anew in it.
    virtual void surfaceCreated(Engine& engine) = 0;
    // The host's surface has this size in pixels: what the renderer draws into.
    virtual void surfaceChanged(int width, int height) = 0;
};

// Called once from JNI_OnLoad, on the library's new engine, before anything
// is logged. The back ends must outlive the engine's use of them.
std::unique_ptr<PlatformBackends> installPlatformBackends(Engine& engine);

}  // namespace engine::android
