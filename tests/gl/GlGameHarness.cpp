/*
 * Supplies the game harness with its offscreen parts: both constructors pass on a screenshot
 * function and the text service held by the base class, and differ in the asset folder and surface
 * setting.
 */
#include "GlGameHarness.h"

#include <unistd.h>

#include <filesystem>

#include "FreeTypeText.h"
#include "OffscreenGL.h"
#include "engine/CurrentEngine.h"
#include "support/ScratchFolder.h"

namespace testing_support {

namespace {
// Looks the engine up at each call, so it captures the game current at that moment.
bool screenshot(const std::string& path) {
    return engine::offscreenScreenshot(engine::currentEngine(), path);
}
}  // namespace

GlGameHarness::GlGameHarness(int width, int height)
    : GameHarness(HarnessOptions{width, height, {}, screenshot, &text, nullptr, false}) {}

GlGameHarness::GlGameHarness(int width, int height, bool surface, const std::string& assetDir)
    : GameHarness(HarnessOptions{width, height, assetDir, screenshot, &text, nullptr, surface}) {}

// The folder is made on the first call and shared by later ones, so the same name gives the same
// path.
std::string scratchFile(const std::string& name) {
    // Under the build's scratch base; it goes when the process ends.
    static const ScratchFolder scratch(HIDDENTEN_TEST_SCRATCH, "gl");
    return scratch.file(name);
}

}  // namespace testing_support
