// The sound the game makes: effects played once, one background track.
// Resuming music continues a paused track only; stopping keeps it loaded.
#pragma once

#include <string>

namespace engine {

class AudioEngine {
public:
    virtual ~AudioEngine() = default;
    virtual void playEffect(const std::string& file, bool loop = false) = 0;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;  // keeps the track loaded
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;  // a paused track only
    virtual void stopAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    // The game has ended: music and effects stop at once and the back end lets
    // its players go. The engine makes no sound call after it.
    virtual void endAll() = 0;
};

// The default back end: plays nothing. Every call still reaches the engine's
// event sink (the script mode's "audio ..." trace lines).
class SilentAudio final : public AudioEngine {
public:
    void playEffect(const std::string&, bool) override {}
    void playBackgroundMusic(const std::string&, bool) override {}
    void stopBackgroundMusic() override {}
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    void stopAllEffects() override {}
    void resumeAllEffects() override {}
    void endAll() override {}
};

}  // namespace engine
