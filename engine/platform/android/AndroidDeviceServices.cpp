// On the device: the Android log.
#include "AndroidLog.h"
#include "DeviceServices.h"

namespace engine::android {

void installDeviceLog(Engine& engine) { installAndroidLog(engine); }

}  // namespace engine::android
