/*
 * Moves the background track's state as calls arrive, without sound: pause and resume act only
 * between Playing and Paused, and a stop leaves the file name in place.
 */
#include "RecordingAudio.h"

namespace engine::testhooks {

void RecordingAudio::playBackgroundMusic(const std::string& file, bool) {
    music_ = Music::Playing;
    track_ = file;
}
void RecordingAudio::stopBackgroundMusic() {
    if (music_ != Music::None) music_ = Music::Stopped;
}
void RecordingAudio::pauseBackgroundMusic() {
    if (music_ == Music::Playing) music_ = Music::Paused;
}
void RecordingAudio::resumeBackgroundMusic() {
    if (music_ == Music::Paused) music_ = Music::Playing;  // a stopped track stays silent
}
void RecordingAudio::endAll() {
    music_ = Music::None;
    track_.clear();
    ended_ = true;
}

}  // namespace engine::testhooks

#include "engine/Engine.h"

namespace engine::testhooks {

RecordingAudio& recordingAudio(Engine& engine) {
    // Throws std::bad_cast if the engine has another back end.
    return dynamic_cast<RecordingAudio&>(engine.audioBackend());
}

}  // namespace engine::testhooks
