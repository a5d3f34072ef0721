#include "audio/android/pause_hold.h"

#include <utility>

namespace kiv::audio {

void PauseHold::Slot::letGo() {
  KIV_AudioDevice* device = std::exchange(held, nullptr);
  KIV_UnlockMutex(device->mixer_lock.get());
  --device->pins;
}

void PauseHold::add(KIV_AudioDevice* device) {
  const ScopedLock lock(mutex_);
  slots_[device->iscapture].open = device;
}

void PauseHold::remove(KIV_AudioDevice* device) {
  const ScopedLock lock(mutex_);
  Slot& slot = slots_[device->iscapture];
  if (slot.open == device) slot.open = nullptr;
  if (slot.held == device && slot.isHeldByCaller()) slot.letGo();
}

KIV_AudioDevice* PauseHold::pinUnlessHeld(const Slot& slot) {
  const ScopedLock lock(mutex_);
  if (!slot.open || slot.held) return nullptr;
  ++slot.open->pins;
  return slot.open;
}

void PauseHold::hold(Action once_held) {
  for (Slot& slot : slots_) {
    KIV_AudioDevice* device = pinUnlessHeld(slot);
    if (!device) continue;
    KIV_LockMutex(device->mixer_lock.get());

    const ScopedLock lock(mutex_);
    slot.held = device;
    slot.holder = KIV_ThreadID();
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
