// How the event pump keeps callbacks from running while the application is in the background.
#pragma once

#include <array>

#include "KIV_thread.h"
#include "audio/device.h"
#include "base/support/lock.h"

namespace kiv::audio {

// Knows a driver's newest device of each direction, and holds their mixer locks from a pause to the resume. Only the
// thread that took a lock can release it: a close on any other thread waits for the resume.
class PauseHold {
 public:
  // Runs with the device's mixer lock and mutex() held.
  using Action = void (*)(KIV_AudioDevice* device);

  // Taken after a mixer lock, never before one. A driver may guard state of its own with it.
  Mutex& mutex() { return mutex_; }

  // A device that is added during a pause is not held.
  void add(KIV_AudioDevice* device);

  // For BeginCloseDevice.
  void remove(KIV_AudioDevice* device);

  void hold(Action once_held = nullptr);
  void release(Action while_held = nullptr);

  // These two need mutex().
  KIV_AudioDevice* output() const { return slots_[0].open; }
  bool isHolding() const { return slots_[0].held || slots_[1].held; }

 private:
  struct Slot {
    KIV_AudioDevice* open = nullptr;
    KIV_AudioDevice* held = nullptr;  // Pinned. Not `open` when that has been replaced, or is closing.
    KIV_ThreadIDValue holder = 0;

    bool isHeldByCaller() const { return held && holder == KIV_ThreadID(); }
    void letGo();
  };

  KIV_AudioDevice* pinUnlessHeld(const Slot& slot);

  Mutex mutex_;
  std::array<Slot, 2> slots_;  // Output, then capture.
};

}  // namespace kiv::audio
