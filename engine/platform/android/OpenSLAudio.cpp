#include "OpenSLAudio.h"

#include <SLES/OpenSLES_Android.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/ContentFile.h"
#include "engine/CurrentEngine.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace engine::android {
namespace {

// Taps come faster than short effects end; beyond this the oldest one stops.
constexpr std::size_t kMostEffectsAtOnce = 8;

}  // namespace

struct OpenSLAudio::Player {
    SLObjectItf object = nullptr;
    SLPlayItf play = nullptr;
    int fd = -1;  // OpenSL reads from it while the player lives
    bool loop = false;

    Player() = default;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    ~Player() {
        if (object) (*object)->Destroy(object);
        if (fd >= 0) ::close(fd);
    }

    void setState(SLuint32 state) { (*play)->SetPlayState(play, state); }

    // At the end of its content a player pauses by itself; effects are never
    // paused otherwise.
    bool finished() const {
        SLuint32 state = SL_PLAYSTATE_STOPPED;
        if ((*play)->GetPlayState(play, &state) != SL_RESULT_SUCCESS) return true;
        return state != SL_PLAYSTATE_PLAYING;
    }
};

OpenSLAudio::OpenSLAudio(const TextureCache& files) : files_(files) {}

OpenSLAudio::~OpenSLAudio() {
    effects_.clear();
    music_.reset();
    if (outputMix_) (*outputMix_)->Destroy(outputMix_);
    if (engineObject_) (*engineObject_)->Destroy(engineObject_);
}

bool OpenSLAudio::ready() {
    if (engine_) return true;
    if (unavailable_) return false;
    SLresult r = slCreateEngine(&engineObject_, 0, nullptr, 0, nullptr, nullptr);
    if (r == SL_RESULT_SUCCESS) r = (*engineObject_)->Realize(engineObject_, SL_BOOLEAN_FALSE);
    if (r == SL_RESULT_SUCCESS)
        r = (*engineObject_)->GetInterface(engineObject_, SL_IID_ENGINE, &engine_);
    if (r == SL_RESULT_SUCCESS) r = (*engine_)->CreateOutputMix(engine_, &outputMix_, 0, nullptr, nullptr);
    if (r == SL_RESULT_SUCCESS) r = (*outputMix_)->Realize(outputMix_, SL_BOOLEAN_FALSE);
    if (r != SL_RESULT_SUCCESS) {
        log("error: no sound: OpenSL ES does not start (result %u)", unsigned(r));
        if (outputMix_) (*outputMix_)->Destroy(outputMix_);
        if (engineObject_) (*engineObject_)->Destroy(engineObject_);
        outputMix_ = nullptr;
        engineObject_ = nullptr;
        engine_ = nullptr;
        unavailable_ = true;
        return false;
    }
    return true;
}

std::unique_ptr<OpenSLAudio::Player> OpenSLAudio::open(const std::string& file, bool loop) {
    const std::string path = files_.pathOf(file);
    auto player = std::make_unique<Player>();
    player->loop = loop;
    std::size_t size = 0;
    std::string why;
    // The checked open: a regular file within the cap; OpenSL reads it through the descriptor.
    player->fd = openContentFile(path, loop ? ContentKind::Music : ContentKind::Sound, size, why);
    if (player->fd < 0) {
        log("error: sound \"%s\" cannot be read (%s: %s)", file.c_str(), path.c_str(), why.c_str());
        return nullptr;
    }
    if (size == 0) {
        log("error: sound \"%s\" is empty", file.c_str());
        return nullptr;
    }

    SLDataLocator_AndroidFD locator = {SL_DATALOCATOR_ANDROIDFD, player->fd, 0, SLAint64(size)};
    SLDataFormat_MIME format = {SL_DATAFORMAT_MIME, nullptr, SL_CONTAINERTYPE_UNSPECIFIED};
    SLDataSource source = {&locator, &format};
    SLDataLocator_OutputMix mix = {SL_DATALOCATOR_OUTPUTMIX, outputMix_};
    SLDataSink sink = {&mix, nullptr};
    const SLInterfaceID wanted[] = {SL_IID_SEEK};  // for looping
    const SLboolean required[] = {SL_BOOLEAN_TRUE};
    SLObjectItf object = nullptr;
    SLresult r = (*engine_)->CreateAudioPlayer(engine_, &object, &source, &sink, 1, wanted, required);
    if (r == SL_RESULT_SUCCESS) {
        player->object = object;
        r = (*object)->Realize(object, SL_BOOLEAN_FALSE);
    }
    if (r == SL_RESULT_SUCCESS) r = (*object)->GetInterface(object, SL_IID_PLAY, &player->play);
    if (r != SL_RESULT_SUCCESS) {
        log("error: sound \"%s\" cannot be played (result %u)", file.c_str(), unsigned(r));
        return nullptr;
    }
    if (loop) {
        SLSeekItf seek = nullptr;
        if ((*object)->GetInterface(object, SL_IID_SEEK, &seek) == SL_RESULT_SUCCESS)
            (*seek)->SetLoop(seek, SL_BOOLEAN_TRUE, 0, SL_TIME_UNKNOWN);
    }
    return player;
}

void OpenSLAudio::dropFinishedEffects() {
    std::erase_if(effects_, [](const std::unique_ptr<Player>& p) { return p->finished(); });
}

void OpenSLAudio::playEffect(const std::string& file, bool loop) {
    if (!ready()) return;
    dropFinishedEffects();
    if (effects_.size() >= kMostEffectsAtOnce) effects_.erase(effects_.begin());
    if (auto player = open(file, loop)) {
        player->setState(SL_PLAYSTATE_PLAYING);
        effects_.push_back(std::move(player));
    }
}

void OpenSLAudio::playBackgroundMusic(const std::string& file, bool loop) {
    if (!ready()) return;
    music_.reset();
    musicState_ = Music::None;
    music_ = open(file, loop);
    if (!music_) return;
    music_->setState(SL_PLAYSTATE_PLAYING);
    musicState_ = Music::Playing;
}

void OpenSLAudio::stopBackgroundMusic() {
    // Stopped, not destroyed: the track stays loaded.
    if (!music_) return;
    music_->setState(SL_PLAYSTATE_STOPPED);
    musicState_ = Music::Stopped;
}

void OpenSLAudio::pauseBackgroundMusic() {
    if (musicState_ != Music::Playing) return;
    music_->setState(SL_PLAYSTATE_PAUSED);
    musicState_ = Music::Paused;
}

void OpenSLAudio::resumeBackgroundMusic() {
    // A stopped track (sound switched off) stays silent.
    if (musicState_ != Music::Paused) return;
    music_->setState(SL_PLAYSTATE_PLAYING);
    musicState_ = Music::Playing;
}

void OpenSLAudio::stopAllEffects() { effects_.clear(); }

void OpenSLAudio::resumeAllEffects() {
    // Effects are stopped, never paused, so nothing is left to resume: the
    // next effect plays as usual.
}

}  // namespace engine::android
