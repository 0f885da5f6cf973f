#include "GlGameHarness.h"

#include <unistd.h>

#include <filesystem>

#include "FreeTypeText.h"
#include "OffscreenGL.h"
#include "engine/CurrentEngine.h"

namespace testing_support {

namespace {
bool screenshot(const std::string& path) {
    return engine::offscreenScreenshot(engine::currentEngine(), path);
}
}  // namespace

GlGameHarness::GlGameHarness(int width, int height)
    : GameHarness(HarnessOptions{width, height, {}, screenshot, &text, nullptr, false}) {}

GlGameHarness::GlGameHarness(int width, int height, bool surface, const std::string& assetDir)
    : GameHarness(HarnessOptions{width, height, assetDir, screenshot, &text, nullptr, surface}) {}

std::string scratchFile(const std::string& name) {
    // One folder per process, so parallel test processes never share a file;
    // it goes when the process ends.
    struct Scratch {
        std::string dir = std::string(HIDDENTEN_TEST_SCRATCH) + "/" + std::to_string(getpid());
        Scratch() { std::filesystem::create_directories(dir); }
        ~Scratch() {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    };
    static const Scratch scratch;
    return scratch.dir + "/" + name;
}

}  // namespace testing_support
