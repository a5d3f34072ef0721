/* The part of AAudio that writes and reads streams with blocking calls. */
#pragma once

#include <stdint.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Zero leaves the choice of a setting to the system. */
#define AAUDIO_UNSPECIFIED 0

typedef int32_t aaudio_direction_t;
enum { AAUDIO_DIRECTION_OUTPUT = 0, AAUDIO_DIRECTION_INPUT = 1 };

typedef int32_t aaudio_format_t;
enum { AAUDIO_FORMAT_PCM_I16 = 1, AAUDIO_FORMAT_PCM_FLOAT = 2 };

/* Negative values are errors, zero is success, and calls that move data return positive counts.
   Test those for less than zero, not for inequality with AAUDIO_OK. */
typedef int32_t aaudio_result_t;
enum {
  AAUDIO_OK = 0,
  AAUDIO_ERROR_DISCONNECTED = -899,
  AAUDIO_ERROR_INVALID_STATE = -895,
  AAUDIO_ERROR_UNIMPLEMENTED = -890,
  AAUDIO_ERROR_UNAVAILABLE = -889,
  AAUDIO_ERROR_INVALID_RATE = -880,
};

typedef int32_t aaudio_stream_state_t;
enum {
  AAUDIO_STREAM_STATE_OPEN = 2,
  AAUDIO_STREAM_STATE_STARTING = 3,
  AAUDIO_STREAM_STATE_STARTED = 4,
  AAUDIO_STREAM_STATE_PAUSED = 6,
  AAUDIO_STREAM_STATE_STOPPED = 10,
  AAUDIO_STREAM_STATE_DISCONNECTED = 13,
};

typedef struct AAudioStreamStruct AAudioStream;
typedef struct AAudioStreamBuilderStruct AAudioStreamBuilder;
/* Runs on a thread other than the caller's. The stream must not be closed from inside it, so a
   handler should leave a mark for another thread to act on. */
typedef void (*AAudioStream_errorCallback)(AAudioStream* stream, void* user_data, aaudio_result_t error);

const char* AAudio_convertResultToText(aaudio_result_t result);
const char* AAudio_convertStreamStateToText(aaudio_stream_state_t state);

/* Set the wishes on the builder, open the stream, then delete the builder; the stream does not
   need it afterwards. */
aaudio_result_t AAudio_createStreamBuilder(AAudioStreamBuilder** builder);
void AAudioStreamBuilder_setDeviceId(AAudioStreamBuilder* builder, int32_t device_id);
void AAudioStreamBuilder_setSampleRate(AAudioStreamBuilder* builder, int32_t rate);
void AAudioStreamBuilder_setChannelCount(AAudioStreamBuilder* builder, int32_t channels);
void AAudioStreamBuilder_setFormat(AAudioStreamBuilder* builder, aaudio_format_t format);
void AAudioStreamBuilder_setDirection(AAudioStreamBuilder* builder, aaudio_direction_t direction);
void AAudioStreamBuilder_setErrorCallback(AAudioStreamBuilder* builder, AAudioStream_errorCallback callback,
                                          void* user_data);
/* What was left unspecified is decided here, so read the actual rate, channels and format from the
   opened stream. */
aaudio_result_t AAudioStreamBuilder_openStream(AAudioStreamBuilder* builder, AAudioStream** stream);
aaudio_result_t AAudioStreamBuilder_delete(AAudioStreamBuilder* builder);

aaudio_result_t AAudioStream_close(AAudioStream* stream);
/* The three requests return before the change is complete, so a stream may report STARTING before
   STARTED. */
aaudio_result_t AAudioStream_requestStart(AAudioStream* stream);
aaudio_result_t AAudioStream_requestPause(AAudioStream* stream);
aaudio_result_t AAudioStream_requestStop(AAudioStream* stream);
aaudio_stream_state_t AAudioStream_getState(AAudioStream* stream);

/* These two return the number of frames that were moved within the time, or a negative result. */
aaudio_result_t AAudioStream_read(AAudioStream* stream, void* buffer, int32_t frames, int64_t timeout_ns);
/* Counts are frames, not bytes: a stereo float frame has 8 bytes. If 192 of 480 frames are taken,
   continue 192 frames further on with the remaining 288. */
aaudio_result_t AAudioStream_write(AAudioStream* stream, const void* buffer, int32_t frames, int64_t timeout_ns);

/* A running total since the stream was opened, so compare it with the previous reading to find new
   glitches. */
int32_t AAudioStream_getXRunCount(AAudioStream* stream);
int32_t AAudioStream_getSampleRate(AAudioStream* stream);
int32_t AAudioStream_getChannelCount(AAudioStream* stream);
aaudio_format_t AAudioStream_getFormat(AAudioStream* stream);
/* Gives a frame position together with the time at which it passed. It can fail until the stream
   has been running for a while. */
aaudio_result_t AAudioStream_getTimestamp(AAudioStream* stream, clockid_t clock, int64_t* frame, int64_t* time_ns);

#ifdef __cplusplus
}
#endif
