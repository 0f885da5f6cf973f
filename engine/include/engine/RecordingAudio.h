// An audio back end that plays nothing and writes every call to the trace.
// Used by the script mode and the tests.
#pragma once

#include <string>

#include "engine/Audio.h"
#include "engine/Trace.h"

namespace engine {

class RecordingAudio : public AudioEngine {
public:
    void playEffect(const std::string& file, bool loop) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void stopAllEffects() override;
    void resumeAllEffects() override;

    // What a real back end would be doing with the background track now.
    enum class Music { None, Playing, Paused, Stopped };
    Music music() const { return music_; }
    const std::string& track() const { return track_; }

private:
    void record(const std::string& line);
    Music music_ = Music::None;
    std::string track_;
};

}  // namespace engine
