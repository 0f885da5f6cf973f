// On the device: the Android log and OpenSL ES.
#include "AndroidLog.h"
#include "DeviceServices.h"
#include "OpenSLAudio.h"
#include "engine/Engine.h"

namespace engine::android {

void installDeviceLog(Engine& engine) { installAndroidLog(engine); }

std::unique_ptr<AudioEngine> makeDeviceAudio(Engine& engine) {
    return std::make_unique<OpenSLAudio>(engine.textures());
}

}  // namespace engine::android
