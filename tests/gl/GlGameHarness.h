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

// Each game draws on a GL context of its own, as a new program does: the
// offscreen renderer belongs to the game's engine (OffscreenGL.h), so no
// earlier game's text page moves its labels (a label sampled between texels
// rounds differently by where it lies on the page, and a band drawn at a
// viewport offset could then differ in one pixel from the frame drawn whole).
class GlGameHarness : private HarnessText, public GameHarness {
public:
    explicit GlGameHarness(int width = 1024, int height = 768);
};

// A fresh file name in this test binary's scratch folder.
std::string scratchFile(const std::string& name);

}  // namespace testing_support
