// In a desktop JVM (the tests) the engine's own default stands in for the
// Android log: log lines go to standard error (or the trace the tests install).
#include "DeviceServices.h"

namespace engine::android {

void installDeviceLog(Engine&) {}

}  // namespace engine::android
