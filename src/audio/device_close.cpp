// How a device ends, and with it its thread; and the records of devices, which the stop of audio waits for.
//
// One thread claims a device's close: the first to set `shutdown`, under the list lock. The claimer stops the callback
// for good: it waits until a callback that runs has returned, then takes the device's lock past any other thread that
// holds it and retires the lock, so that nothing waits for it any more; then the slot is freed. A device thread that
// waits so for another device's callback lets go of its own device's lock meanwhile, since the other callback may be
// about to lock it; a wait for a callback that waits, in a close, for the caller's own callback is refused.
//
// The end of the device thread has one owner. A claimer that runs on no device thread joins the thread and closes the
// device in the driver. A claimer on a device thread, its own device's or another's, leaves both to the device's own
// thread, since a device thread that waits for another's end could close a cycle through their callbacks, watchers
// and log output. That thread then closes the device in the driver as it leaves its loop, and ends alone: it detaches
// itself, so that nothing of it is left once it has gone, and a stop of audio waits until it has.
#include <pthread.h>

#include <cstdio>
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
  int ending_alone = 0;   // Threads that end alone and have not yet gone.
};

constinit DeviceRecords& records = immortal<DeviceRecords>();

// Guards the `in_callback`, `awaiting` and `may_run` fields of every device. Nothing is called under it.
struct Callbacks {
  Mutex lock;
  pthread_cond_t returned = PTHREAD_COND_INITIALIZER;
};

constinit Callbacks& callbacks = immortal<Callbacks>();

// The users that the calling thread holds in its calls, and whether it is stopping the driver. Then it must not wait
// for the stop.
constinit thread_local int held_here = 0;
constinit thread_local bool stopping_here = false;

bool mustNotWait() { return held_here > 0 || stopping_here || runningDevice(); }

KIV_AudioDevice* deviceInSlot(KIV_AudioDeviceID id) {
  return id >= 1 && id <= KIV_AudioOpenDevices.size() ? KIV_AudioOpenDevices[id - 1].load() : nullptr;
}

// Needs the list lock.
KIV_AudioDevice* listedDevice(KIV_AudioDeviceID id) {
  KIV_AudioDevice* device = deviceInSlot(id);
  return device && device->listed ? device : nullptr;
}

using SlotUser = Handle<KIV_AudioDevice, release>;

void vacate(KIV_AudioDevice& device) {
  SlotUser slot_user;
  const ScopedLock lock(driver.list_lock);
  if (deviceInSlot(device.id) != &device) return;
  KIV_AudioOpenDevices[device.id - 1] = nullptr;
  slot_user.reset(&device);
}

// Needs the list lock. False when another thread has claimed the close.
bool claim(KIV_AudioDevice& device) {
  if (device.shutdown) return false;
  device.paused = true;
  device.enabled = false;
  device.ends_alone = device.thread && runningDevice();
  if (device.ends_alone) {
    const ScopedLock lock(records.lock);
    ++records.ending_alone;
  }
  device.shutdown = true;
  return true;
}

// Whether the calling device thread `own` may wait for the device's callback: not while that callback waits, through
// closes, for `own`'s callback. If so, it notes that it waits.
bool mayAwait(KIV_AudioDevice* own, KIV_AudioDevice& device) {
  const ScopedLock lock(callbacks.lock);
  for (const KIV_AudioDevice* waiting = &device; waiting && waiting->in_callback; waiting = waiting->awaiting) {
    if (waiting->awaiting == own && own->in_callback) return false;
  }
  own->awaiting = &device;
  return true;
}

void stopAwaiting(KIV_AudioDevice* own) {
  if (!own) return;
  const ScopedLock lock(callbacks.lock);
  own->awaiting = nullptr;
}

void awaitReturn(const KIV_AudioDevice& device) {
  const ScopedLock lock(callbacks.lock);
  while (device.in_callback) pthread_cond_wait(&callbacks.returned, callbacks.lock.native());
}

// Once the close is claimed: no callback starts any more, and one that runs has returned when this does, unless the
// caller must not wait for it.
void stopCallback(KIV_AudioDevice& device, KIV_AudioDevice* own, bool await_callback) {
  if (&device == own) return;  // Its thread retires the lock once the callback has returned.
  const int own_levels = own && own->mixer_lock ? own->mixer_lock->suspend() : 0;
  if (device.driver_data) driver.impl.BeginCloseDevice(&device);
  if (await_callback) awaitReturn(device);
  if (device.mixer_lock) {
    device.mixer_lock->lock();  // Past any other thread that holds it.
    device.mixer_lock->retire();
  } else {
    const DeviceLock wait_for_holder(&device);
  }
  // A thread that took the lock meanwhile may not find a closed device by its ID to unlock it.
  if (own_levels > 0 && !own->shutdown) own->mixer_lock->resume(own_levels);
}

