// Pictures of whole screens put together from the generated files at the
// places the game's tables give, for looking at the pack without a GPU.
#pragma once

#include <string>

namespace content {

// Writes preview_menu.png, preview_levels.png, preview_level_N.png (for a
// few levels) and preview_board.png into outDir, reading the pack in assetDir.
bool writePreviews(const std::string& assetDir, const std::string& outDir);

}  // namespace content
