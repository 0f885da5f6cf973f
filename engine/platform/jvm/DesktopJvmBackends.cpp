// In a desktop JVM (the tests) the engine's own defaults stand in for the
// Android back ends: log lines go to standard error (or the trace the tests
// install), and the audio is the silent default.
#include "PlatformBackends.h"

namespace engine::android {
namespace {

class DesktopJvmBackends final : public PlatformBackends {
public:
    void surfaceCreated(Engine&) override {}
    void surfaceChanged(int, int) override {}
};

}  // namespace

std::unique_ptr<PlatformBackends> installPlatformBackends(Engine&) {
    return std::make_unique<DesktopJvmBackends>();
}

}  // namespace engine::android
