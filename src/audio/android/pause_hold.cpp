#include "audio/android/pause_hold.h"

#include <utility>

#include "KIV_timer.h"

namespace kiv::audio {

void waitOutHold(KIV_AudioDevice* device) {
  KIV_LockMutex(device->mixer_lock.get());
  KIV_UnlockMutex(device->mixer_lock.get());
}

void PauseHold::Slot::letGo() { KIV_UnlockMutex(std::exchange(held, nullptr)->mixer_lock.get()); }

void PauseHold::add(KIV_AudioDevice* device) {
  const ScopedLock lock(mutex_);
  slots_[device->iscapture].open = device;
}

void PauseHold::remove(KIV_AudioDevice* device) {
  const ScopedLock lock(mutex_);
  Slot& slot = slots_[device->iscapture];
  if (slot.open == device) slot.open = nullptr;
  if (slot.held == device && slot.isHeldByCaller()) slot.letGo();
  while (slot.held == device) {
    const ScopedUnlock unlock(mutex_);
    KIV_Delay(1);  // The pump may have claimed the device and not yet locked it.
    waitOutHold(device);
  }
}

KIV_AudioDevice* PauseHold::claim(Slot& slot) {
  const ScopedLock lock(mutex_);
  if (slot.held) return nullptr;
  slot.holder = KIV_ThreadID();
  slot.held = slot.open;
  return slot.held;
}

void PauseHold::hold(Action once_held) {
  for (Slot& slot : slots_) {
    KIV_AudioDevice* device = claim(slot);
    if (!device) continue;
    KIV_LockMutex(device->mixer_lock.get());

    const ScopedLock lock(mutex_);
    if (device->shutdown) {
      slot.letGo();  // Another thread began to close it meanwhile.
    } else if (once_held) {
      once_held(device);
    }
  }
}

void PauseHold::release(Action while_held) {
  const ScopedLock lock(mutex_);
  for (Slot& slot : slots_) {
    if (!slot.isHeldByCaller()) continue;
    if (while_held) while_held(slot.held);
    slot.letGo();
  }
}

}  // namespace kiv::audio
