// What the program that packs a game into the Android host's native library
// provides to the JNI entries (the counterpart of desktop/main.cpp). It holds
// no JNI types, so the program's glue stays free of JNI headers.
#pragma once

#include <string>
#include <vector>

namespace engine::android {

// The effects the game plays: decoded, and given their players, as the sound
// starts, so that a tap is heard at once.
std::vector<std::string> effectFiles();

// Starts the game in the current engine on a surface of this size, in pixels;
// called for every usable surface the host reports, so only the first call in
// an engine may count. Each game has an engine of its own (JniEntries.cpp):
// a call in a new one is a new start.
void startGame(int width, int height);

}  // namespace engine::android
