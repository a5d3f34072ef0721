// AAudio over the sound card. As on a device, nothing guards a builder, or a stream against its own close.
#include <aaudio/AAudio.h>

#include "pcm_stream.h"

using kiv::host::PcmStream;
using kiv::host::sound_card;
using kiv::host::takeOne;

// Settings are only gathered here; the rate is checked when a stream is opened.
struct AAudioStreamBuilderStruct {
  kiv::host::StreamFormat format = {.rate = 48000, .channels = 2, .sample_bytes = sizeof(float), .is_float = true};
  AAudioStream_errorCallback on_error = nullptr;
  void* user_data = nullptr;
};

// An open stream: the AAudio state as the application sees it, and the PcmStream that moves the
// samples. The settings are copied into the disconnection handler, so the builder may be deleted
// while the stream lives. The handler runs on the PcmStream's thread, which the destructor joins,
// so an error callback must not close its own stream.
struct AAudioStreamStruct {
  explicit AAudioStreamStruct(const AAudioStreamBuilder& settings)
      : pcm(settings.format, 0, [this, settings] {
          // The handler is passed even when the application set no callback, because PcmStream
          // reports a disconnection only if it has a handler.
          if (settings.on_error) settings.on_error(this, settings.user_data, AAUDIO_ERROR_DISCONNECTED);
        }) {}

  // Makes every requested change of state. A disconnected stream refuses them all, and only
  // STARTED lets the card move samples.
  aaudio_result_t enter(aaudio_stream_state_t next) {
    if (pcm.isDisconnected()) return AAUDIO_ERROR_DISCONNECTED;
    const bool starting = next == AAUDIO_STREAM_STATE_STARTED;
    // Comes before the exchange, so a refused start leaves the state as it was. Testing starting
    // first keeps a pause or stop from using up a refusal.
    if (starting && takeOne(sound_card.refused_starts)) return AAUDIO_ERROR_UNAVAILABLE;
    // A second start is an error, while a repeated pause or stop succeeds and changes nothing.
    if (state.exchange(next) == next && starting) return AAUDIO_ERROR_INVALID_STATE;
    pcm.setRunning(starting);
    return AAUDIO_OK;
  }

  // Returns the frames moved, which may be fewer than asked or 0, or a negative error. Reading an
  // output stream or writing to an input stream is refused.
  aaudio_result_t transfer(bool reading, const void* buffer, int32_t frames, int64_t timeout_ns) {
    if (reading != pcm.format().capture) return AAUDIO_ERROR_UNIMPLEMENTED;
    // The const can go because an output stream only reads from the caller's buffer.
    auto* samples = static_cast<uint8_t*>(const_cast<void*>(buffer));
    if (state != AAUDIO_STREAM_STATE_STARTED) timeout_ns = 0;  // Android does not wait for a stream that is at rest.
    const int moved = pcm.transfer(samples, frames, std::chrono::nanoseconds(timeout_ns));
    return moved == PcmStream::kDisconnected ? AAUDIO_ERROR_DISCONNECTED : moved;
  }

  // Declared before pcm so that it exists before the stream's thread starts and outlives it: an
  // error callback may ask for the state.
  std::atomic<aaudio_stream_state_t> state = AAUDIO_STREAM_STATE_OPEN;
  PcmStream pcm;
};

// Gives the constant's own spelling as the text, so the two cannot drift apart.
#define NAME_OF(constant) \
  case constant: return #constant

const char* AAudio_convertResultToText(aaudio_result_t result) {
  switch (result) {
    NAME_OF(AAUDIO_OK);
    NAME_OF(AAUDIO_ERROR_DISCONNECTED);
    NAME_OF(AAUDIO_ERROR_INVALID_STATE);
    NAME_OF(AAUDIO_ERROR_UNIMPLEMENTED);
    NAME_OF(AAUDIO_ERROR_UNAVAILABLE);
    NAME_OF(AAUDIO_ERROR_INVALID_RATE);
    default: return "Unrecognized";
  }
}

const char* AAudio_convertStreamStateToText(aaudio_stream_state_t state) {
  switch (state) {
    NAME_OF(AAUDIO_STREAM_STATE_OPEN);
    NAME_OF(AAUDIO_STREAM_STATE_STARTING);
    NAME_OF(AAUDIO_STREAM_STATE_STARTED);
    NAME_OF(AAUDIO_STREAM_STATE_PAUSED);
    NAME_OF(AAUDIO_STREAM_STATE_STOPPED);
    NAME_OF(AAUDIO_STREAM_STATE_DISCONNECTED);
    default: return "Unrecognized";
  }
}

aaudio_result_t AAudio_createStreamBuilder(AAudioStreamBuilder** builder) {
  if (sound_card.unavailable) return AAUDIO_ERROR_UNAVAILABLE;
  *builder = new AAudioStreamBuilder;
  return AAUDIO_OK;
}

