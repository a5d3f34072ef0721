#include "audio/android/pause_hold.h"

#include <utility>

#include "KIV_timer.h"

namespace kiv::audio {
namespace {

// Never waits for one while it has the other: either device's callback may be about to use the other device. Null
// counts as free.
void lockBoth(MixerLock* first, MixerLock* second) {
  for (;; std::swap(first, second)) {
    if (first) first->lock();
    if (!second || second->tryLock()) return;
    if (first) first->unlock();
  }
}

}  // namespace

void waitOutHold(KIV_AudioDevice* device) { const ScopedLock wait(*device->mixer_lock); }

void PauseHold::Slot::letGo() { std::exchange(held, nullptr)->mixer_lock->unlockFor(std::exchange(holder, 0)); }

void PauseHold::add(KIV_AudioDevice* device) {
  const ScopedLock lock(mutex_);
  slots_[device->iscapture].open = device;
}

void PauseHold::remove(KIV_AudioDevice* device) {
  const ScopedLock lock(mutex_);
  Slot& slot = slots_[device->iscapture];
  if (slot.open == device) slot.open = nullptr;
  while (slot.held == device && !slot.holder) {
    const ScopedUnlock unlock(mutex_);
    KIV_Delay(1);  // The pump has claimed the device and not yet locked it.
  }
  if (slot.held == device) slot.letGo();
}

MixerLock* PauseHold::claim(Slot& slot) {
  const ScopedLock lock(mutex_);
  if (slot.held || !slot.open) return nullptr;
  slot.held = slot.open;
  return slot.held->mixer_lock.get();
}

void PauseHold::hold(Action once_held) {
  const std::array locks = {claim(slots_[0]), claim(slots_[1])};
  lockBoth(locks[0], locks[1]);

  const ScopedLock lock(mutex_);
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (!locks[i]) continue;
    slots_[i].holder = KIV_ThreadID();
    if (slots_[i].held->shutdown) {
      slots_[i].letGo();  // Another thread began to close it meanwhile.
    } else if (once_held) {
      once_held(slots_[i].held);
    }
  }
}

void PauseHold::release(Action while_held) {
  const ScopedLock lock(mutex_);
  for (Slot& slot : slots_) {
    if (!slot.holder) continue;
    if (while_held) while_held(slot.held);
    slot.letGo();
  }
}

}  // namespace kiv::audio
