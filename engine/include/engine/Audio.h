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
};

// The back end in use. Defaults to one that writes each call to the trace.
AudioEngine& audio();
void setAudioEngine(AudioEngine* engine);  // nullptr restores the default
class RecordingAudio;
// The default back end, for tests to inspect.
RecordingAudio& recordingAudio();

}  // namespace engine
