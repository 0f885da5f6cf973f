// Sound on Android through OpenSL ES, the NDK's public C audio API.
//
// Taps are heard at once: the effects the game plays are decoded once, when
// the sound starts (the WAV effects are PCM already), and played through a
// small pool of buffer-queue players made then and reused tap after tap, so
// nothing is created or destroyed on the rendering thread for a tap. An
// effect OpenSL ES cannot take as PCM (an MP3) gets one player of its own,
// made at the start too and restarted for each play. The music is one
// streaming player, made anew only for another track.
//
// What plays also depends on the host's audio focus (SoundFocus.h): the game
// asks, the focus allows. A track the game plays while the focus is away
// starts when it comes back; effects asked for with no focus are dropped.
//
// When the game ends (endAll) everything stops at once and every player, the
// output mix and the OpenSL engine go. Files come from the content folder (the
// texture cache's asset root); a file that cannot be played costs one error
// line and stays silent. Everything runs on the rendering thread, except a
// looping effect's refill, which OpenSL ES calls on a thread of its own.
#pragma once

#include <SLES/OpenSLES.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SoundFocus.h"
#include "WavPcm.h"
#include "engine/Audio.h"
#include "engine/ContentFile.h"

namespace engine {
class Engine;
class TextureCache;
}  // namespace engine

namespace engine::android {

class OpenSLAudio final : public AudioEngine {
public:
    // Sounds and music are read from the content folder of the engine's
    // texture cache and logged through the engine; `effects` are decoded
    // and given their players as the sound starts.
    OpenSLAudio(Engine& engine, std::vector<std::string> effects);
    ~OpenSLAudio() override;
    OpenSLAudio(const OpenSLAudio&) = delete;
    OpenSLAudio& operator=(const OpenSLAudio&) = delete;

    void playEffect(const std::string& file, bool loop) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void stopAllEffects() override;
    void resumeAllEffects() override;
    void endAll() override;

    // The host's audio focus changed.
    void setFocus(SoundFocus focus);

private:
    struct Player;
    struct Effect;
    struct Slot;
    bool ready();
    void release();
    std::unique_ptr<Player> openStream(const std::string& file, ContentKind kind);
    std::unique_ptr<Player> openQueue(const PcmFormat& format);
    SLresult realizePlayer(Player& player, SLDataSource& source, SLuint32 count,
                           const SLInterfaceID* wanted, const SLboolean* required);
    Effect& effect(const std::string& file);
    Slot* slotFor(const PcmFormat& format);
    void applyMusic();
    void applyEffects();
    bool effectsAllowed() const { return focus_ != SoundFocus::Silent; }

    Engine& engine_;
    const TextureCache& files_;
    std::vector<std::string> preload_;
    SLObjectItf engineObject_ = nullptr;
    SLEngineItf sl_ = nullptr;
    SLObjectItf outputMix_ = nullptr;
    bool unavailable_ = false;  // OpenSL ES did not start, or the game has ended
    std::map<std::string, Effect> effects_;
    std::vector<std::unique_ptr<Slot>> pool_;  // stable addresses: OpenSL ES holds them
    std::uint64_t plays_ = 0;                  // orders the slots by when they started
    std::unique_ptr<Player> music_;
    std::string musicFile_;
    enum class Music { None, Playing, Paused, Stopped } musicState_ = Music::None;
    SoundFocus focus_ = SoundFocus::Full;
};

}  // namespace engine::android
