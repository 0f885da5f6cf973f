// The desktop JVM's stand-in for OpenSL ES: the entry points and interfaces of
// SLES/OpenSLES.h beside it, keeping count of what the Android audio back end
// makes and asks (OpenSLStandIn.h). Objects are tables of functions behind a
// pointer, as OpenSL ES has them; each interface pointer leads back to its
// object.
#include "OpenSLStandIn.h"

#include <SLES/OpenSLES.h>
#include <SLES/OpenSLES_Android.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

struct SLInterfaceID_ {
    int id;
};

namespace {

// An interface id is recognised by the address of its object here; the number inside is not
// compared.
const SLInterfaceID_ kEngine{1}, kPlay{2}, kSeek{3}, kVolume{4}, kQueue{5};

struct FakeObject;

// An interface as OpenSL ES hands it out: the address of a pointer to its table.
template <class Table>
struct Interface {
    // Must stay the first member: callers hold the address of this field, and owner() casts that
    // address back to the whole Interface.
    const Table* table;
    FakeObject* owner;
};

// One struct serves every kind: make() fills in all six interfaces whatever the kind, and
// getInterface() decides which of them a caller may have. The interfaces point back at the object,
// so it must stay at one address for its whole life.
struct FakeObject {
    // Stream is a player that reads from a file descriptor, Queue one that is fed buffers of PCM.
    enum class Kind { Engine, OutputMix, Stream, Queue } kind;
    Interface<SLObjectItf_> object;
    Interface<SLEngineItf_> engine;
    Interface<SLPlayItf_> play;
    Interface<SLSeekItf_> seek;
    Interface<SLVolumeItf_> volume;
    Interface<SLAndroidSimpleBufferQueueItf_> queue;
    bool realized = false;
    SLuint32 state = SL_PLAYSTATE_STOPPED;
    // Rises with each accepted buffer and falls only when the queue is cleared, since nothing here
    // plays a buffer to its end.
    SLuint32 queued = 0;
    SLuint32 queueSlots = 0;
    SLmillibel level = 0;
};

// Owns the objects in live. The two counters are running totals, which destroying an object does
// not lower.
struct Registry {
    std::vector<std::unique_ptr<FakeObject>> live;
    int playersMade = 0;
    int buffersEnqueued = 0;
};

// Constant-initialised, so that it outlives every object with a destructor:
// the library's game, which lets its players go at the process's exit.
constinit Registry theRegistry;

Registry& registry() { return theRegistry; }

// Finds the object behind an interface pointer. For an SLPlayItf, **self is the SLPlayItf_ table,
// so the cast goes to Interface<SLPlayItf_>. It holds only for pointers that point at the table
// field of an Interface made here.
template <class Self>
FakeObject& owner(Self self) {
    return *reinterpret_cast<const Interface<std::remove_cvref_t<decltype(**self)>>*>(self)->owner;
}

// Declared ahead because the engine's functions call it, while its body needs the tables that are
// built from those functions.
FakeObject* make(FakeObject::Kind kind);

// --- the object interface -------------------------------------------------
SLresult realize(SLObjectItf self, SLboolean) {
    owner(self).realized = true;
    return SL_RESULT_SUCCESS;
}

SLresult getInterface(SLObjectItf self, const SLInterfaceID iid, void* out) {
    FakeObject& o = owner(self);
    // An object hands out no interface until it has been realized, not even to a caller naming the
    // right id.
    if (!o.realized) return SL_RESULT_PARAMETER_INVALID;
    const void* found = nullptr;
    const bool player = o.kind == FakeObject::Kind::Stream || o.kind == FakeObject::Kind::Queue;
    if (iid == &kEngine && o.kind == FakeObject::Kind::Engine) found = &o.engine.table;
    if (iid == &kPlay && player) found = &o.play.table;
    if (iid == &kSeek && o.kind == FakeObject::Kind::Stream) found = &o.seek.table;
    if (iid == &kVolume && player) found = &o.volume.table;
    if (iid == &kQueue && o.kind == FakeObject::Kind::Queue) found = &o.queue.table;
    // On a refusal *out is left as it was, so the caller has to look at the result before using
    // it.
    if (!found) return SL_RESULT_FEATURE_UNSUPPORTED;
    *static_cast<const void**>(out) = found;
    return SL_RESULT_SUCCESS;
}

// Erasing the entry frees the object together with its interfaces, so self and every interface
// pointer got from this object dangle afterwards.
void destroy(SLObjectItf self) {
    FakeObject* o = &owner(self);
    std::erase_if(registry().live, [o](const auto& p) { return p.get() == o; });
}

const SLObjectItf_ kObjectTable{realize, getInterface, destroy};

// --- the engine -------------------------------------------------------------
SLresult createAudioPlayer(SLEngineItf, SLObjectItf* out, SLDataSource* source, SLDataSink* sink,
                           SLuint32, const SLInterfaceID*, const SLboolean*) {
    if (!out || !source || !source->pLocator || !sink || !sink->pLocator)
        return SL_RESULT_PARAMETER_INVALID;
    // Locator structs begin with their type as an SLuint32, so that word is read first and decides
    // which struct the pointer is cast to.
    const SLuint32 locator = *static_cast<const SLuint32*>(source->pLocator);
    FakeObject* player = nullptr;
    if (locator == SL_DATALOCATOR_ANDROIDFD) {
        // As a decoder would find: the range lies within the file.
        const auto* fd = static_cast<const SLDataLocator_AndroidFD*>(source->pLocator);
        struct stat info {};
        // The end of the range may touch the end of the file: in a file of 1000 bytes, offset 200
        // with length 800 passes and length 801 is refused. An empty range is refused too.
        if (fd->fd < 0 || ::fstat(fd->fd, &info) != 0 || fd->offset < 0 || fd->length <= 0 ||
            fd->offset + fd->length > info.st_size)
            return SL_RESULT_PARAMETER_INVALID;
        player = make(FakeObject::Kind::Stream);
    } else if (locator == SL_DATALOCATOR_ANDROIDSIMPLEBUFFERQUEUE) {
        const auto* format = static_cast<const SLDataFormat_PCM*>(source->pFormat);
        if (!format || format->formatType != SL_DATAFORMAT_PCM || format->numChannels < 1 ||
            format->numChannels > 2)
            return SL_RESULT_PARAMETER_INVALID;
        player = make(FakeObject::Kind::Queue);
        // The locator's buffer count becomes the limit that enqueue() holds the queue to.
        player->queueSlots =
            static_cast<const SLDataLocator_AndroidSimpleBufferQueue*>(source->pLocator)
                ->numBuffers;
    } else {
        return SL_RESULT_FEATURE_UNSUPPORTED;
    }
    // Reached only once a player exists, so refused requests do not count.
    ++registry().playersMade;
    *out = &player->object.table;
    return SL_RESULT_SUCCESS;
}

SLresult createOutputMix(SLEngineItf, SLObjectItf* out, SLuint32, const SLInterfaceID*,
                         const SLboolean*) {
    *out = &make(FakeObject::Kind::OutputMix)->object.table;
    return SL_RESULT_SUCCESS;
}

const SLEngineItf_ kEngineTable{createAudioPlayer, createOutputMix};

// --- players ----------------------------------------------------------------
SLresult setPlayState(SLPlayItf self, SLuint32 state) {
    if (state != SL_PLAYSTATE_STOPPED && state != SL_PLAYSTATE_PAUSED &&
        state != SL_PLAYSTATE_PLAYING)
        return SL_RESULT_PARAMETER_INVALID;
    // Only recorded, for getPlayState() and the counts: a player set to playing stays so until the
    // caller sets another state.
    owner(self).state = state;
    return SL_RESULT_SUCCESS;
}

SLresult getPlayState(SLPlayItf self, SLuint32* state) {
    *state = owner(self).state;
    return SL_RESULT_SUCCESS;
}

const SLPlayItf_ kPlayTable{setPlayState, getPlayState};

// Accepts any loop range and keeps nothing of it.
SLresult setLoop(SLSeekItf, SLboolean, SLmillisecond, SLmillisecond) { return SL_RESULT_SUCCESS; }
const SLSeekItf_ kSeekTable{setLoop};

SLresult setVolumeLevel(SLVolumeItf self, SLmillibel level) {
    owner(self).level = level;
    return SL_RESULT_SUCCESS;
}
const SLVolumeItf_ kVolumeTable{setVolumeLevel};

// Counts the buffer without reading or keeping its bytes. With two slots, a third call before a
// clear gets SL_RESULT_BUFFER_INSUFFICIENT and changes neither count.
SLresult enqueue(SLAndroidSimpleBufferQueueItf self, const void* buffer, SLuint32 size) {
    FakeObject& o = owner(self);
    if (!buffer || size == 0) return SL_RESULT_PARAMETER_INVALID;
    if (o.queued >= o.queueSlots) return SL_RESULT_BUFFER_INSUFFICIENT;
    ++o.queued;
    ++registry().buffersEnqueued;
    return SL_RESULT_SUCCESS;
}

// Frees every slot at once, whatever the play state; the registry's total of enqueued buffers
// stays.
SLresult clear(SLAndroidSimpleBufferQueueItf self) {
    owner(self).queued = 0;
    return SL_RESULT_SUCCESS;
}

SLresult getState(SLAndroidSimpleBufferQueueItf self, SLAndroidSimpleBufferQueueState* state) {
    state->count = owner(self).queued;
    state->index = 0;
    return SL_RESULT_SUCCESS;
}

SLresult registerCallback(SLAndroidSimpleBufferQueueItf, slAndroidSimpleBufferQueueCallback,
                          void*) {
    return SL_RESULT_SUCCESS;  // no time passes here: a buffer never runs out
}

const SLAndroidSimpleBufferQueueItf_ kQueueTable{enqueue, clear, getState, registerCallback};

// Makes an object of any kind, wires each interface to its table and owner, and gives it to the
// registry. The returned pointer is not owning: destroy() ends the object.
FakeObject* make(FakeObject::Kind kind) {
    auto o = std::make_unique<FakeObject>();
    FakeObject* p = o.get();
    p->kind = kind;
    p->object = {&kObjectTable, p};
    p->engine = {&kEngineTable, p};
    p->play = {&kPlayTable, p};
    p->seek = {&kSeekTable, p};
    p->volume = {&kVolumeTable, p};
    p->queue = {&kQueueTable, p};
    // Moving the unique_ptr moves the ownership and not the object, so p and the owner pointers
    // stay valid, also when the vector grows.
    registry().live.push_back(std::move(o));
    return p;
}

}  // namespace

