// The game driven through the script runner as GameHarness does, with the
// script's `screenshot PATH` line wired to the offscreen renderer and the
// FreeType text service installed, as in the hiddenten program.
#pragma once

#include <string>

#include "FreeTypeText.h"
#include "support/GameHarness.h"

namespace testing_support {

// Made before the game (a base made first) and gone after it: the labels' text service.
struct HarnessText {
    engine::FreeTypeText text;
};

class GlGameHarness : private HarnessText, public GameHarness {
public:
    explicit GlGameHarness(int width = 1024, int height = 768);
    // On the content pack, on a frame (`size`) or a host's surface (`surface`) of this size.
    GlGameHarness(int width, int height, bool surface, const std::string& assetDir);
};

// A fresh file name in this test binary's scratch folder.
std::string scratchFile(const std::string& name);

}  // namespace testing_support
