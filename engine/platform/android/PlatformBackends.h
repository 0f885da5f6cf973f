// The log and audio back ends of the platform the library runs on: on Android
// the Android log and OpenSL ES; in a desktop JVM the engine's defaults
// (standard error or the trace, and the recording audio).
#pragma once

namespace engine::android {

// Called once from JNI_OnLoad, before anything is logged.
void installPlatformBackends();

// The host's GL surface has this size and its context is current on the
// calling thread: on Android the one GL ES renderer draws into it; a desktop
// JVM has no GL.
void surfaceReady(int width, int height);

}  // namespace engine::android
