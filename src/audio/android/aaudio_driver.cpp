// The "AAudio" driver writes and reads AAudio streams from the device thread, and replaces an output stream that
// breaks.
#include <atomic>
#include <cstring>
#include <ctime>
#include <utility>

#include "KIV_android.h"
#include "KIV_timer.h"
#include "audio/android/aaudio_library.h"
#include "audio/android/java_devices.h"
#include "audio/android/pause_hold.h"
#include "audio/android/record_permission.h"
#include "audio/driver.h"
#include "video/android/audio_calls.h"

using namespace kiv::audio;

namespace {

constexpr int kLowestSdkLevel = 27;
// The time-outs limit how long the device thread goes without looking at the shutdown flag: 1 ms
// in a write and 8 ms in a read.
constexpr int64_t kWriteTimeoutNs = 1'000'000;
constexpr int64_t kReadTimeoutNs = 8'000'000;
constexpr uint32_t kIdleRetryMs = 5;

struct aaudio_PrivateData {
  // Null after a failed rebuild. Once open, only the device thread changes it, and only that thread may use it without
  // the driver's mutex.
  AAudioStream* stream = nullptr;
  // Stays empty for a capture device, which reads into the caller's buffer.
  kiv::Buffer<uint8_t> mix_buffer;
  // Bytes of one sample for all channels together; 16-bit stereo has 2 * 2 = 4.
  int frame_size = 0;
  int32_t device_id = AAUDIO_UNSPECIFIED;
  std::atomic<bool> suspended = false;  // By the pump, which then holds the mixer lock.
};

constinit AAudioLibrary aaudio;
// One builder serves all devices, so openStream sets each property anew and must run under the
// mutex.
constinit AAudioStreamBuilder* builder = nullptr;
constinit PauseHold pause_hold;  // Its mutex is the driver's: it guards the builder and the streams.

aaudio_PrivateData& dataOf(const KIV_AudioDevice* device) {
  return *static_cast<aaudio_PrivateData*>(device->driver_data);
}

int check(const char* caller, aaudio_result_t result) {
  if (result == AAUDIO_OK) return 0;
  return kiv::fail("%s : %s", caller, aaudio.AAudio_convertResultToText(result));
}

// The next write or read reports the error too.
void aaudio_ErrorCallback(AAudioStream*, void*, aaudio_result_t) {}

// The caller holds the driver's mutex. The stream is stored on success alone; after an error the
// device's pointer is as it was before.
aaudio_result_t openStream(const KIV_AudioDevice* device) {
  aaudio_PrivateData& data = dataOf(device);
  const KIV_AudioSpec& spec = device->spec;
  aaudio.AAudioStreamBuilder_setSampleRate(builder, spec.frequency);
  aaudio.AAudioStreamBuilder_setChannelCount(builder, spec.channels);
  aaudio.AAudioStreamBuilder_setDeviceId(builder, data.device_id);
  aaudio.AAudioStreamBuilder_setDirection(builder,
                                          device->iscapture ? AAUDIO_DIRECTION_INPUT : AAUDIO_DIRECTION_OUTPUT);
  // Whatever is not 16-bit is requested as float, and startStream then adopts the format that the
  // stream reports.
  aaudio.AAudioStreamBuilder_setFormat(
      builder, spec.format == KIV_AUDIO_S16LSB ? AAUDIO_FORMAT_PCM_I16 : AAUDIO_FORMAT_PCM_FLOAT);
  aaudio.AAudioStreamBuilder_setErrorCallback(builder, aaudio_ErrorCallback, &data);

  AAudioStream* stream = nullptr;
  const aaudio_result_t result = aaudio.AAudioStreamBuilder_openStream(builder, &stream);
  if (result == AAUDIO_OK) data.stream = stream;
  return result;
}

void closeStream(const char* caller, aaudio_PrivateData& data) {
  // The pointer is cleared first, which makes a second call harmless: closing a device after a
  // failed rebuild finds null and does nothing. A failed stop does not keep the stream from being
  // closed.
  AAudioStream* stream = std::exchange(data.stream, nullptr);
  if (!stream) return;
  check(caller, aaudio.AAudioStream_requestStop(stream));
  check(caller, aaudio.AAudioStream_close(stream));
}

// 0 for a format that the driver does not ask for.
KIV_AudioFormat formatOf(AAudioStream* stream) {
  switch (aaudio.AAudioStream_getFormat(stream)) {
    case AAUDIO_FORMAT_PCM_I16: return KIV_AUDIO_S16LSB;
    case AAUDIO_FORMAT_PCM_FLOAT: return KIV_AUDIO_F32LSB;
    default: return 0;
  }
}

// Compares with the spec that startStream took over from the first stream, not with what the
// application asked for.
bool hasSpec(AAudioStream* stream, const KIV_AudioSpec& spec) {
  return aaudio.AAudioStream_getSampleRate(stream) == spec.frequency &&
         aaudio.AAudioStream_getChannelCount(stream) == spec.channels && formatOf(stream) == spec.format;
}

// A failure returns with driver_data still in place; aaudio_CloseDevice is what closes the stream
// and frees the data.
int startStream(KIV_AudioDevice* device) {
  constexpr char kCaller[] = "aaudio_OpenDevice";
  const kiv::ScopedLock lock(pause_hold.mutex());
  if (check(kCaller, openStream(device)) < 0) return kiv::failed();

  aaudio_PrivateData& data = dataOf(device);
  KIV_AudioSpec& spec = device->spec;
  // The system may open the stream with other values than requested, so the spec takes over the
  // real ones. That has to happen before the spec is recomputed and before frame_size and the
  // buffer are derived from it.
  spec.frequency = aaudio.AAudioStream_getSampleRate(data.stream);
  spec.channels = static_cast<uint8_t>(aaudio.AAudioStream_getChannelCount(data.stream));
  // An unknown format gives 0 and leaves the requested one standing.
  if (const KIV_AudioFormat format = formatOf(data.stream)) spec.format = format;
  KIV_AudioSpecCompute(&spec);
  data.frame_size = sampleBytes(spec.format) * spec.channels;

  if (!device->iscapture) {
    data.mix_buffer = kiv::allocate<uint8_t>(spec.size);
    if (!data.mix_buffer) return kiv::outOfMemory();
    std::memset(data.mix_buffer.get(), spec.silence, spec.size);
  }
  return check(kCaller, aaudio.AAudioStream_requestStart(data.stream));
}

// Runs on the device thread when a write fails. On failure the stream is null, so pausing,
// resuming and the stall check each test for that.
int RebuildAAudioStream(KIV_AudioDevice* device) {
  const kiv::ScopedLock lock(pause_hold.mutex());
  aaudio_PrivateData& data = dataOf(device);
  closeStream(__func__, data);
  if (check(__func__, openStream(device)) < 0) return kiv::failed();
  // The mix buffer and frame_size were made for the old spec, so a stream with another rate,
  // channel count or format cannot carry on with them.
  if (!hasSpec(data.stream, device->spec)) {
    closeStream(__func__, data);
    return kiv::fail("Didn't get an identical spec from AAudioStream during reopen!");
  }
  // A stream rebuilt during a pause stays stopped; aaudio_ResumeDevices starts it later.
  return data.suspended ? 0 : check(__func__, aaudio.AAudioStream_requestStart(data.stream));
}

bool isRunning(AAudioStream* stream) {
  const aaudio_stream_state_t state = aaudio.AAudioStream_getState(stream);
  // A stream that is still starting counts as running, so no extra delay is added for it.
  return state == AAUDIO_STREAM_STATE_STARTING || state == AAUDIO_STREAM_STATE_STARTED;
}

// A write or read ignores its time-out when the stream does not run, so retrying at once would spin. A pause may come
// in the middle of a buffer, and the system may refuse the start that should end it.
void restIfIdle(KIV_AudioDevice* device) {
  const aaudio_PrivateData& data = dataOf(device);
  if (data.suspended) {
    waitOutHold(device);
  } else if (!isRunning(data.stream)) {
    KIV_Delay(kIdleRetryMs);
  }
}

int aaudio_OpenDevice(KIV_AudioDevice* device, const char* name) {
  if (device->iscapture && requireRecordPermission() < 0) return kiv::failed();
  device->driver_data = kiv::make<aaudio_PrivateData>().release();
  if (!device->driver_data) return kiv::outOfMemory();
  dataOf(device).device_id = androidDeviceId(name);
  if (startStream(device) < 0) return kiv::failed();
  // Added last, so the pump does not meet a device whose stream is not open yet.
  pause_hold.add(device);
  return 0;
}

uint8_t* aaudio_GetDeviceBuf(KIV_AudioDevice* device) { return dataOf(device).mix_buffer.get(); }

// Writes one buffer, in several parts if need be. If 400 of 1024 frames are taken, the pointer
// moves on by 400 * frame_size bytes and 624 frames remain. After a rebuild the rest goes to the
// new stream from the same position.
void aaudio_PlayDevice(KIV_AudioDevice* device) {
  const aaudio_PrivateData& data = dataOf(device);
  const uint8_t* next = data.mix_buffer.get();
  for (int frames = device->spec.samples; frames > 0 && data.stream && !device->shutdown;) {
    const aaudio_result_t written = aaudio.AAudioStream_write(data.stream, next, frames, kWriteTimeoutNs);
    if (written >= 0) {
      next += ptrdiff_t{written} * data.frame_size;
      frames -= written;
    } else if (RebuildAAudioStream(device) < 0) {
      // A failed write alone does not lose the device; it is given up when no equal stream can
      // replace the broken one.
      return KIV_AudioOpenedDeviceLost(device);
    }
    if (frames > 0) restIfIdle(device);
  }
}

// Returns as soon as some frames have arrived, which may be fewer than asked for. With 4-byte
// frames and a length of 4096 it asks for 1024 frames, and 256 frames read return 1024 bytes. 0
// frames mean another try, while an error returns -1 without a rebuild.
int aaudio_CaptureFromDevice(KIV_AudioDevice* device, void* buffer, int length) {
  const aaudio_PrivateData& data = dataOf(device);
  while (!device->shutdown) {
    const aaudio_result_t frames =
        aaudio.AAudioStream_read(data.stream, buffer, length / data.frame_size, kReadTimeoutNs);
    if (frames != 0) return frames < 0 ? -1 : frames * data.frame_size;
    restIfIdle(device);
  }
  return -1;
}

// Takes the device out of reach of pausing, resuming and the stall check before aaudio_CloseDevice
// frees its data.
void aaudio_BeginCloseDevice(KIV_AudioDevice* device) { pause_hold.remove(device); }

// By now neither the pump nor the device thread can reach the stream.
void aaudio_CloseDevice(KIV_AudioDevice* device) {
  closeStream(__func__, dataOf(device));
  kiv::destroy(&dataOf(device));
}

void aaudio_Deinitialize() {
  // The builder is null when aaudio_Init fails to create one. Deleting it and fetching the error
  // text both go through the loaded library, so unloading comes last.
  const aaudio_result_t result = builder ? aaudio.AAudioStreamBuilder_delete(builder) : AAUDIO_OK;
  if (result != AAUDIO_OK) kiv::fail("Failed AAudioStreamBuilder_delete %s", aaudio.AAudio_convertResultToText(result));
  builder = nullptr;
  aaudio.unload();
}

}  // namespace