const SLInterfaceID SL_IID_ENGINE = &kEngine;
const SLInterfaceID SL_IID_PLAY = &kPlay;
const SLInterfaceID SL_IID_SEEK = &kSeek;
const SLInterfaceID SL_IID_VOLUME = &kVolume;
const SLInterfaceID SL_IID_ANDROIDSIMPLEBUFFERQUEUE = &kQueue;

SLresult slCreateEngine(SLObjectItf* out, SLuint32, const SLEngineOption*, SLuint32,
                        const SLInterfaceID*, const SLboolean*) {
    // OpenSL ES on Android has one engine a process.
    const bool one = std::any_of(registry().live.begin(), registry().live.end(),
                                 [](const auto& o) { return o->kind == FakeObject::Kind::Engine; });
    // Only live engines count: after the first is destroyed, another can be made.
    if (one) return SL_RESULT_RESOURCE_ERROR;
    *out = &make(FakeObject::Kind::Engine)->object.table;
    return SL_RESULT_SUCCESS;
}

namespace engine::android::standin {

// Copies the two running totals and works out the rest afresh from the live objects, so a
// destroyed player drops out of every figure but the totals.
OpenSLCounts openSLCounts() {
    OpenSLCounts c;
    c.playersMade = registry().playersMade;
    c.buffersEnqueued = registry().buffersEnqueued;
    for (const auto& o : registry().live) {
        switch (o->kind) {
            case FakeObject::Kind::Engine:
                ++c.enginesLive;
                break;
            case FakeObject::Kind::OutputMix:
                break;
            case FakeObject::Kind::Stream:
                ++c.streamsLive;
                if (o->state == SL_PLAYSTATE_PLAYING) ++c.streamsPlaying;
                // Takes in paused and stopped streams as well as playing ones; queue players'
                // levels are left out.
                c.lowestStreamVolume = std::min<int>(c.lowestStreamVolume, o->level);
                break;
            case FakeObject::Kind::Queue:
                ++c.queuesLive;
                if (o->state == SL_PLAYSTATE_PLAYING) ++c.queuesPlaying;
                // Summed over all live queues: one holding 2 buffers and one holding 1 give 3.
                c.buffersQueued += int(o->queued);
                break;
        }
    }
    c.playersLive = c.streamsLive + c.queuesLive;
    return c;
}

}  // namespace engine::android::standin
