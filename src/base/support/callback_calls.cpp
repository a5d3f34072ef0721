#include "base/support/callback_calls.h"

#include <pthread.h>

#include <atomic>
#include <utility>

#include "base/support/lock.h"

namespace kiv {

// A removal that waits, on the stack of the thread that waits.
struct CallWaiter {
  KIV_ThreadIDValue thread;
  const void* family;
  uint64_t callback;
  CallWaiter* next;
};

// One lock for every family. It is a leaf: nothing else is taken under it, and no callback runs under it.
struct CallRegistry {
  Mutex lock;
  pthread_cond_t ended = PTHREAD_COND_INITIALIZER;
  CallbackCall* calls = nullptr;
  CallWaiter* waiters = nullptr;
  ThreadWait* joins = nullptr;
  int waiter_count = 0;  // Of both kinds: the bound of a walk along the waits.
  std::atomic<uint64_t> last_id = 0;

  static bool matches(const CallbackCall& call, const void* family, uint64_t callback) {
    return call.family_ == family && (callback == 0 || call.callback_ == callback);
  }

  const CallWaiter* waiterOn(KIV_ThreadIDValue thread) const {
    const CallWaiter* waiter = waiters;
    while (waiter && waiter->thread != thread) waiter = waiter->next;
    return waiter;
  }

  const ThreadWait* joinOn(KIV_ThreadIDValue thread) const {
    const ThreadWait* join = joins;
    while (join && join->thread_ != thread) join = join->next_;
    return join;
  }

  // Where `thread`, which a waiter waits for, waits in its turn, so that the chain of waits leads back to `origin`,
  // the wait would never end, and that sets `cycle`.
  void follow(KIV_ThreadIDValue thread, KIV_ThreadIDValue origin, int depth, bool& cycle) const {
    if (thread == origin) {
      cycle = true;
    } else if (depth < waiter_count) {
      if (const CallWaiter* next = waiterOn(thread)) {
        othersInside(*next, origin, depth + 1, cycle);
      } else if (const ThreadWait* join = joinOn(thread)) {
        follow(join->awaited_, origin, depth + 1, cycle);
      }
    }
  }

  // Whether another thread than `waiter`'s is inside a matching call; a wait that closes a cycle counts as no call.
  bool othersInside(const CallWaiter& waiter, KIV_ThreadIDValue origin, int depth, bool& cycle) const {
    bool inside = false;
    for (const CallbackCall* call = calls; call; call = call->next_) {
      if (call->thread_ == waiter.thread || !matches(*call, waiter.family, waiter.callback)) continue;
      inside = true;
      follow(call->thread_, origin, depth, cycle);
      if (cycle) return false;
    }
    return inside;
  }

  void add(CallWaiter* waiter) {
    waiter->next = std::exchange(waiters, waiter);
    ++waiter_count;
  }

  void add(ThreadWait* join) {
    join->next_ = std::exchange(joins, join);
    ++waiter_count;
  }

  void remove(const CallWaiter* waiter) {
    CallWaiter** link = &waiters;
    while (*link != waiter) link = &(*link)->next;
    *link = waiter->next;
    --waiter_count;
  }

  void remove(const ThreadWait* join) {
    ThreadWait** link = &joins;
    while (*link != join) link = &(*link)->next_;
    *link = join->next_;
    --waiter_count;
  }
};

namespace {
constinit CallRegistry registry;
}  // namespace

uint64_t CallbackCall::newId() { return ++registry.last_id; }

CallbackCall::CallbackCall(const void* family, uint64_t callback)
    : family_(family), callback_(callback), thread_(KIV_ThreadID()) {
  const ScopedLock lock(registry.lock);
  next_ = registry.calls;
  if (next_) next_->previous_ = this;
  registry.calls = this;
}

CallbackCall::~CallbackCall() {
  const ScopedLock lock(registry.lock);
  (previous_ ? previous_->next_ : registry.calls) = next_;
  if (next_) next_->previous_ = previous_;
  if (registry.waiters) pthread_cond_broadcast(&registry.ended);
}

void CallbackCall::awaitOthers(const void* family, uint64_t callback) {
  const ScopedLock lock(registry.lock);
  CallWaiter waiter{KIV_ThreadID(), family, callback, nullptr};
  registry.add(&waiter);
  for (;;) {
    bool cycle = false;
    if (!registry.othersInside(waiter, waiter.thread, 0, cycle)) break;
    pthread_cond_wait(&registry.ended, registry.lock.native());
  }
  registry.remove(&waiter);
}

// A removal that already waits may now close a cycle through this wait, so it looks again.
ThreadWait::ThreadWait(KIV_ThreadIDValue thread) : thread_(KIV_ThreadID()), awaited_(thread) {
  const ScopedLock lock(registry.lock);
  registry.add(this);
  pthread_cond_broadcast(&registry.ended);
}

ThreadWait::~ThreadWait() {
  const ScopedLock lock(registry.lock);
  registry.remove(this);
}

bool CallbackCall::isCallerInside(const void* family) {
  const KIV_ThreadIDValue caller = KIV_ThreadID();
  const ScopedLock lock(registry.lock);
  for (const CallbackCall* call = registry.calls; call; call = call->next_) {
    if (call->thread_ == caller && CallRegistry::matches(*call, family, 0)) return true;
  }
  return false;
}

}  // namespace kiv
