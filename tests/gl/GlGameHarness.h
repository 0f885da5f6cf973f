// The game driven through the script runner as GameHarness does, with the
// script's `screenshot PATH` line wired to the offscreen renderer and the
// FreeType text service installed, as in the hiddenten program.
#pragma once

#include <string>

#include "FreeTypeText.h"
#include "support/GameHarness.h"

namespace testing_support {

// Each game starts on a fresh GL context, as a new program does. The offscreen
// renderer outlives the engines of one test process, and its text page kept
// the labels of the games before, so a later game's labels landed elsewhere
// in it; a label sampled between texels rounds differently by where it lies,
// and a band drawn at a viewport offset could then differ in one pixel from
// the same frame drawn whole.
struct FreshGlContext {
    FreshGlContext();
};

// Made before the game (a base made first) and gone after it: the labels' text service.
struct HarnessText {
    engine::FreeTypeText text;
};

class GlGameHarness : private FreshGlContext, private HarnessText, public GameHarness {
public:
    explicit GlGameHarness(int width = 1024, int height = 768);
};

// A fresh file name in this test binary's scratch folder.
std::string scratchFile(const std::string& name);

}  // namespace testing_support