void AAudioStreamBuilder_setDeviceId(AAudioStreamBuilder* builder, int32_t device_id) {
  builder->format.device_id = device_id;
}

void AAudioStreamBuilder_setSampleRate(AAudioStreamBuilder* builder, int32_t rate) { builder->format.rate = rate; }

void AAudioStreamBuilder_setChannelCount(AAudioStreamBuilder* builder, int32_t channels) {
  builder->format.channels = channels;
}

void AAudioStreamBuilder_setFormat(AAudioStreamBuilder* builder, aaudio_format_t format) {
  builder->format.is_float = format == AAUDIO_FORMAT_PCM_FLOAT;
  // Every format other than float is treated as 16-bit integers.
  builder->format.sample_bytes = builder->format.is_float ? sizeof(float) : sizeof(int16_t);
}

void AAudioStreamBuilder_setDirection(AAudioStreamBuilder* builder, aaudio_direction_t direction) {
  builder->format.capture = direction == AAUDIO_DIRECTION_INPUT;
}

void AAudioStreamBuilder_setErrorCallback(AAudioStreamBuilder* builder, AAudioStream_errorCallback callback,
                                          void* user_data) {
  builder->on_error = callback;
  builder->user_data = user_data;
}

aaudio_result_t AAudioStreamBuilder_openStream(AAudioStreamBuilder* builder, AAudioStream** stream) {
  if (sound_card.unavailable) return AAUDIO_ERROR_UNAVAILABLE;
  // Tests the rate that the application asked for; an imposed rate is not tested.
  if (!kiv::host::acceptsRate(builder->format.rate)) return AAUDIO_ERROR_INVALID_RATE;
  // Works on a copy, so an imposed rate does not stay in the builder and later streams start from
  // the application's own settings.
  AAudioStreamBuilder settings = *builder;
  if (const int rate = sound_card.imposed_rate) settings.format.rate = rate;
  *stream = new AAudioStream(settings);
  return AAUDIO_OK;
}

aaudio_result_t AAudioStreamBuilder_delete(AAudioStreamBuilder* builder) {
  delete builder;
  return AAUDIO_OK;
}

aaudio_result_t AAudioStream_close(AAudioStream* stream) {
  // Returns only after the stream's thread has ended, so no error callback comes later.
  delete stream;
  return AAUDIO_OK;
}

aaudio_result_t AAudioStream_requestStart(AAudioStream* stream) { return stream->enter(AAUDIO_STREAM_STATE_STARTED); }

aaudio_result_t AAudioStream_requestPause(AAudioStream* stream) {
  // An input stream can only be started and stopped.
  return stream->pcm.format().capture ? AAUDIO_ERROR_UNIMPLEMENTED : stream->enter(AAUDIO_STREAM_STATE_PAUSED);
}

aaudio_result_t AAudioStream_requestStop(AAudioStream* stream) { return stream->enter(AAUDIO_STREAM_STATE_STOPPED); }

aaudio_stream_state_t AAudioStream_getState(AAudioStream* stream) {
  // The stored state never becomes DISCONNECTED; it is worked out here, so it shows even before
  // the error callback has run.
  return stream->pcm.isDisconnected() ? AAUDIO_STREAM_STATE_DISCONNECTED : stream->state.load();
}

aaudio_result_t AAudioStream_read(AAudioStream* stream, void* buffer, int32_t frames, int64_t timeout_ns) {
  return stream->transfer(true, buffer, frames, timeout_ns);
}

aaudio_result_t AAudioStream_write(AAudioStream* stream, const void* buffer, int32_t frames, int64_t timeout_ns) {
  return stream->transfer(false, buffer, frames, timeout_ns);
}

int32_t AAudioStream_getXRunCount(AAudioStream*) { return 0; }  // The card waits instead.

int32_t AAudioStream_getSampleRate(AAudioStream* stream) { return stream->pcm.format().rate; }

int32_t AAudioStream_getChannelCount(AAudioStream* stream) { return stream->pcm.format().channels; }

aaudio_format_t AAudioStream_getFormat(AAudioStream* stream) {
  return stream->pcm.format().is_float ? AAUDIO_FORMAT_PCM_FLOAT : AAUDIO_FORMAT_PCM_I16;
}

// Pairs the stream's position with the present time on the clock that the caller chose. The
// outputs are untouched on failure.
aaudio_result_t AAudioStream_getTimestamp(AAudioStream* stream, clockid_t clock, int64_t* frame, int64_t* time_ns) {
  // A stream that is paused, stopped, disconnected or stalled has no advancing position to pair
  // with a time.
  const bool moving = AAudioStream_getState(stream) == AAUDIO_STREAM_STATE_STARTED && !stream->pcm.isStalled();
  if (!moving) return AAUDIO_ERROR_INVALID_STATE;
  timespec now;
  clock_gettime(clock, &now);
  *frame = stream->pcm.position();
  *time_ns = now.tv_sec * 1'000'000'000 + now.tv_nsec;
  return AAUDIO_OK;
}
