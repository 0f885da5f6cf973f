// The sound flag and the button tap sound shared by every scene.
#pragma once

namespace hiddenten {

// 1 = sound on, 0 = sound off. Starts at 1 and is never stored.
extern int MUSIC;

inline constexpr const char* kTapSound = "Button Tap.wav";

// Plays the tap sound once when sound is on.
void playTapSound();

}  // namespace hiddenten
