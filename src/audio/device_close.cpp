// Closes devices, from any thread, and frees their records once nobody can read them any more.
#include <utility>

#include "audio/core.h"

namespace kiv::audio {
namespace {

// The device records that exist. Its lock is taken under no other but the list lock, and nothing is called under it.
struct DeviceRecords {
  Mutex lock;
  pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
  int count = 0;
  bool stop_owed = false;  // The driver stops as the last record goes.
};

constinit DeviceRecords& records = immortal<DeviceRecords>();

KIV_AudioDevice* deviceInSlot(KIV_AudioDeviceID id) {
  return id >= 1 && id <= KIV_AudioOpenDevices.size() ? KIV_AudioOpenDevices[id - 1].load() : nullptr;
}

// Needs the list lock. Returns the slot's user, to let go of once the lock is.
DeviceRef vacate(KIV_AudioDevice& device) {
  if (deviceInSlot(device.id) != &device) return {};
  KIV_AudioOpenDevices[device.id - 1] = nullptr;
  return DeviceRef(&device);
}

// Needs the list lock. The thread finishes the close as it leaves its loop, and is joined later.
DeviceRef leave(KIV_AudioDevice& device) {
  device.closed_on_own_thread = true;
  device.next_leaving = std::exchange(driver.leaving, &device);
  return vacate(device);
}

// Also releases the thread's user.
void joinThread(KIV_AudioDevice& device) {
  if (!device.thread) return;
  KIV_WaitThread(std::exchange(device.thread, nullptr), nullptr);
  release(&device);
}

// For a device whose close this thread has claimed, and whose thread is another.
void stop(KIV_AudioDevice& device) {
  if (device.driver_data) driver.impl.BeginCloseDevice(&device);
  { const DeviceLock wait_for_holder(&device); }
  joinThread(device);
  finishClose(device);
}

void markClosing(KIV_AudioDevice& device) {
  device.paused = true;
  device.enabled = false;
}

void runOwedStop() {
  stopDriver();
  const ScopedLock lock(records.lock);
  records.stop_owed = false;
  pthread_cond_broadcast(&records.changed);
}

}  // namespace

void release(KIV_AudioDevice* device) {
  if (device->users.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  destroy(device);
  bool stop_now = false;
  {
    const ScopedLock lock(records.lock);
    stop_now = --records.count == 0 && records.stop_owed;
    pthread_cond_broadcast(&records.changed);
  }
  if (stop_now) runOwedStop();
}

DeviceRef makeDeviceRecord() {
  DeviceRef device(make<KIV_AudioDevice>().release());
  if (device) {
    const ScopedLock lock(records.lock);
    ++records.count;
  }
  return device;
}

DeviceRef findDevice(KIV_AudioDeviceID id, bool closing) {
  DeviceRef device;
  {
    const ScopedLock lock(driver.list_lock);
    KIV_AudioDevice* slotted = deviceInSlot(id);
    if (slotted && (closing || !slotted->shutdown)) device = share(slotted);
  }
  if (!device) invalidDevice();
  return device;
}

bool closeDevice(KIV_AudioDeviceID id) {
  DeviceRef device;
  DeviceRef slot_user;
  {
    const ScopedLock lock(driver.list_lock);
    KIV_AudioDevice* slotted = deviceInSlot(id);
    if (!slotted || slotted->shutdown.exchange(true)) return false;
    markClosing(*slotted);
    if (isOnDeviceThread(*slotted)) {
      slot_user = leave(*slotted);
      return true;
    }
    device = share(slotted);
  }
  stop(*device);
  return true;
}

void closeDevice(KIV_AudioDevice& device) {
  if (device.shutdown.exchange(true)) return;
  markClosing(device);
  stop(device);
}

void finishClose(KIV_AudioDevice& device) {
  // A close on the device's own thread did not wait for a hold that the driver has on the lock.
  if (device.closed_on_own_thread && device.driver_data) driver.impl.BeginCloseDevice(&device);
  if (device.driver_data) driver.impl.CloseDevice(&device);
  // Nothing runs under it any more, and a thread that still holds it cannot find it to unlock it.
  if (device.mixer_lock) device.mixer_lock->retire();
  DeviceRef slot_user;
  const ScopedLock lock(driver.list_lock);
  slot_user = vacate(device);
}

void joinLeavingDevices(bool all) {
  KIV_AudioDevice* own = runningDevice();
  KIV_AudioDevice* ended = nullptr;
  {
    const ScopedLock lock(driver.list_lock);
    for (KIV_AudioDevice** link = &driver.leaving; KIV_AudioDevice* device = *link;) {
      if (!all && !device->left) {  // The caller's own has not left: it is running.
        link = &device->next_leaving;
        continue;
      }
      *link = device->next_leaving;
      if (device == own) {
        own->ends_alone = true;
      } else {
        device->next_leaving = std::exchange(ended, device);
      }
    }
  }
  while (ended) joinThread(*std::exchange(ended, ended->next_leaving));
}

void stopOnceDevicesAreFreed() {
  bool stop_now = false;
  {
    const ScopedLock lock(records.lock);
    stop_now = records.count == 0;
    records.stop_owed = !stop_now;
  }
  if (stop_now) return stopDriver();
  awaitStop();
}

void awaitStop() {
  if (runningDevice()) return;
  const ScopedLock lock(records.lock);
  while (records.stop_owed) pthread_cond_wait(&records.changed, records.lock.native());
}

bool hasStopped() {
  const ScopedLock lock(records.lock);
  return !records.stop_owed;
}

}  // namespace kiv::audio

void KIV_CloseAudioDevice(KIV_AudioDeviceID id) {
  if (!kiv::audio::closeDevice(id)) kiv::audio::invalidDevice();
}
