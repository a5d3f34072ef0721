// The lock around a device's callback.
#pragma once

#include <pthread.h>

#include <cstdint>

#include "KIV_thread.h"
#include "base/support/lock.h"

namespace kiv::audio {

// Recursive, and served in the order of asking. Unlike a platform mutex, a level of it can be released on its holder's
// behalf: the event pump holds it for a whole pause, and any thread may close the device meanwhile.
class MixerLock {
 public:
  MixerLock() = default;
  MixerLock(const MixerLock&) = delete;
  ~MixerLock() { pthread_cond_destroy(&released_); }

  void lock();
  [[nodiscard]] bool tryLock();
  void unlock() { unlockFor(KIV_ThreadID()); }

  // Does nothing unless that thread holds the lock.
  void unlockFor(KIV_ThreadIDValue thread);

  // Lets go of every level that the calling thread holds, for as long as it waits elsewhere. Returns their number,
  // for resume() to take back.
  [[nodiscard]] int suspend();
  void resume(int levels);

  // Lets every waiter go, and from then on takes and releases nothing: for a device that has closed.
  void retire();

 private:
  bool isHeldBy(KIV_ThreadIDValue thread) const { return depth_ > 0 && holder_ == thread; }
  void acquire();

  Mutex mutex_;
  pthread_cond_t released_ = PTHREAD_COND_INITIALIZER;
  uint32_t next_ticket_ = 0;
  uint32_t served_ticket_ = 0;
  KIV_ThreadIDValue holder_ = 0;
  int depth_ = 0;
  bool retired_ = false;
};

}  // namespace kiv::audio
