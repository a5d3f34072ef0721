// Status, pause and lock of an open device.
#include "audio/core.h"

using kiv::audio::DeviceRef;
using kiv::audio::driver;
using kiv::audio::findDevice;

KIV_AudioStatus KIV_GetAudioDeviceStatus(KIV_AudioDeviceID id) {
  const DeviceRef device = findDevice(id);
  if (!device || !device->enabled) return KIV_AUDIO_STOPPED;
  return device->paused ? KIV_AUDIO_PAUSED : KIV_AUDIO_PLAYING;
}

void KIV_PauseAudioDevice(KIV_AudioDeviceID id, int pause_on) {
  const DeviceRef device = findDevice(id);
  if (!device) return;
  const kiv::audio::DeviceLock lock(device.get());
  device->paused = pause_on != 0;
}

void KIV_LockAudioDevice(KIV_AudioDeviceID id) {
  if (const DeviceRef device = findDevice(id)) driver.impl.LockDevice(device.get());
}

// Another thread that closes the device waits for this.
void KIV_UnlockAudioDevice(KIV_AudioDeviceID id) {
  if (const DeviceRef device = findDevice(id, true)) driver.impl.UnlockDevice(device.get());
}
