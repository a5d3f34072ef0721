// The "android" driver plays and records through Java's AudioTrack and AudioRecord.
#include <atomic>

#include "android/jni/environment.h"
#include "audio/android/java_devices.h"
#include "audio/android/java_stream.h"
#include "audio/android/pause_hold.h"
#include "audio/driver.h"
#include "video/android/audio_calls.h"

using namespace kiv::audio;

namespace {

constinit PauseHold pause_hold;
constinit std::atomic<bool> direction_is_taken[2] = {};  // Java serves one device of each.

JavaStream& streamOf(const KIV_AudioDevice* device) { return *static_cast<JavaStream*>(device->driver_data); }

// Until driver_data is set, a failure leaves nothing behind, as the local owner frees the stream.
// From then on a failure leaves both the stream and the claim on the direction in place, and
// androidaudio_CloseDevice releases them.
int androidaudio_OpenDevice(KIV_AudioDevice* device, const char* name) {
  auto stream = kiv::make<JavaStream>(device->iscapture);
  if (!stream) return kiv::outOfMemory();
  // exchange() tests and claims in one step, so two threads that open the same direction cannot
  // both get past this line.
  if (direction_is_taken[device->iscapture].exchange(true)) return kiv::fail("Audio device already open");
  device->driver_data = stream.release();

  // Tries the core's formats for the requested one in turn until Java has an encoding for it; 0
  // ends the list.
  KIV_AudioFormat format = KIV_AudioFormatFirst(device->spec.format);
  while (format && !hasJavaEncoding(format)) format = KIV_AudioFormatNext();
  if (!format) return kiv::fail("%s: Unsupported audio format", "android");
  device->spec.format = format;

  if (Android_JNI_OpenAudioDevice(streamOf(device), androidDeviceId(name), device->spec) < 0) return kiv::failed();
  // Java may have answered with other values than the requested ones, so what is derived from them
  // is computed afresh.
  KIV_AudioSpecCompute(&device->spec);
  pause_hold.add(device);
  return 0;
}

// Null for a capture stream, as only output keeps its array pinned. For output the address stays
// the same from open to close.
uint8_t* androidaudio_GetDeviceBuf(KIV_AudioDevice* device) { return streamOf(device).pinned; }

// Only Java's blocking paces the callback, so a track that takes nothing must not be written to again.
void androidaudio_PlayDevice(KIV_AudioDevice* device) {
  if (!Android_JNI_WriteAudioBuffer(streamOf(device))) KIV_AudioOpenedDeviceLost(device);
}

int androidaudio_CaptureFromDevice(KIV_AudioDevice* device, void* buffer, int length) {
  return Android_JNI_CaptureAudioBuffer(streamOf(device), buffer, length);
}

void androidaudio_FlushCapture(KIV_AudioDevice* device) { Android_JNI_FlushCapturedAudio(streamOf(device)); }

void androidaudio_BeginCloseDevice(KIV_AudioDevice* device) { pause_hold.remove(device); }

void androidaudio_CloseDevice(KIV_AudioDevice* device) {
  Android_JNI_CloseAudioDevice(streamOf(device));
  kiv::destroy(&streamOf(device));
  // The claim is dropped last. If it went earlier, a new open could reach Java while the old track
  // or recorder was still being closed.
  direction_is_taken[device->iscapture] = false;
}

}  // namespace

int androidaudio_Init(KIV_AudioDriverImpl* impl) {
  if (!kiv::jni::hasVm()) return 0;
  impl->DetectDevices = Android_DetectAudioDevices;
  impl->OpenDevice = androidaudio_OpenDevice;
  impl->PlayDevice = androidaudio_PlayDevice;
  impl->GetDeviceBuf = androidaudio_GetDeviceBuf;
  impl->CaptureFromDevice = androidaudio_CaptureFromDevice;
  impl->FlushCapture = androidaudio_FlushCapture;
  impl->BeginCloseDevice = androidaudio_BeginCloseDevice;
  impl->CloseDevice = androidaudio_CloseDevice;
  impl->HasCaptureSupport = true;
  // The name is parsed as a device ID when the device is opened, so it need not be one that was
  // listed.
  impl->AllowsArbitraryDeviceNames = true;
  return 1;
}

void androidaudio_PauseDevices() { pause_hold.hold(); }

void androidaudio_ResumeDevices() { pause_hold.release(); }
