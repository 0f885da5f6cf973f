// Tests only: an audio back end that plays nothing and keeps what a real back
// end would be doing with the background track, for tests to inspect. (The
// "audio ..." trace lines come from the engine's events, whatever the back end.)
#pragma once

#include <string>

#include "engine/Audio.h"

namespace engine {
class Engine;
}

namespace engine::testhooks {

class RecordingAudio final : public AudioEngine {
public:
    void playEffect(const std::string&, bool) override {}
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void stopAllEffects() override {}
    void resumeAllEffects() override {}
    void endAll() override;

    enum class Music { None, Playing, Paused, Stopped };
    Music music() const { return music_; }
    const std::string& track() const { return track_; }
    // Whether the game's end released the sound (and so nothing is loaded).
    bool ended() const { return ended_; }

private:
    Music music_ = Music::None;
    std::string track_;
    bool ended_ = false;
};

}  // namespace engine::testhooks

namespace engine::testhooks {

// The engine's audio back end, which a test (or its harness) made a RecordingAudio.
RecordingAudio& recordingAudio(Engine& engine);

}  // namespace engine::testhooks
