// The desktop's sound: SDL2_mixer plays effects (each file decoded once) and
// one background track. Stopping the music keeps it loaded; resuming continues
// a paused track only, so music stopped by the sound switch stays silent when
// the game returns to the foreground. With no sound device it falls back to
// SDL's dummy driver; a missing or broken sound file gives one error line and
// silence, never a crash.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class Engine;

class SdlMixerAudio : public AudioEngine {
public:
    // Plays for this engine: sounds and music are read from its content folder
    // (its texture cache's), and what goes wrong is said in its log.
    explicit SdlMixerAudio(Engine& engine);
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    void playEffect(const std::string& file, bool loop = false) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void stopAllEffects() override;
    void resumeAllEffects() override;
    void endAll() override;

    // What the mixer is doing, for tests.
    bool isOpen() const { return open_; }
    bool musicPlaying() const;
    bool musicPaused() const;
    const std::string& loadedMusic() const { return musicFile_; }
    int effectsPlaying() const;

private:
    Engine& engine_;
    Mix_Chunk* effect(const std::string& file);

    bool open_ = false;
    bool startedAudio_ = false;
    std::map<std::string, Mix_Chunk*> effects_;  // null: could not be loaded (already reported)
    Mix_Music* music_ = nullptr;
    std::vector<std::uint8_t> musicBytes_;  // the mixer streams the track from here
    std::string musicFile_;
    std::map<std::string, bool> badMusic_;
    bool paused_ = false;  // paused by us, so that resume continues it
};

}  // namespace engine
