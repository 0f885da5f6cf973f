// The game driven through the script runner, as GameHarness does, with the
// script's `screenshot PATH` line wired to the offscreen renderer and the
// FreeType text service installed, as in the hiddenten program.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ScriptRunner.h"

namespace testing_support {

class GlGameHarness {
public:
    explicit GlGameHarness(int width = 1024, int height = 768);
    ~GlGameHarness();

    void run(std::string_view script);
    const std::vector<std::string>& trace() const { return trace_; }

private:
    std::vector<std::string> trace_;
    std::unique_ptr<engine::ScriptRunner> runner_;
};

// A fresh file name in this test binary's scratch folder.
std::string scratchFile(const std::string& name);

}  // namespace testing_support
