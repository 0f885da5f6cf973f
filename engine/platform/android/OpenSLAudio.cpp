#include "OpenSLAudio.h"

#include <SLES/OpenSLES_Android.h>
#include <unistd.h>

#include <algorithm>

#include "engine/ContentFile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace engine::android {
namespace {

// Effects at once of one sample format: taps come faster than short effects
// end; beyond this the one that started first gives way.
constexpr std::size_t kPlayersPerFormat = 4;
// What the music drops to under another app's short sound (-12 dB).
constexpr SLmillibel kDuckedMusic = -1200;

}  // namespace

struct OpenSLAudio::Player {
    SLObjectItf object = nullptr;
    SLPlayItf play = nullptr;
    SLAndroidSimpleBufferQueueItf queue = nullptr;  // buffer-queue players
    SLVolumeItf volume = nullptr;                   // streaming players
    int fd = -1;                                    // OpenSL reads from it while the player lives

    Player() = default;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    ~Player() {
        // Destroy returns once OpenSL ES has stopped calling the player's callback.
        if (object) (*object)->Destroy(object);
        if (fd >= 0) ::close(fd);
    }

    void setState(SLuint32 state) { (*play)->SetPlayState(play, state); }
    bool queueEmpty() const {
        SLAndroidSimpleBufferQueueState state{};
        if ((*queue)->GetState(queue, &state) != SL_RESULT_SUCCESS) return true;
        return state.count == 0;
    }
};

// An effect as the game names it, decoded once.
struct OpenSLAudio::Effect {
    Pcm pcm;                         // PCM for the pool, when it is a WAV
    std::unique_ptr<Player> stream;  // otherwise a streaming player of its own
    bool bad = false;                // reported once, silent since
    bool heldByFocus = false;        // the stream was playing when the focus went
};

// One player of the pool and what it plays.
struct OpenSLAudio::Slot {
    std::unique_ptr<Player> player;
    PcmFormat format;
    std::uint64_t started = 0;
    // A looping effect's samples, which the refill enqueues again; read on
    // OpenSL ES's thread.
    std::atomic<const Pcm*> looping{nullptr};

    static void refill(SLAndroidSimpleBufferQueueItf queue, void* context) {
        const Pcm* pcm = static_cast<Slot*>(context)->looping.load();
        if (pcm) (*queue)->Enqueue(queue, pcm->samples.data(), SLuint32(pcm->samples.size()));
    }
};

OpenSLAudio::OpenSLAudio(Engine& engine, std::vector<std::string> effects)
    : engine_(engine), files_(engine.textures()), preload_(std::move(effects)) {}

OpenSLAudio::~OpenSLAudio() { release(); }

void OpenSLAudio::release() {
    pool_.clear();
    effects_.clear();
    music_.reset();
    musicState_ = Music::None;
    musicFile_.clear();
    if (outputMix_) (*outputMix_)->Destroy(outputMix_);
    if (engineObject_) (*engineObject_)->Destroy(engineObject_);
    outputMix_ = nullptr;
    engineObject_ = nullptr;
    sl_ = nullptr;
}

bool OpenSLAudio::ready() {
    if (sl_) return true;
    if (unavailable_) return false;
    SLresult r = slCreateEngine(&engineObject_, 0, nullptr, 0, nullptr, nullptr);
    if (r == SL_RESULT_SUCCESS) r = (*engineObject_)->Realize(engineObject_, SL_BOOLEAN_FALSE);
    if (r == SL_RESULT_SUCCESS)
        r = (*engineObject_)->GetInterface(engineObject_, SL_IID_ENGINE, &sl_);
    if (r == SL_RESULT_SUCCESS) r = (*sl_)->CreateOutputMix(sl_, &outputMix_, 0, nullptr, nullptr);
    if (r == SL_RESULT_SUCCESS) r = (*outputMix_)->Realize(outputMix_, SL_BOOLEAN_FALSE);
    if (r != SL_RESULT_SUCCESS) {
        log(engine_, "error: no sound: OpenSL ES does not start (result %u)", unsigned(r));
        release();
        unavailable_ = true;
        return false;
    }
    // Everything a tap needs is made now, at the start.
    for (const std::string& file : preload_) effect(file);
    return true;
}

