/*
 * A ticket lock made of a mutex and a condition variable. An outermost acquire draws a ticket and
 * sleeps until it is served; giving up the last level serves the next one. The mutex guards the
 * fields and is not held while the callback lock itself is.
 */
#include "audio/mixer_lock.h"

#include <utility>

namespace kiv::audio {

// Needs mutex_.
void MixerLock::acquire() {
  const KIV_ThreadIDValue caller = KIV_ThreadID();
  if (!isHeldBy(caller)) {
    const uint32_t ticket = next_ticket_++;
    while (served_ticket_ != ticket && !retired_) pthread_cond_wait(&released_, mutex_.native());
    if (retired_) return;
    holder_ = caller;
  }
  ++depth_;
}

void MixerLock::lock() {
  const ScopedLock guard(mutex_);
  acquire();
}

bool MixerLock::tryLock() {
  const ScopedLock guard(mutex_);
  // Equal counters mean that the lock is free. In the cases let through, acquire() returns without
  // waiting.
  if (served_ticket_ != next_ticket_ && !isHeldBy(KIV_ThreadID()) && !retired_) return false;
  acquire();
  return true;
}

void MixerLock::unlockFor(KIV_ThreadIDValue thread) {
  const ScopedLock guard(mutex_);
  if (retired_ || !isHeldBy(thread)) return;
  if (--depth_ > 0) return;
  ++served_ticket_;
  // Wakes every waiter, since just one of them has the ticket now served.
  pthread_cond_broadcast(&released_);
}

int MixerLock::suspend() {
  const ScopedLock guard(mutex_);
  if (retired_ || !isHeldBy(KIV_ThreadID())) return 0;
  // All levels share one ticket.
  ++served_ticket_;
  pthread_cond_broadcast(&released_);
  return std::exchange(depth_, 0);
}

void MixerLock::resume(int levels) {
  if (levels <= 0) return;
  const ScopedLock guard(mutex_);
  acquire();
  // acquire() has already counted one level.
  if (!retired_) depth_ += levels - 1;
}

void MixerLock::retire() {
  const ScopedLock guard(mutex_);
  retired_ = true;
  pthread_cond_broadcast(&released_);
}

}  // namespace kiv::audio
