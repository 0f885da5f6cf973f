// Sound on Android through OpenSL ES, the NDK's public C audio API, which
// also decodes the game's WAV and MP3 files: one player per effect, one for
// the background track. Files come from the content folder (the texture
// cache's asset root). Started on first use, on the rendering thread; a file
// that cannot be played costs one error line and stays silent.
#pragma once

#include <SLES/OpenSLES.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"

namespace engine {
class TextureCache;
}

namespace engine::android {

class OpenSLAudio final : public AudioEngine {
public:
    // Sounds and music are read from the content folder of files (the engine's
    // texture cache). Out of line: Player is complete only there.
    explicit OpenSLAudio(const TextureCache& files);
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

private:
    const TextureCache& files_;
    struct Player;
    bool ready();
    std::unique_ptr<Player> open(const std::string& file, bool loop);
    void dropFinishedEffects();

    SLObjectItf engineObject_ = nullptr;
    SLEngineItf engine_ = nullptr;
    SLObjectItf outputMix_ = nullptr;
    bool unavailable_ = false;
    std::vector<std::unique_ptr<Player>> effects_;
    std::unique_ptr<Player> music_;
    enum class Music { None, Playing, Paused, Stopped } musicState_ = Music::None;
};

}  // namespace engine::android