std::unique_ptr<OpenSLAudio::Player> OpenSLAudio::openStream(const std::string& file,
                                                             ContentKind kind) {
    const std::string path = files_.pathOf(file);
    auto player = std::make_unique<Player>();
    std::string why;
    // The checked open: a file within the cap, as a range of a descriptor (an
    // APK asset starts deep inside the APK); OpenSL reads that range.
    const ContentRange range = openContentRange(path, kind, why);
    player->fd = range.fd;
    const std::size_t size = range.size;
    if (player->fd < 0) {
        log(engine_, "error: sound \"%s\" cannot be read (%s: %s)", file.c_str(), path.c_str(),
            why.c_str());
        return nullptr;
    }
    if (size == 0) {
        log(engine_, "error: sound \"%s\" is empty", file.c_str());
        return nullptr;
    }
    SLDataLocator_AndroidFD locator = {SL_DATALOCATOR_ANDROIDFD, player->fd, SLAint64(range.offset),
                                       SLAint64(size)};
    SLDataFormat_MIME format = {SL_DATAFORMAT_MIME, nullptr, SL_CONTAINERTYPE_UNSPECIFIED};
    SLDataSource source = {&locator, &format};
    const SLInterfaceID wanted[] = {SL_IID_SEEK, SL_IID_VOLUME};  // looping, ducking
    const SLboolean required[] = {SL_BOOLEAN_TRUE, SL_BOOLEAN_FALSE};
    const SLresult r = realizePlayer(*player, source, 2, wanted, required);
    if (r != SL_RESULT_SUCCESS) {
        log(engine_, "error: sound \"%s\" cannot be played (result %u)", file.c_str(), unsigned(r));
        return nullptr;
    }
    SLObjectItf object = player->object;
    if ((*object)->GetInterface(object, SL_IID_VOLUME, &player->volume) != SL_RESULT_SUCCESS)
        player->volume = nullptr;  // no ducking; the sound plays on
    return player;
}

// A player of the source into the output mix, realised, its play interface
// taken. On a failure the player keeps what was made, for its destructor.
SLresult OpenSLAudio::realizePlayer(Player& player, SLDataSource& source, SLuint32 count,
                                    const SLInterfaceID* wanted, const SLboolean* required) {
    SLDataLocator_OutputMix mix = {SL_DATALOCATOR_OUTPUTMIX, outputMix_};
    SLDataSink sink = {&mix, nullptr};
    SLObjectItf object = nullptr;
    SLresult r = (*sl_)->CreateAudioPlayer(sl_, &object, &source, &sink, count, wanted, required);
    if (r == SL_RESULT_SUCCESS) {
        player.object = object;
        r = (*object)->Realize(object, SL_BOOLEAN_FALSE);
    }
    if (r == SL_RESULT_SUCCESS) r = (*object)->GetInterface(object, SL_IID_PLAY, &player.play);
    return r;
}

std::unique_ptr<OpenSLAudio::Player> OpenSLAudio::openQueue(const PcmFormat& format) {
    auto player = std::make_unique<Player>();
    // Two buffers: a looping effect's refill is queued while the first plays.
    SLDataLocator_AndroidSimpleBufferQueue locator = {SL_DATALOCATOR_ANDROIDSIMPLEBUFFERQUEUE, 2};
    SLDataFormat_PCM pcm = {SL_DATAFORMAT_PCM,
                            format.channels,
                            format.sampleRate * 1000,  // milliHertz: 48 kHz fits 32 bits
                            format.bits,
                            format.bits,
                            format.channels == 1 ? SL_SPEAKER_FRONT_CENTER
                                                 : SL_SPEAKER_FRONT_LEFT | SL_SPEAKER_FRONT_RIGHT,
                            SL_BYTEORDER_LITTLEENDIAN};
    SLDataSource source = {&locator, &pcm};
    const SLInterfaceID wanted[] = {SL_IID_ANDROIDSIMPLEBUFFERQUEUE};
    const SLboolean required[] = {SL_BOOLEAN_TRUE};
    SLresult r = realizePlayer(*player, source, 1, wanted, required);
    if (r == SL_RESULT_SUCCESS)
        r = (*player->object)
                ->GetInterface(player->object, SL_IID_ANDROIDSIMPLEBUFFERQUEUE, &player->queue);
    if (r != SL_RESULT_SUCCESS) {
        log(engine_, "error: no player for effects of %u channels, %u bits at %u Hz (result %u)",
            unsigned(format.channels), unsigned(format.bits), unsigned(format.sampleRate),
            unsigned(r));
        return nullptr;
    }
    return player;
}

