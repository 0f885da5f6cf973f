// The desktop JVM's stand-in for the NDK's OpenSL ES header: only the types,
// interfaces and constants the Android audio back end (OpenSLAudio.cpp) uses,
// laid out as OpenSL ES lays them out (an object is a pointer to a pointer to
// a table of functions), so that the same source compiles against either. The
// values are this stand-in's own; the device build uses the NDK's header.
#pragma once

#include <cstdint>

// Gives C++ callers a small C-style sound API made of objects and interfaces. Control starts at
// slCreateEngine, which hands back an engine object; in OpenSL ES an object is realized before
// GetInterface is asked for its interfaces. The engine interface then makes the output mix and the
// players, and a player is driven through its own play, seek and volume interfaces. Calls that can
// fail report through SLresult and hand new handles back through pointer arguments.
typedef std::uint8_t SLuint8;
typedef std::int16_t SLint16;
typedef std::uint16_t SLuint16;
typedef std::int32_t SLint32;
typedef std::uint32_t SLuint32;
typedef std::int64_t SLAint64;
typedef SLuint32 SLboolean;
typedef SLuint32 SLresult;
typedef SLint16 SLmillibel;
typedef SLuint32 SLmillisecond;
typedef char SLchar;

#define SL_BOOLEAN_FALSE ((SLboolean)0)
#define SL_BOOLEAN_TRUE ((SLboolean)1)

#define SL_RESULT_SUCCESS ((SLresult)0)
#define SL_RESULT_PARAMETER_INVALID ((SLresult)2)
#define SL_RESULT_MEMORY_FAILURE ((SLresult)3)
#define SL_RESULT_RESOURCE_ERROR ((SLresult)4)
#define SL_RESULT_BUFFER_INSUFFICIENT ((SLresult)7)
#define SL_RESULT_FEATURE_UNSUPPORTED ((SLresult)12)

// All 32 bits set, so it can't be mistaken for an ordinary position; OpenSL ES takes it as
// SetLoop's endPos to mean the end of the content.
#define SL_TIME_UNKNOWN ((SLuint32)0xFFFFFFFF)
#define SL_MILLIBEL_MIN ((SLmillibel)(-32768))

#define SL_PLAYSTATE_STOPPED ((SLuint32)1)
#define SL_PLAYSTATE_PAUSED ((SLuint32)2)
#define SL_PLAYSTATE_PLAYING ((SLuint32)3)

#define SL_DATALOCATOR_OUTPUTMIX ((SLuint32)4)
#define SL_DATAFORMAT_MIME ((SLuint32)1)
#define SL_DATAFORMAT_PCM ((SLuint32)2)
#define SL_CONTAINERTYPE_UNSPECIFIED ((SLuint32)1)

#define SL_PCMSAMPLEFORMAT_FIXED_8 ((SLuint16)8)
#define SL_PCMSAMPLEFORMAT_FIXED_16 ((SLuint16)16)
// Speaker values are single bits to be joined in channelMask: left and right give 1 | 2 = 3.
#define SL_SPEAKER_FRONT_LEFT ((SLuint32)1)
#define SL_SPEAKER_FRONT_RIGHT ((SLuint32)2)
#define SL_SPEAKER_FRONT_CENTER ((SLuint32)4)
#define SL_BYTEORDER_LITTLEENDIAN ((SLuint32)2)

struct SLInterfaceID_;
// The struct stays incomplete, so callers can only pass and compare these pointers.
typedef const struct SLInterfaceID_* SLInterfaceID;
extern const SLInterfaceID SL_IID_ENGINE;
extern const SLInterfaceID SL_IID_PLAY;
extern const SLInterfaceID SL_IID_SEEK;
extern const SLInterfaceID SL_IID_VOLUME;

struct SLObjectItf_;
// Two pointers deep: a call reads (*object)->Realize(object, ...), and self must be the handle
// itself, not the table.
typedef const struct SLObjectItf_* const* SLObjectItf;
struct SLObjectItf_ {
    SLresult (*Realize)(SLObjectItf self, SLboolean async);
    // pInterface is the address of an interface variable; being void*, it lets a type that doesn't
    // match iid compile unnoticed.
    SLresult (*GetInterface)(SLObjectItf self, const SLInterfaceID iid, void* pInterface);
    void (*Destroy)(SLObjectItf self);
};

typedef struct SLDataSource_ {
    // Untyped, so the receiver must read the leading SLuint32 tag before casting; that tag has to
    // stay the first member of each locator and format struct.
    void* pLocator;
    void* pFormat;
} SLDataSource;

typedef struct SLDataSink_ {
    void* pLocator;
    void* pFormat;
} SLDataSink;

typedef struct SLDataLocator_OutputMix_ {
    SLuint32 locatorType;
    SLObjectItf outputMix;
} SLDataLocator_OutputMix;

typedef struct SLDataFormat_MIME_ {
    SLuint32 formatType;
    SLchar* mimeType;
    SLuint32 containerType;
} SLDataFormat_MIME;

typedef struct SLDataFormat_PCM_ {
    SLuint32 formatType;
    SLuint32 numChannels;
    // 44100 Hz is written 44100000.
    SLuint32 samplesPerSec;  // milliHertz
    SLuint32 bitsPerSample;
    SLuint32 containerSize;
    SLuint32 channelMask;
    SLuint32 endianness;
} SLDataFormat_PCM;

typedef struct SLEngineOption_ {
    SLuint32 feature;
    SLuint32 data;
} SLEngineOption;

struct SLEngineItf_;
typedef const struct SLEngineItf_* const* SLEngineItf;
struct SLEngineItf_ {
    // The two arrays run in parallel, numInterfaces entries each.
    SLresult (*CreateAudioPlayer)(SLEngineItf self, SLObjectItf* pPlayer, SLDataSource* pAudioSrc,
                                  SLDataSink* pAudioSnk, SLuint32 numInterfaces,
                                  const SLInterfaceID* pInterfaceIds,
                                  const SLboolean* pInterfaceRequired);
    SLresult (*CreateOutputMix)(SLEngineItf self, SLObjectItf* pMix, SLuint32 numInterfaces,
                                const SLInterfaceID* pInterfaceIds,
                                const SLboolean* pInterfaceRequired);
};

struct SLPlayItf_;
typedef const struct SLPlayItf_* const* SLPlayItf;
struct SLPlayItf_ {
    SLresult (*SetPlayState)(SLPlayItf self, SLuint32 state);
    SLresult (*GetPlayState)(SLPlayItf self, SLuint32* pState);
};

struct SLSeekItf_;
typedef const struct SLSeekItf_* const* SLSeekItf;
struct SLSeekItf_ {
    SLresult (*SetLoop)(SLSeekItf self, SLboolean loopEnable, SLmillisecond startPos,
                        SLmillisecond endPos);
};

struct SLVolumeItf_;
typedef const struct SLVolumeItf_* const* SLVolumeItf;
struct SLVolumeItf_ {
    SLresult (*SetVolumeLevel)(SLVolumeItf self, SLmillibel level);
};

SLresult slCreateEngine(SLObjectItf* pEngine, SLuint32 numOptions,
                        const SLEngineOption* pEngineOptions, SLuint32 numInterfaces,
                        const SLInterfaceID* pInterfaceIds, const SLboolean* pInterfaceRequired);
