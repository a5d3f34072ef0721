// Status, pause and lock of an open device.
#include "audio/core.h"

using kiv::audio::driver;
using kiv::audio::findDevice;

namespace {

// Also a device that is being closed.
KIV_AudioDevice* deviceInSlot(KIV_AudioDeviceID id) {
  return id >= 1 && id <= KIV_AudioOpenDevices.size() ? KIV_AudioOpenDevices[id - 1].load() : nullptr;
}

}  // namespace

KIV_AudioDevice* kiv::audio::findDevice(KIV_AudioDeviceID id) {
  KIV_AudioDevice* device = nullptr;
  {
    // Keeps a device that was closed on its own thread, and so is still in its slot, from being freed as it is read.
    const ScopedLock lock(driver.list_lock);
    device = deviceInSlot(id);
    if (device && device->shutdown) device = nullptr;
  }
  return device ? device : invalidDevice();
}

KIV_AudioStatus KIV_GetAudioDeviceStatus(KIV_AudioDeviceID id) {
  const KIV_AudioDevice* device = findDevice(id);
  if (!device || !device->enabled) return KIV_AUDIO_STOPPED;
  return device->paused ? KIV_AUDIO_PAUSED : KIV_AUDIO_PLAYING;
}

void KIV_PauseAudioDevice(KIV_AudioDeviceID id, int pause_on) {
  KIV_AudioDevice* device = findDevice(id);
  if (!device) return;
  const kiv::audio::DeviceLock lock(device);
  device->paused = pause_on != 0;
}

void KIV_LockAudioDevice(KIV_AudioDeviceID id) {
  if (KIV_AudioDevice* device = findDevice(id)) driver.impl.LockDevice(device);
}

// A device that was closed on its own thread waits there for this before it is freed.
void KIV_UnlockAudioDevice(KIV_AudioDeviceID id) {
  if (KIV_AudioDevice* device = deviceInSlot(id)) return driver.impl.UnlockDevice(device);
  kiv::audio::invalidDevice();
}