OpenSLAudio::Effect& OpenSLAudio::effect(const std::string& file) {
    if (auto it = effects_.find(file); it != effects_.end()) return it->second;
    Effect& made = effects_[file];
    const std::string path = files_.pathOf(file);
    if (!file.ends_with(".wav")) {
        // OpenSL ES decodes it as it plays; the player is made once and restarted.
        made.stream = openStream(file, ContentKind::Sound);
        made.bad = !made.stream;
        return made;
    }
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!readContentFile(path, ContentKind::Sound, bytes, why)) {
        log(engine_, "error: sound \"%s\" cannot be read (%s: %s)", file.c_str(), path.c_str(),
            why.c_str());
        made.bad = true;
        return made;
    }
    std::optional<Pcm> pcm = pcmFromWav(bytes, why);
    if (!pcm) {
        log(engine_, "error: sound \"%s\" cannot be decoded (%s)", file.c_str(), why.c_str());
        made.bad = true;
        return made;
    }
    made.pcm = std::move(*pcm);
    // The pool gets its players for this format now, not at the first tap.
    const bool have = std::any_of(pool_.begin(), pool_.end(), [&](const auto& slot) {
        return slot->format == made.pcm.format;
    });
    for (std::size_t i = 0; !have && i < kPlayersPerFormat; ++i) {
        auto player = openQueue(made.pcm.format);
        if (!player) break;
        auto slot = std::make_unique<Slot>();
        slot->format = made.pcm.format;
        slot->player = std::move(player);
        (*slot->player->queue)->RegisterCallback(slot->player->queue, &Slot::refill, slot.get());
        // Always playing: an empty queue is silence, an enqueued buffer is heard at once.
        if (effectsAllowed()) slot->player->setState(SL_PLAYSTATE_PLAYING);
        pool_.push_back(std::move(slot));
    }
    return made;
}

OpenSLAudio::Slot* OpenSLAudio::slotFor(const PcmFormat& format) {
    Slot* chosen = nullptr;
    for (const auto& slot : pool_) {
        if (!(slot->format == format)) continue;
        if (slot->player->queueEmpty() && !slot->looping.load()) return slot.get();
        if (!chosen || slot->started < chosen->started) chosen = slot.get();
    }
    return chosen;
}

void OpenSLAudio::playEffect(const std::string& file, bool loop) {
    if (!ready() || !effectsAllowed()) return;
    Effect& e = effect(file);
    if (e.bad) return;
    if (e.stream) {
        if (SLSeekItf seek = nullptr;
            (*e.stream->object)->GetInterface(e.stream->object, SL_IID_SEEK, &seek) ==
            SL_RESULT_SUCCESS)
            (*seek)->SetLoop(seek, loop ? SL_BOOLEAN_TRUE : SL_BOOLEAN_FALSE, 0, SL_TIME_UNKNOWN);
        e.stream->setState(SL_PLAYSTATE_STOPPED);  // from the start again
        e.stream->setState(SL_PLAYSTATE_PLAYING);
        return;
    }
    Slot* slot = slotFor(e.pcm.format);
    if (!slot) return;  // no player for this format (reported when it was made)
    SLAndroidSimpleBufferQueueItf queue = slot->player->queue;
    slot->looping.store(nullptr);
    (*queue)->Clear(queue);
    slot->started = ++plays_;
    if (loop) slot->looping.store(&e.pcm);
    (*queue)->Enqueue(queue, e.pcm.samples.data(), SLuint32(e.pcm.samples.size()));
}

