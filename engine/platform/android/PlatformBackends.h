// The log, audio, text and drawing back ends of the library: the Android
// composition (AndroidBackends.cpp), with the Android log and OpenSL ES on the
// device; in a desktop JVM the log is the engine's default (standard error or
// the trace the tests install) and OpenSL ES a counting stand-in.
#pragma once

#include <memory>

#include "SoundFocus.h"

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
    // How much sound the host's audio focus allows.
    virtual void soundFocus(SoundFocus focus) = 0;
};

// Called on each new engine of the library (JNI_OnLoad's, and each after a
// game's end), before anything is logged. The back ends must outlive the
// engine's use of them.
std::unique_ptr<PlatformBackends> installPlatformBackends(Engine& engine);

}  // namespace engine::android
