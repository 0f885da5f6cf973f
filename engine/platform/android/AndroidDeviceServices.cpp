// On the device: the Android log and OpenSL ES.
#include "AndroidLog.h"
#include "DeviceServices.h"
#include "OpenSLAudio.h"

namespace engine::android {

void installDeviceLog(Engine& engine) { installAndroidLog(engine); }

std::unique_ptr<AudioEngine> makeDeviceAudio() { return std::make_unique<OpenSLAudio>(); }

}  // namespace engine::android
