// Where the main menu puts its pictures, on the 1024 x 768 design grid.
#pragma once

#include "common/LayoutTypes.h"

namespace hiddenten::mainmenu {

inline constexpr Placement kBackground{"bg.png", {512, 384}, Scale::Frame};
inline constexpr Placement kTitle{"name.png", {518, 529}, Scale::Uniform};
// Heights count up from the bottom edge, while taps count down from the top: facebook at 706 is
// tapped at 768 - 706 = 62.
inline constexpr Placement kFacebook{"fb.png", {67, 706}, Scale::Uniform};
inline constexpr Placement kTwitter{"tw.png", {174, 706}, Scale::Uniform};
inline constexpr Placement kPlay{"play_button.png", {519, 253}, Scale::Uniform};
inline constexpr Placement kMore{"more_button.png", {782, 260}, Scale::Uniform};
// Both pictures share one position, so the button stays put when the switch flips; move them
// together.
inline constexpr Placement kSoundOn{"sound.png", {253, 259}, Scale::Uniform};
inline constexpr Placement kSoundOff{"mute_sound.png", {253, 259}, Scale::Uniform};

inline constexpr const char* kMusic = "BGM.mp3";
inline constexpr SoundSwitch kSoundSwitch{kSoundOn, kSoundOff, kMusic};

}  // namespace hiddenten::mainmenu
