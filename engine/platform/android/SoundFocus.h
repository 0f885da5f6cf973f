// How much sound the host lets the game make, from the audio focus it holds
// (the host's FocusAndLifecycle.java decides; nativeSoundFocus passes it on).
// Focus decides only whether sound plays: the game itself is paused by the
// lifecycle, never by focus. The values are the host's constants.
#pragma once

namespace engine::android {

enum class SoundFocus {
    Full = 0,         // the focus is ours
    Ducked = 1,       // a short sound of another app: the music plays lower
    MusicPaused = 2,  // a transient loss (a call, a voice prompt): effects only
    Silent = 3,       // no focus (lost for good, or not given yet): neither
};

// The host's number, or nothing for one it does not send.
inline bool soundFocusFrom(int value, SoundFocus& focus) {
    if (value < int(SoundFocus::Full) || value > int(SoundFocus::Silent)) return false;
    focus = SoundFocus(value);
    return true;
}

}  // namespace engine::android
