// The desktop JVM's stand-in for the NDK's Android extensions of OpenSL ES:
// the file-descriptor source and the simple buffer queue, as far as the
// Android audio back end uses them (see OpenSLES.h beside this file).
#pragma once

#include "OpenSLES.h"

#define SL_DATALOCATOR_ANDROIDFD ((SLuint32)0x800007BC)
#define SL_DATALOCATOR_ANDROIDSIMPLEBUFFERQUEUE ((SLuint32)0x800007BD)

extern const SLInterfaceID SL_IID_ANDROIDSIMPLEBUFFERQUEUE;

typedef struct SLDataLocator_AndroidFD_ {
    SLuint32 locatorType;
    SLint32 fd;
    SLAint64 offset;
    SLAint64 length;
} SLDataLocator_AndroidFD;

typedef struct SLDataLocator_AndroidSimpleBufferQueue {
    SLuint32 locatorType;
    SLuint32 numBuffers;
} SLDataLocator_AndroidSimpleBufferQueue;

typedef struct SLAndroidSimpleBufferQueueState_ {
    SLuint32 count;
    SLuint32 index;
} SLAndroidSimpleBufferQueueState;

struct SLAndroidSimpleBufferQueueItf_;
typedef const struct SLAndroidSimpleBufferQueueItf_* const* SLAndroidSimpleBufferQueueItf;
typedef void (*slAndroidSimpleBufferQueueCallback)(SLAndroidSimpleBufferQueueItf caller,
                                                   void* pContext);
struct SLAndroidSimpleBufferQueueItf_ {
    SLresult (*Enqueue)(SLAndroidSimpleBufferQueueItf self, const void* pBuffer, SLuint32 size);
    SLresult (*Clear)(SLAndroidSimpleBufferQueueItf self);
    SLresult (*GetState)(SLAndroidSimpleBufferQueueItf self,
                         SLAndroidSimpleBufferQueueState* pState);
    SLresult (*RegisterCallback)(SLAndroidSimpleBufferQueueItf self,
                                 slAndroidSimpleBufferQueueCallback callback, void* pContext);
};
