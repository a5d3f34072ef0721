// The calls of application callbacks that are under way, so that the removal of a callback can be final.
//
// The library holds no lock of its own while it runs application code (see events/watchers.cpp). A family of
// callbacks (the event watchers, the hint callbacks, ...) therefore copies a callback out under its own lock, lets go,
// and calls it. What keeps the removal final is a CallbackCall: it is begun under the family's lock, before that lock
// is let go for the call, and it ends when the call returns. A removal marks the callback removed under the family's
// lock, lets go of that lock, and then waits until no other thread is inside a call of it. A thread never waits for
// its own calls (a callback may remove itself), nor for a call that is itself waiting for one of the caller's, or for
// the end of the caller's thread (a ThreadWait).
#pragma once

#include <cstdint>

#include "KIV_thread.h"

namespace kiv {

class CallbackCall {
 public:
  // A process-wide identity for a callback, never 0.
  static uint64_t newId();

  // Begun under the family's lock. `family` tells apart the families, `callback` the callback within it.
  CallbackCall(const void* family, uint64_t callback);
  CallbackCall(const CallbackCall&) = delete;
  ~CallbackCall();

  // Waits, holding no lock of the library, until no other thread is inside a call of `callback` of `family`, or of
  // any callback of `family` when `callback` is 0. It does not wait where the wait would close a cycle of removals.
  static void awaitOthers(const void* family, uint64_t callback);

  // Whether the calling thread is inside a call of any callback of `family`.
  static bool isCallerInside(const void* family);

 private:
  friend struct CallRegistry;

  const void* family_;
  uint64_t callback_;
  KIV_ThreadIDValue thread_;
  CallbackCall* previous_ = nullptr;
  CallbackCall* next_ = nullptr;
};

// Made before the calling thread waits for the end of `thread` (a join), and kept until that wait is over. A removal
// on `thread` that would wait for a call of the calling thread then returns without waiting, as for a removal that
// waits in its turn.
class ThreadWait {
 public:
  explicit ThreadWait(KIV_ThreadIDValue thread);
  ThreadWait(const ThreadWait&) = delete;
  ~ThreadWait();

 private:
  friend struct CallRegistry;

  KIV_ThreadIDValue thread_;
  KIV_ThreadIDValue awaited_;
  ThreadWait* next_ = nullptr;
};

}  // namespace kiv
