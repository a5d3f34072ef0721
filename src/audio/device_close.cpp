// Closes devices, from any thread, and frees their records once nobody can read them any more.
#include <utility>

#include "audio/core.h"

namespace kiv::audio {
namespace {

// The device records that exist, and the stop of audio, which waits for them. Its lock is taken under no other but
// the list lock, and nothing is called under it.
struct DeviceRecords {
  Mutex lock;
  pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
  int count = 0;
  bool stopping = false;  // From the start of a stop until the driver has stopped.
  bool owed = false;      // The driver stops as the last record goes.
  // The thread of a device that stopped audio, which ended alone; the next one to wait for a stop joins it.
  KIV_Thread* orphan = nullptr;
};

constinit DeviceRecords& records = immortal<DeviceRecords>();

// The users that the calling thread holds in its calls, and whether it is stopping the driver. Then it must not wait
// for the stop.
constinit thread_local int held_here = 0;
constinit thread_local bool stopping_here = false;

bool mustNotWait() { return held_here > 0 || stopping_here || runningDevice(); }

KIV_AudioDevice* deviceInSlot(KIV_AudioDeviceID id) {
  return id >= 1 && id <= KIV_AudioOpenDevices.size() ? KIV_AudioOpenDevices[id - 1].load() : nullptr;
}

using SlotUser = Handle<KIV_AudioDevice, release>;

// Needs the list lock. Returns the slot's user, to let go of once the lock is.
SlotUser vacate(KIV_AudioDevice& device) {
  if (deviceInSlot(device.id) != &device) return {};
  KIV_AudioOpenDevices[device.id - 1] = nullptr;
  return SlotUser(&device);
}

// Needs the list lock. The thread finishes the close as it leaves its loop, and is joined later.
SlotUser leave(KIV_AudioDevice& device) {
  device.closed_on_own_thread = true;
  device.next_leaving = std::exchange(driver.leaving, &device);
  return vacate(device);
}

// Also lets go of the thread's user.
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

void endStop() {
  stopping_here = true;
  stopDriver();
  stopping_here = false;
  const ScopedLock lock(records.lock);
  records.stopping = false;
  pthread_cond_broadcast(&records.changed);
}

}  // namespace

void addUser(KIV_AudioDevice* device) { device->users.fetch_add(1, std::memory_order_relaxed); }

void release(KIV_AudioDevice* device) {
  if (device->users.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  destroy(device);
  bool stop_now = false;
  {
    const ScopedLock lock(records.lock);
    stop_now = --records.count == 0 && std::exchange(records.owed, false);
    pthread_cond_broadcast(&records.changed);
  }
  if (stop_now) endStop();
}

void releaseHeld(KIV_AudioDevice* device) {
  --held_here;
  release(device);
}

DeviceRef hold(KIV_AudioDevice* device) {
  if (!device) return {};
  addUser(device);
  ++held_here;
  return DeviceRef(device);
}

DeviceRef makeDeviceRecord() {
  if (!driver.name) return notInitialized();
  auto made = make<KIV_AudioDevice>();
  if (!made) return outOfMemory();
  bool running = false;
  {
    // Counted, the record keeps the driver from stopping; a stop that began already is not held up.
    const ScopedLock lock(records.lock);
    running = driver.name != nullptr;
    if (running) ++records.count;
  }
  if (!running) return notInitialized();
  ++held_here;  // Its one user is the caller's.
  return DeviceRef(made.release());
}

DeviceRef findDevice(KIV_AudioDeviceID id, bool closing) {
  DeviceRef device;
  {
    const ScopedLock lock(driver.list_lock);
    KIV_AudioDevice* slotted = deviceInSlot(id);
    if (slotted && (closing || !slotted->shutdown)) device = hold(slotted);
  }
  if (!device) invalidDevice();
  return device;
}

bool closeDevice(KIV_AudioDeviceID id) {
  DeviceRef device;
  SlotUser slot_user;
  {
    const ScopedLock lock(driver.list_lock);
    KIV_AudioDevice* slotted = deviceInSlot(id);
    if (!slotted || slotted->shutdown.exchange(true)) return false;
    markClosing(*slotted);
    if (isOnDeviceThread(*slotted)) {
      slot_user = leave(*slotted);
      return true;
    }
    device = hold(slotted);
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
  // Nothing runs under it any more, and a thread that still holds it cannot find it to unlock it; so the driver's hold,
  // which a close on the device's own thread has not ended yet, can be taken and ended.
  if (device.mixer_lock) device.mixer_lock->retire();
  if (device.closed_on_own_thread && device.driver_data) driver.impl.BeginCloseDevice(&device);
  if (device.driver_data) driver.impl.CloseDevice(&device);
  SlotUser slot_user;
  const ScopedLock lock(driver.list_lock);
  slot_user = vacate(device);
}

void joinLeavingDevices(bool all) {
  KIV_AudioDevice* own = runningDevice();
  KIV_AudioDevice* leaving = nullptr;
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
        device->next_leaving = std::exchange(leaving, device);
      }
    }
  }
  while (leaving) joinThread(*std::exchange(leaving, leaving->next_leaving));
}

void endAlone(KIV_AudioDevice& device) {
  {
    const ScopedLock lock(records.lock);
    records.orphan = device.thread;
  }
  release(&device);
}

bool beginStop() {
  const ScopedLock lock(records.lock);
  if (!driver.name) return false;
  driver.name = nullptr;
  records.stopping = true;
  return true;
}

void stopOnceDevicesAreFreed() {
  bool stop_now = false;
  {
    const ScopedLock lock(records.lock);
    stop_now = records.count == 0;
    records.owed = !stop_now;
  }
  if (stop_now) endStop();
  awaitStop();
}

void awaitStop() {
  KIV_Thread* orphan = nullptr;
  {
    const ScopedLock lock(records.lock);
    while (records.stopping && !mustNotWait()) pthread_cond_wait(&records.changed, records.lock.native());
    if (!records.stopping) orphan = std::exchange(records.orphan, nullptr);  // Its thread has done with audio.
  }
  KIV_WaitThread(orphan, nullptr);
}

bool hasStopped() {
  const ScopedLock lock(records.lock);
  return !records.stopping;
}

}  // namespace kiv::audio

void KIV_CloseAudioDevice(KIV_AudioDeviceID id) {
  if (!kiv::audio::closeDevice(id)) kiv::audio::invalidDevice();
}
