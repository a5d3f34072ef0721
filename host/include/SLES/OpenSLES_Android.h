/* Android's additions to OpenSL ES: float samples and the simple buffer queue. */
#pragma once

#include <SLES/OpenSLES.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Marks an SLAndroidDataFormat_PCM_EX, which is needed for float samples because the plain PCM
   format has no member for the representation. */
#define SL_ANDROID_DATAFORMAT_PCM_EX 4U
#define SL_ANDROID_PCM_REPRESENTATION_FLOAT 3U
#define SL_DATALOCATOR_ANDROIDSIMPLEBUFFERQUEUE 0x800007BDU

extern const SLInterfaceID SL_IID_ANDROIDSIMPLEBUFFERQUEUE;

/* The first seven members line up with SLDataFormat_PCM, and representation follows them. */
typedef struct SLAndroidDataFormat_PCM_EX_ {
  SLuint32 formatType;
  SLuint32 numChannels;
  SLuint32 sampleRate; /* In millihertz. */
  SLuint32 bitsPerSample;
  SLuint32 containerSize;
  SLuint32 channelMask;
  SLuint32 endianness;
  SLuint32 representation;
} SLAndroidDataFormat_PCM_EX;

typedef struct SLDataLocator_AndroidSimpleBufferQueue {
  SLuint32 locatorType;
  /* The most buffers that can wait at once. One more Enqueue fails with
     SL_RESULT_BUFFER_INSUFFICIENT. */
  SLuint32 numBuffers;
} SLDataLocator_AndroidSimpleBufferQueue;

typedef struct SLAndroidSimpleBufferQueueState_ {
  /* Buffers still in the queue, including the one being played. */
  SLuint32 count;
  SLuint32 index;
} SLAndroidSimpleBufferQueueState;

typedef const struct SLAndroidSimpleBufferQueueItf_* const* SLAndroidSimpleBufferQueueItf;
typedef void (*slAndroidSimpleBufferQueueCallback)(SLAndroidSimpleBufferQueueItf caller, void* context);

struct SLAndroidSimpleBufferQueueItf_ {
  /* Size is in bytes. The samples are not copied, so the buffer must stay unchanged until the
     queue has finished with it. */
  SLresult (*Enqueue)(SLAndroidSimpleBufferQueueItf self, const void* buffer, SLuint32 size);
  SLresult (*Clear)(SLAndroidSimpleBufferQueueItf self);
  SLresult (*GetState)(SLAndroidSimpleBufferQueueItf self, SLAndroidSimpleBufferQueueState* state);
  /* The callback runs once for each finished buffer, on a thread of the engine's, and must be
     registered while the player is stopped. */
  SLresult (*RegisterCallback)(SLAndroidSimpleBufferQueueItf self, slAndroidSimpleBufferQueueCallback callback,
                               void* context);
};

#ifdef __cplusplus
}
#endif
