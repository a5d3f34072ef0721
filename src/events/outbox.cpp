#include "events/outbox.h"

#include <algorithm>

#include "events/queue.h"

namespace kiv::events {

bool Outbox::post(const KIV_Event& event) { return isEnabled(event.type) && push(event); }

bool Outbox::call(Action action, const KIV_Event& argument) {
  const ScopedLock lock(lock_);
  return entries_.push({argument, action});
}

void Outbox::deliver() {
  const ScopedLock lock(lock_);
  if (delivering_) return;
  delivering_ = true;
  // What others add meanwhile is delivered too, but only for a few rounds: a thread that keeps adding must not keep
  // this one here for ever. What is left goes with the next delivery, which that thread's next addition starts.
  for (int round = 0; round < kRounds && next_ < entries_.count(); ++round) {
    for (const int end = entries_.count(); next_ < end;) {
      Entry entry = entries_[next_++];  // A copy: the array may grow while the lock is let go.
      const ScopedUnlock unlocked(lock_);
      if (entry.action) {
        entry.action(entry.event);
      } else {
        KIV_PushEvent(&entry.event);
      }
    }
  }
  std::move(entries_.begin() + next_, entries_.end(), entries_.begin());
  entries_.truncate(entries_.count() - next_);  // Keeps the memory for the next ones.
  next_ = 0;
  delivering_ = false;
}

void Outbox::release() {
  const ScopedLock lock(lock_);
  if (!delivering_ && entries_.empty()) entries_.reset();
}

}  // namespace kiv::events
