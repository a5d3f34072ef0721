// What an audio driver provides, and what it may call in the audio core.
#pragma once

#include <cstdint>

#include "KIV_audio.h"
#include "audio/device.h"
#include "audio/format.h"

// A driver fills what it needs; the core puts defaults in the rest.
struct KIV_AudioDriverImpl {
  // Reports the devices present at start through KIV_AudioDeviceArrived.
  void (*DetectDevices)();
  // May change the frequency, format, channels and samples of the device's spec. Negative on failure.
  int (*OpenDevice)(KIV_AudioDevice* device, const char* name);

  // These seven run on the device thread, without the mixer lock.
  void (*ThreadInit)(KIV_AudioDevice* device);
  void (*ThreadDeinit)(KIV_AudioDevice* device);
  void (*WaitDevice)(KIV_AudioDevice* device);
  void (*PlayDevice)(KIV_AudioDevice* device);
  uint8_t* (*GetDeviceBuf)(KIV_AudioDevice* device);
  // Returns the bytes read, at most `length`. Less than 1 means that the device is lost.
  int (*CaptureFromDevice)(KIV_AudioDevice* device, void* buffer, int length);
  void (*FlushCapture)(KIV_AudioDevice* device);

  // Runs once the device thread has left its loop, for a device with driver data, on that thread or on the one that
  // joined it. The mixer lock is retired by then: it takes and releases nothing.
  void (*CloseDevice)(KIV_AudioDevice* device);
  void (*LockDevice)(KIV_AudioDevice* device);
  void (*UnlockDevice)(KIV_AudioDevice* device);
  void (*FreeDeviceHandle)(KIV_AudioHandle handle);
  void (*Deinitialize)();
  int (*GetDefaultAudioInfo)(char** name, KIV_AudioSpec* spec, int iscapture);  // Has no default.

  bool ProvidesOwnCallbackThread;
  bool HasCaptureSupport;
  bool OnlyHasDefaultOutputDevice;
  bool OnlyHasDefaultCaptureDevice;
  bool AllowsArbitraryDeviceNames;
  bool SupportsNonPow2Samples;

  // The first step of closing a device with driver data: `shutdown` is set, and the core is about to wait for the
  // callback and to take the mixer lock. The driver releases any hold that it has on the mixer lock and wakes the
  // thread from whatever it waits for. It runs on the closing thread, which may hold the lock of its own device's
  // callback; for a device closed on its own thread it runs there once the thread has left its loop. It may come
  // twice for one device.
  void (*BeginCloseDevice)(KIV_AudioDevice* device);
};

struct KIV_AudioBootstrap {
  const char* name;
  const char* description;
  int (*init)(KIV_AudioDriverImpl* impl);  // Non-zero when the driver is usable.
  bool demand_only;                        // Taken only when asked for by name.
};

int openslES_Init(KIV_AudioDriverImpl* impl);
int aaudio_Init(KIV_AudioDriverImpl* impl);
int androidaudio_Init(KIV_AudioDriverImpl* impl);
int diskaudio_Init(KIV_AudioDriverImpl* impl);
int dummyaudio_Init(KIV_AudioDriverImpl* impl);

// Lists a device and announces it; `spec` may be null. Returns its index, or -1. Any thread may call this at any
// time: it does nothing unless audio runs, which for a driver is from DetectDevices on.
int KIV_AudioDeviceArrived(bool iscapture, const char* name, const KIV_AudioSpec* spec, KIV_AudioHandle handle);

// The platform has removed a device. Any thread may call this at any time; it waits for no device.
void KIV_AudioDeviceGone(bool iscapture, KIV_AudioHandle handle);

// Disables an open device and posts its removal, unless it is disabled or closing already. Any thread may call it,
// without the mixer lock; the watchers run on the calling thread, and may close the device.
void KIV_AudioOpenedDeviceLost(KIV_AudioDevice* device);

namespace kiv::audio {

// Lists one default device for each direction that the driver has.
void listDefaultDevices();

}  // namespace kiv::audio
