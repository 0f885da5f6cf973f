#include "GlGameHarness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "FreeTypeText.h"
#include "OffscreenGL.h"
#include "app/GameApplication.h"
#include "engine/Texture.h"
#include "support/Fixtures.h"

namespace testing_support {

GlGameHarness::GlGameHarness(int width, int height) {
    hiddenten::resetGameForTests();
    engine::TextureCache::get().setAssetRoot(fixtureDir());
    engine::setTextService(&engine::sharedFreeTypeText());
    engine::ScriptHooks hooks;
    hooks.start = [](int w, int h) { hiddenten::nativeInit(w, h); };
    hooks.screenshot = [](const std::string& path) { return engine::offscreenScreenshot(path); };
    runner_ = std::make_unique<engine::ScriptRunner>(
        [this](std::string_view line) { trace_.emplace_back(line); }, hooks);
    run("size " + std::to_string(width) + " " + std::to_string(height) + "\nwait 0");
}

GlGameHarness::~GlGameHarness() {
    runner_.reset();
    hiddenten::resetGameForTests();
    engine::setTextService(nullptr);
}

void GlGameHarness::run(std::string_view script) {
    std::size_t start = 0;
    while (start <= script.size()) {
        std::size_t end = script.find('\n', start);
        if (end == std::string_view::npos) end = script.size();
        const std::string_view line = script.substr(start, end - start);
        EXPECT_TRUE(runner_->runLine(line)) << "script line: " << line;
        start = end + 1;
    }
}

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
