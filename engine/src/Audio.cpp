#include "engine/Audio.h"

#include "engine/RecordingAudio.h"

namespace engine {
namespace {
AudioEngine* gAudio = nullptr;
}

AudioEngine& audio() {
    static RecordingAudio fallback;
    return gAudio ? *gAudio : fallback;
}

void setAudioEngine(AudioEngine* engine) { gAudio = engine; }

void RecordingAudio::record(std::string line) {
    trace::emit("audio " + line);
    calls_.push_back(std::move(line));
}

void RecordingAudio::playEffect(const std::string& file, bool loop) {
    record("effect " + file + (loop ? " loop" : ""));
}
void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    record("music " + file + (loop ? " loop" : " once"));
}
void RecordingAudio::stopBackgroundMusic() { record("stop-music"); }
void RecordingAudio::pauseBackgroundMusic() { record("pause-music"); }
void RecordingAudio::resumeBackgroundMusic() { record("resume-music"); }
void RecordingAudio::stopAllEffects() { record("stop-effects"); }
void RecordingAudio::resumeAllEffects() { record("resume-effects"); }

}  // namespace engine