// Also lets go of the thread's user.
void joinThread(KIV_AudioDevice& device) {
  if (!device.thread) return;
  KIV_WaitThread(std::exchange(device.thread, nullptr), nullptr);
  release(&device);
}

void finishClose(KIV_AudioDevice& device) {
  if (device.mixer_lock) device.mixer_lock->retire();
  if (!device.driver_data) return;
  if (device.ends_alone) driver.impl.BeginCloseDevice(&device);  // A claimer on the thread itself has not called it.
  driver.impl.CloseDevice(&device);
}

// The rest of a close that this thread has claimed.
void end(KIV_AudioDevice& device, KIV_AudioDevice* own, bool await_callback) {
  stopCallback(device, own, await_callback);
  stopAwaiting(own);
  vacate(device);
  if (device.ends_alone) return;
  joinThread(device);
  finishClose(device);
}

// The destructor of this key is the last code of the library that a thread which ends alone runs: it comes after the
// thread has freed its own record. (A key, and not a thread_local object with a destructor, which would bring the C++
// runtime's exit handling into the library.)
constinit pthread_once_t departure_once = PTHREAD_ONCE_INIT;
constinit pthread_key_t departure_key = 0;
constinit bool departure_known = false;

void depart(void* /*due*/) {
  const ScopedLock lock(records.lock);
  --records.ending_alone;
  pthread_cond_broadcast(&records.changed);
}

// A thread that ends alone, as its last act with the record.
void detach(KIV_AudioDevice& device) {
  pthread_once(&departure_once, [] { departure_known = pthread_key_create(&departure_key, depart) == 0; });
  // Without the key the thread is let go of now, as good as gone: it runs no callback any more.
  if (!departure_known || pthread_setspecific(departure_key, &records) != 0) depart(nullptr);
  KIV_DetachThread(std::exchange(device.thread, nullptr));
  release(&device);  // Which may stop the driver, still on this thread.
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

void letRun(KIV_AudioDevice& device) {
  const ScopedLock lock(callbacks.lock);
  device.may_run = true;
  pthread_cond_broadcast(&callbacks.returned);
}

void awaitLetRun(KIV_AudioDevice& device) {
  const ScopedLock lock(callbacks.lock);
  while (!device.may_run) pthread_cond_wait(&callbacks.returned, callbacks.lock.native());
}

CallbackScope::CallbackScope(KIV_AudioDevice& device) : device_(device) {
  const ScopedLock lock(callbacks.lock);
  device_.in_callback = true;
}

CallbackScope::~CallbackScope() {
  const ScopedLock lock(callbacks.lock);
  device_.in_callback = false;
  pthread_cond_broadcast(&callbacks.returned);
}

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
    KIV_AudioDevice* listed = listedDevice(id);
    if (listed && (closing || !listed->shutdown)) device = hold(listed);
  }
  if (!device) invalidDevice();
  return device;
}

bool closeDevice(KIV_AudioDeviceID id, bool for_stop) {
  DeviceRef device;
  {
    const ScopedLock lock(driver.list_lock);
    KIV_AudioDevice* listed = listedDevice(id);
    if (listed && !listed->shutdown) device = hold(listed);
  }
  if (!device) {
    if (!for_stop) invalidDevice();
    return false;
  }
  KIV_AudioDevice* own = runningDevice();
  const bool await_callback = own == device.get() || !own || mayAwait(own, *device);
  if (!await_callback && !for_stop) {
    fail("Audio device %u waits for this callback to return, and cannot be closed from it", id);
    return false;
  }
  bool claimed = false;
  {
    const ScopedLock lock(driver.list_lock);
    claimed = claim(*device);
  }
  if (!claimed) {
    stopAwaiting(own);
    if (!for_stop) invalidDevice();
    return false;
  }
  end(*device, own, await_callback);
  return true;
}

void closeDevice(KIV_AudioDevice& device) {
  {
    const ScopedLock lock(driver.list_lock);
    if (!claim(device)) return;
  }
  if (device.thread) letRun(device);  // Only to leave its loop.
  end(device, runningDevice(), true);
}

void leaveDevice(KIV_AudioDevice& device) {
  if (!device.ends_alone) {
    forgetRunningDevice();
    return;  // Its claimer joins the thread.
  }
  finishClose(device);
  forgetRunningDevice();
  detach(device);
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
  if (mustNotWait()) return;
  const ScopedLock lock(records.lock);
  while (records.stopping || records.ending_alone > 0) {
    pthread_cond_wait(&records.changed, records.lock.native());
  }
}

bool hasStopped() {
  const ScopedLock lock(records.lock);
  return !records.stopping;
}

}  // namespace kiv::audio

void KIV_CloseAudioDevice(KIV_AudioDeviceID id) { kiv::audio::closeDevice(id); }
