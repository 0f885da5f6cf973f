#include "engine/Audio.h"

#include "engine/RecordingAudio.h"

namespace engine {
namespace {
AudioEngine* gAudio = nullptr;
}

RecordingAudio& recordingAudio() {
    static RecordingAudio fallback;
    return fallback;
}

AudioEngine& audio() { return gAudio ? *gAudio : recordingAudio(); }

void setAudioEngine(AudioEngine* engine) { gAudio = engine; }

void RecordingAudio::record(const std::string& line) { trace::emit("audio " + line); }

void RecordingAudio::playEffect(const std::string& file, bool loop) {
    record("effect " + file + (loop ? " loop" : ""));
}
void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    record("music " + file + (loop ? " loop" : " once"));
    music_ = Music::Playing;
    track_ = file;
}
void RecordingAudio::stopBackgroundMusic() {
    record("stop-music");
    if (music_ != Music::None) music_ = Music::Stopped;
}
void RecordingAudio::pauseBackgroundMusic() {
    record("pause-music");
    if (music_ == Music::Playing) music_ = Music::Paused;
}
void RecordingAudio::resumeBackgroundMusic() {
    record("resume-music");
    if (music_ == Music::Paused) music_ = Music::Playing;  // a stopped track stays silent
}
void RecordingAudio::stopAllEffects() { record("stop-effects"); }
void RecordingAudio::resumeAllEffects() { record("resume-effects"); }

}  // namespace engine
