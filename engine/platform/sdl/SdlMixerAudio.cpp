#include "SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/ContentFile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace engine {
namespace {

constexpr int kChannels = 16;

bool exists(const std::string& path) {
    SDL_RWops* f = SDL_RWFromFile(path.c_str(), "rb");
    if (f) SDL_RWclose(f);
    return f != nullptr;
}

// A machine with no sound card and no sound server: asking ALSA anyway only
// fills standard error with its complaints, so go to the dummy driver at once.
bool plainlySilent() {
    if (SDL_getenv("SDL_AUDIODRIVER")) return false;
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    if (runtime && (exists(std::string(runtime) + "/pulse/native") ||
                    exists(std::string(runtime) + "/pipewire-0")))
        return false;
    if (SDL_getenv("PULSE_SERVER")) return false;
    SDL_RWops* cards = SDL_RWFromFile("/proc/asound/cards", "rb");
    if (!cards) return true;
    char text[64] = {};
    SDL_RWread(cards, text, 1, sizeof text - 1);
    SDL_RWclose(cards);
    return std::string(text).find("no soundcards") != std::string::npos;
}

bool openMixer() { return Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0; }

}  // namespace

SdlMixerAudio::SdlMixerAudio(Engine& engine) : engine_(engine) {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && plainlySilent()) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        log(engine_, "no sound card; sound goes to the silent dummy driver");
    }
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log(engine_, "error: no sound (%s); the game plays silent", SDL_GetError());
            return;
        }
        startedAudio_ = true;
    }
    if (!openMixer()) {
        // No sound card: SDL's dummy driver keeps time and stays silent.
        const std::string why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !openMixer()) {
            log(engine_, "error: no sound device (%s); the game plays silent", why.c_str());
            startedAudio_ = false;
            return;
        }
        startedAudio_ = true;
        log(engine_, "no sound device (%s); sound goes to the silent dummy driver", why.c_str());
    }
    Mix_Init(MIX_INIT_MP3);
    Mix_AllocateChannels(kChannels);
    open_ = true;
}

SdlMixerAudio::~SdlMixerAudio() {
    if (open_) {
        endAll();
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (startedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerAudio::effect(const std::string& file) {
    if (auto it = effects_.find(file); it != effects_.end()) return it->second;
    const std::string path = engine_.textures().pathOf(file);
    Mix_Chunk* chunk = nullptr;
    std::vector<std::uint8_t> bytes;
    // The mixer gets the bytes, never the path: the read is the checked one.
    if (std::string why; !readContentFile(path, ContentKind::Sound, bytes, why)) {
        log(engine_, "error: sound \"%s\" cannot be read (%s: %s)", file.c_str(), path.c_str(),
            why.c_str());
    } else {
        SDL_RWops* in =
            bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
        chunk = in ? Mix_LoadWAV_RW(in, 1) : nullptr;  // decodes the whole effect now
        if (!chunk)
            log(engine_, "error: sound \"%s\" cannot be decoded (%s)", file.c_str(),
                in ? Mix_GetError() : "the file is empty");
    }
    effects_[file] = chunk;  // a failure is remembered too: one line per file
    return chunk;
}

void SdlMixerAudio::playEffect(const std::string& file, bool loop) {
    if (!open_) return;
    if (Mix_Chunk* chunk = effect(file))
        Mix_PlayChannel(-1, chunk, loop ? -1 : 0);  // all busy: skipped
}

void SdlMixerAudio::playBackgroundMusic(const std::string& file, bool loop) {
    if (!open_) return;
    if (file != musicFile_ || !music_) {
        if (badMusic_.count(file)) return;
        const std::string path = engine_.textures().pathOf(file);
        std::vector<std::uint8_t> bytes;
        if (std::string why; !readContentFile(path, ContentKind::Music, bytes, why)) {
            log(engine_, "error: music \"%s\" cannot be read (%s: %s)", file.c_str(), path.c_str(),
                why.c_str());
            badMusic_[file] = true;
            return;
        }
        SDL_RWops* in =
            bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
        Mix_Music* next = in ? Mix_LoadMUS_RW(in, 1) : nullptr;
        if (!next) {
            log(engine_, "error: music \"%s\" cannot be decoded (%s)", file.c_str(),
                in ? Mix_GetError() : "the file is empty");
            badMusic_[file] = true;
            return;
        }
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        music_ = next;
        musicBytes_ = std::move(bytes);  // a moved vector keeps its buffer, which the track reads
        musicFile_ = file;
    }
    // Starting a track plays it from the beginning, also when it was already playing.
    Mix_PlayMusic(music_, loop ? -1 : 1);
    paused_ = false;
}

void SdlMixerAudio::stopBackgroundMusic() {
    if (!open_) return;
    Mix_HaltMusic();  // music_ stays loaded for the next start
    paused_ = false;
}

void SdlMixerAudio::pauseBackgroundMusic() {
    if (!open_ || !Mix_PlayingMusic() || Mix_PausedMusic()) return;
    Mix_PauseMusic();
    paused_ = true;
}

void SdlMixerAudio::resumeBackgroundMusic() {
    if (!open_ || !paused_) return;  // a stopped track stays silent
    Mix_ResumeMusic();
    paused_ = false;
}

void SdlMixerAudio::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}

void SdlMixerAudio::resumeAllEffects() {
    if (open_) Mix_Resume(-1);  // paused channels only; halted effects stay over
}

void SdlMixerAudio::endAll() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [file, chunk] : effects_)
        if (chunk) Mix_FreeChunk(chunk);
    effects_.clear();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicBytes_.clear();
    musicFile_.clear();
    paused_ = false;
}

bool SdlMixerAudio::musicPlaying() const {
    return open_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}
bool SdlMixerAudio::musicPaused() const { return open_ && Mix_PlayingMusic() && Mix_PausedMusic(); }
int SdlMixerAudio::effectsPlaying() const { return open_ ? Mix_Playing(-1) : 0; }

}  // namespace engine