int aaudio_Init(KIV_AudioDriverImpl* impl) {
  // The level is tested first, so on older systems the library is not even loaded. 0 tells the
  // caller that this driver cannot be used.
  if (KIV_GetAndroidSDKVersion() < kLowestSdkLevel || !aaudio.load()) return 0;
  if (aaudio.AAudio_createStreamBuilder(&builder) != AAUDIO_OK || !builder) {
    aaudio_Deinitialize();
    return 0;
  }
  impl->DetectDevices = Android_DetectAudioDevices;
  impl->OpenDevice = aaudio_OpenDevice;
  impl->PlayDevice = aaudio_PlayDevice;
  impl->GetDeviceBuf = aaudio_GetDeviceBuf;
  impl->CaptureFromDevice = aaudio_CaptureFromDevice;
  impl->BeginCloseDevice = aaudio_BeginCloseDevice;
  impl->CloseDevice = aaudio_CloseDevice;
  impl->Deinitialize = aaudio_Deinitialize;
  impl->HasCaptureSupport = true;
  impl->AllowsArbitraryDeviceNames = true;
  return 1;
}

void aaudio_PauseDevices() {
  pause_hold.hold([](KIV_AudioDevice* device) {
    aaudio_PrivateData& data = dataOf(device);
    // Set before the stream is paused, so a device thread that finds it idle waits for the end of
    // the pause instead of retrying. It is set without a stream too.
    data.suspended = true;
    // An input stream cannot be paused.
    const auto request = device->iscapture ? aaudio.AAudioStream_requestStop : aaudio.AAudioStream_requestPause;
    if (data.stream) check("aaudio_PauseDevices", request(data.stream));
  });
}

void aaudio_ResumeDevices() {
  pause_hold.release([](KIV_AudioDevice* device) {
    aaudio_PrivateData& data = dataOf(device);
    data.suspended = false;
    // This also starts a stream that was rebuilt, but left stopped, during the pause.
    if (data.stream) check("aaudio_ResumeDevices", aaudio.AAudioStream_requestStart(data.stream));
  });
}

bool aaudio_IsPlaybackStalled() {
  const kiv::ScopedLock lock(pause_hold.mutex());
  // The cure for a stall would also end a pause.
  const KIV_AudioDevice* device = pause_hold.isHolding() ? nullptr : pause_hold.output();
  AAudioStream* stream = device ? dataOf(device).stream : nullptr;
  if (!stream) return false;
  int64_t position = 0;
  int64_t time = 0;
  // A stall is a contradiction: the stream says it has started, yet it refuses a timestamp as if
  // it were in the wrong state. Either sign alone does not count.
  return aaudio.AAudioStream_getTimestamp(stream, CLOCK_MONOTONIC, &position, &time) == AAUDIO_ERROR_INVALID_STATE &&
         aaudio.AAudioStream_getState(stream) == AAUDIO_STREAM_STATE_STARTED;
}
