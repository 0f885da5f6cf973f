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

    enum class Music { None, Playing, Paused, Stopped };
    Music music() const { return music_; }
    const std::string& track() const { return track_; }

private:
    Music music_ = Music::None;
    std::string track_;
};

}  // namespace engine::testhooks

namespace engine::testhooks {

// The engine's audio back end, which a test (or its harness) made a RecordingAudio.
RecordingAudio& recordingAudio(Engine& engine);

}  // namespace engine::testhooks
