// The game's sounds and music, synthesised: effects as 16-bit PCM RIFF
// files, the finish fanfare and both music loops as MP3 through libmp3lame.
// The loops are rendered on a circle (a note that rings past the end goes
// on at the start) and tagged with the encoder's delay and padding, so that
// a player repeats them without a click or a gap.
#pragma once

#include <string>
#include <vector>

namespace content {

inline constexpr int kSampleRate = 44100;

struct Pcm {
    std::vector<float> samples;  // mono, -1..1
    bool loop = false;
};

Pcm tapSound();
Pcm findChime();
Pcm missBuzz();
Pcm finishFanfare();
Pcm menuMusic();
Pcm levelMusic();

bool writeWav(const Pcm& pcm, const std::string& path);
bool writeMp3(const Pcm& pcm, const std::string& path, int kbps);

// What a sound file is made of, by its name in the game's tables.
bool writeSound(const std::string& file, const std::string& dir);

}  // namespace content
