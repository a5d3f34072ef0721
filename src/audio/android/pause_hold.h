// How the event pump keeps callbacks from running while the application is in the background.
#pragma once

#include <array>

#include "KIV_thread.h"
#include "audio/device.h"
#include "base/support/lock.h"

namespace kiv::audio {

// Knows a driver's newest device of each direction, and holds their mixer locks from a pause to the resume. A close,
// on whichever thread, ends the hold of its device.
class PauseHold {
 public:
  // Runs with the device's mixer lock and mutex() held.
  using Action = void (*)(KIV_AudioDevice* device);

  // Taken after a mixer lock, never before one. A driver may guard state of its own with it.
  Mutex& mutex() { return mutex_; }

  // A device that is added during a pause is not held.
  void add(KIV_AudioDevice* device);

  // For BeginCloseDevice. The pump is done with the device when this returns.
  void remove(KIV_AudioDevice* device);

  void hold(Action once_held = nullptr);
  void release(Action while_held = nullptr);

  // These two need mutex().
  KIV_AudioDevice* output() const { return slots_[0].open; }
  bool isHolding() const { return slots_[0].held || slots_[1].held; }

 private:
  struct Slot {
    KIV_AudioDevice* open = nullptr;
    KIV_AudioDevice* held = nullptr;  // From just before its lock is taken. `open` may have moved on since.
    KIV_ThreadIDValue holder = 0;     // Not 0 once the lock has been taken.

    void letGo();
  };

  // The mixer lock to take, or null.
  MixerLock* claim(Slot& slot);

  Mutex mutex_;
  std::array<Slot, 2> slots_;  // Output, then capture.
};

// Returns at once unless the device's mixer lock is held.
void waitOutHold(KIV_AudioDevice* device);

}  // namespace kiv::audio