void OpenSLAudio::stopAllEffects() {
    for (const auto& slot : pool_) {
        slot->looping.store(nullptr);
        (*slot->player->queue)->Clear(slot->player->queue);
    }
    for (auto& [file, e] : effects_) {
        if (e.stream) e.stream->setState(SL_PLAYSTATE_STOPPED);
        e.heldByFocus = false;
    }
}

void OpenSLAudio::resumeAllEffects() {
    // Effects are stopped, never paused by the game, so nothing is left to
    // resume: the next effect plays as usual.
}

void OpenSLAudio::playBackgroundMusic(const std::string& file, bool loop) {
    if (!ready()) return;
    if (!music_ || file != musicFile_) {
        music_.reset();  // one streaming player: the old track goes first
        musicFile_ = file;
        music_ = openStream(file, ContentKind::Music);
    } else {
        music_->setState(SL_PLAYSTATE_STOPPED);  // the same track from the start
    }
    if (!music_) {
        musicState_ = Music::None;
        return;
    }
    if (SLSeekItf seek = nullptr;
        (*music_->object)->GetInterface(music_->object, SL_IID_SEEK, &seek) == SL_RESULT_SUCCESS)
        (*seek)->SetLoop(seek, loop ? SL_BOOLEAN_TRUE : SL_BOOLEAN_FALSE, 0, SL_TIME_UNKNOWN);
    musicState_ = Music::Playing;
    applyMusic();
}

void OpenSLAudio::stopBackgroundMusic() {
    // Stopped, not destroyed: the track stays loaded.
    if (!music_) return;
    musicState_ = Music::Stopped;
    applyMusic();
}

void OpenSLAudio::pauseBackgroundMusic() {
    if (musicState_ != Music::Playing) return;
    musicState_ = Music::Paused;
    applyMusic();
}

void OpenSLAudio::resumeBackgroundMusic() {
    // A stopped track (sound switched off) stays silent.
    if (musicState_ != Music::Paused) return;
    musicState_ = Music::Playing;
    applyMusic();
}

// What the device plays is what the game asks, as far as the focus allows.
void OpenSLAudio::applyMusic() {
    if (!music_) return;
    const bool focusAllows = focus_ == SoundFocus::Full || focus_ == SoundFocus::Ducked;
    switch (musicState_) {
        case Music::Playing:
            music_->setState(focusAllows ? SL_PLAYSTATE_PLAYING : SL_PLAYSTATE_PAUSED);
            break;
        case Music::Paused:
            music_->setState(SL_PLAYSTATE_PAUSED);
            break;
        case Music::Stopped:
        case Music::None:
            music_->setState(SL_PLAYSTATE_STOPPED);
            break;
    }
    if (music_->volume)
        (*music_->volume)
            ->SetVolumeLevel(music_->volume, focus_ == SoundFocus::Ducked ? kDuckedMusic : 0);
}

// Effects under way are held while the focus is away and go on when it returns.
void OpenSLAudio::applyEffects() {
    const SLuint32 state = effectsAllowed() ? SL_PLAYSTATE_PLAYING : SL_PLAYSTATE_PAUSED;
    for (const auto& slot : pool_) slot->player->setState(state);
    for (auto& [file, e] : effects_) {
        if (!e.stream) continue;
        if (effectsAllowed()) {
            if (e.heldByFocus) e.stream->setState(SL_PLAYSTATE_PLAYING);
            e.heldByFocus = false;
            continue;
        }
        SLuint32 now = SL_PLAYSTATE_STOPPED;
        (*e.stream->play)->GetPlayState(e.stream->play, &now);
        if (now == SL_PLAYSTATE_PLAYING) {
            e.stream->setState(SL_PLAYSTATE_PAUSED);
            e.heldByFocus = true;
        }
    }
}

void OpenSLAudio::setFocus(SoundFocus focus) {
    if (focus == focus_) return;
    focus_ = focus;
    if (!sl_) return;  // nothing made yet: the start follows the focus as it is then
    applyMusic();
    applyEffects();
}

void OpenSLAudio::endAll() {
    // Players first (each stops as it goes), then the output mix and the engine.
    release();
    unavailable_ = true;  // the game has ended: no sound is made again
}

}  // namespace engine::android
