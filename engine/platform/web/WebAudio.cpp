#include "WebAudio.h"

#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "engine/ContentFile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Texture.h"

// The page's side: engine/platform/web/library_web.js.
extern "C" {
// The page's audio answers to one WebAudio at a time (the latest game's), or to none.
int hiddenten_audio_open(engine::WebAudio* owner);
void hiddenten_audio_close();
void hiddenten_audio_gesture();
void hiddenten_audio_load(const char* file, const std::uint8_t* bytes, int size, int music);
int hiddenten_audio_arrives_later(const char* file, const char* path, int music);
void hiddenten_audio_effect(const char* file, int loop);
void hiddenten_audio_music(const char* file, int loop);
void hiddenten_audio_stop_music();
void hiddenten_audio_pause_music();
void hiddenten_audio_resume_music();
void hiddenten_audio_stop_effects();
void hiddenten_audio_end();

// The browser could not decode a file, for the WebAudio that handed it over.
EMSCRIPTEN_KEEPALIVE void hiddenten_audio_undecodable(engine::WebAudio* owner, const char* file,
                                                      const char* why, int music) {
    owner->undecodable(file, why, music != 0);
}
}

namespace engine {

WebAudio::WebAudio(Engine& engine) : engine_(engine), available_(hiddenten_audio_open(this) != 0) {
    if (!available_) log(engine_, "error: no Web Audio in this browser; the game plays silent");
}

WebAudio::~WebAudio() { hiddenten_audio_close(); }

// The same line as the desktop's mixer writes.
void WebAudio::undecodable(const char* file, const char* why, bool music) {
    log(engine_, "error: %s \"%s\" cannot be decoded (%s)", music ? "music" : "sound", file, why);
}

void WebAudio::gesture() { hiddenten_audio_gesture(); }

bool WebAudio::load(const std::string& file, bool music) {
    if (auto it = loaded_.find(file); it != loaded_.end()) return it->second;
    const std::string path = engine_.textures().pathOf(file);
    // The page is still fetching the pack it is in: the browser decodes it on
    // arrival, and music asked for meanwhile starts then.
    if (hiddenten_audio_arrives_later(file.c_str(), path.c_str(), music ? 1 : 0) != 0) {
        loaded_[file] = true;
        return true;
    }
    std::vector<std::uint8_t> bytes;
    std::string why;
    const bool ok =
        readContentFile(path, music ? ContentKind::Music : ContentKind::Sound, bytes, why);
    if (!ok)
        log(engine_, "error: %s \"%s\" cannot be read (%s: %s)", music ? "music" : "sound",
            file.c_str(), path.c_str(), why.c_str());
    else
        hiddenten_audio_load(file.c_str(), bytes.data(), int(bytes.size()), music ? 1 : 0);
    loaded_[file] = ok;
    return ok;
}

void WebAudio::playEffect(const std::string& file, bool loop) {
    if (available_ && load(file, false)) hiddenten_audio_effect(file.c_str(), loop ? 1 : 0);
}

void WebAudio::playBackgroundMusic(const std::string& file, bool loop) {
    if (available_ && load(file, true)) hiddenten_audio_music(file.c_str(), loop ? 1 : 0);
}

void WebAudio::stopBackgroundMusic() {
    if (available_) hiddenten_audio_stop_music();
}

void WebAudio::pauseBackgroundMusic() {
    if (available_) hiddenten_audio_pause_music();
}

void WebAudio::resumeBackgroundMusic() {
    if (available_) hiddenten_audio_resume_music();
}

void WebAudio::stopAllEffects() {
    if (available_) hiddenten_audio_stop_effects();
}

// Nothing pauses single effects (the interface has no such call), so there is
// nothing to resume: effects that were stopped stay over, as on the desktop.
void WebAudio::resumeAllEffects() {}

void WebAudio::endAll() {
    if (available_) hiddenten_audio_end();
    loaded_.clear();  // the page let the decoded sounds go
}

}  // namespace engine
