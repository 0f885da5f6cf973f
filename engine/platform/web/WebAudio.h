// Sound in the browser: Web Audio, with effects and music decoded by the
// browser from the same WAV and MP3 files the other platforms play. The audio
// context is made at once but browsers keep it suspended until the page has a
// user gesture, so what the game asks before then waits in it (the track to
// play, the effects) and starts when the first pointer or key event resumes
// the context (gesture()). Each source that really starts writes a
// console.info line "audio: music started FILE" (or "audio: music resumed
// FILE at N s", a paused track going on), "audio: effect started FILE", and a track that really
// stops "audio: music paused FILE" or "audio: music stopped FILE" (the browser tests read them).
// What cannot be read or decoded is logged to the engine this serves.
#pragma once

#include <map>
#include <string>

#include "engine/Audio.h"

namespace engine {

class Engine;

class WebAudio final : public AudioEngine {
public:
    // Sounds and music are read from the engine's content folder (its texture cache).
    explicit WebAudio(Engine& engine);
    ~WebAudio() override;
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;
    // Called from inside every pointer and key event: there the browser lets a context resume.
    static void gesture();

    void playEffect(const std::string& file, bool loop) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;  // a paused track only
    void stopAllEffects() override;
    void resumeAllEffects() override;
    void endAll() override;

    // The browser could not decode a file it was handed.
    void undecodable(const char* file, const char* why, bool music);

private:
    Engine& engine_;
    // Hands the file's bytes to the page once (it decodes them); false when it cannot be read.
    bool load(const std::string& file, bool music);
    bool available_ = false;
    std::map<std::string, bool> loaded_;  // a failure is remembered too: one line per file
};

}  // namespace engine
