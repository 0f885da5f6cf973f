// The log and audio back ends of the platform the library runs on: on Android
// the Android log and OpenSL ES; in a desktop JVM the engine's defaults
// (standard error or the trace, and the recording audio).
#pragma once

namespace engine {
class Engine;
}

namespace engine::android {

// Called once from JNI_OnLoad, on the library's new engine, before anything is logged.
void installPlatformBackends(Engine& engine);

// The host has made a new GL context, current on the calling thread (at the
// start, and again whenever the old one was lost): on Android the GL ES
// renderer is made anew in it. A desktop JVM has no GL.
void surfaceCreated(Engine& engine);
// The host's surface has this size in pixels: what the renderer draws into.
void surfaceChanged(int width, int height);

}  // namespace engine::android
