// The native half of org.kiv.host.AudioStream.
#include <jni.h>

#include <cstring>

#include "pcm_stream.h"

using kiv::host::PcmStream;

namespace {

// The handle is the address that open returned; it must not be 0 or already closed.
PcmStream& streamOf(jlong handle) { return *reinterpret_cast<PcmStream*>(handle); }

// Java's garbage collector waits while the array is out, so nothing may block meanwhile.
void withBytes(JNIEnv* env, jarray array, auto use) {
  // This may be the array itself or a copy of it; mode 0 on release writes a copy back and frees
  // it.
  void* bytes = env->GetPrimitiveArrayCritical(array, nullptr);
  use(static_cast<uint8_t*>(bytes));
  env->ReleasePrimitiveArrayCritical(array, bytes, 0);
}

}  // namespace

extern "C" {

jboolean Java_org_kiv_host_AudioStream_acceptsRate(JNIEnv*, jclass, jint rate) { return kiv::host::acceptsRate(rate); }

// Gives 0 when no stream can be made. Otherwise Java owns the stream until it calls close.
// Channels and sample_bytes must not be 0, since the buffer size is divided by their product.
jlong Java_org_kiv_host_AudioStream_open(JNIEnv*, jclass, jboolean capture, jint rate, jint channels, jint mask,
                                         jint sample_bytes, jint buffer_bytes) {
  if (kiv::host::sound_card.unavailable) return 0;
  const kiv::host::StreamFormat format = {.capture = capture != 0,
                                          .rate = rate,
                                          .channels = channels,
                                          .sample_bytes = sample_bytes,
                                          .is_float = sample_bytes == sizeof(float),
                                          .channel_mask = static_cast<uint32_t>(mask)};
  // A handler that does nothing is still needed: without one, PcmStream would hide disconnections.
  return reinterpret_cast<jlong>(new PcmStream(format, buffer_bytes / format.frameBytes(), [] {}));
}

void Java_org_kiv_host_AudioStream_start(JNIEnv*, jclass, jlong handle, jint device_id) {
  // Comes before the start, because setRunning copies the format for latestStreamFormat.
  streamOf(handle).prefer(device_id);
  streamOf(handle).setRunning(true);
}

// Offset, count and result are in samples, not frames. For 16-bit stereo, offset 4 and count 960
// mean 1920 bytes from byte 8, or 480 frames; if all move, the result is 960.
jint Java_org_kiv_host_AudioStream_transfer(JNIEnv* env, jclass, jlong handle, jarray samples, jint offset, jint count,
                                            jboolean blocking) {
  PcmStream& stream = streamOf(handle);
  const kiv::host::StreamFormat& format = stream.format();
  const int start = offset * format.sample_bytes;
  // The transfer may block, so it works on this copy while the Java array is not held.
  std::vector<uint8_t> copy(count * format.sample_bytes);
  // Done for recording too: after a short read, the write-back then restores the old samples
  // beyond those that were read.
  withBytes(env, samples, [&](const uint8_t* bytes) { std::memcpy(copy.data(), bytes + start, copy.size()); });
  const int frames = stream.transfer(copy.data(), count / format.channels, std::chrono::hours(blocking ? 1 : 0));
  if (format.capture) {
    withBytes(env, samples, [&](uint8_t* bytes) { std::memcpy(bytes + start, copy.data(), copy.size()); });
  }
  // A negative result is an error code and must not be multiplied.
  return frames < 0 ? frames : frames * format.channels;
}

void Java_org_kiv_host_AudioStream_close(JNIEnv*, jclass, jlong handle) { delete &streamOf(handle); }

}  // extern "C"
