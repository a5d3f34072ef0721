#include "base/support/callback_calls.h"

#include <pthread.h>

#include <atomic>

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
  int waiter_count = 0;
  std::atomic<uint64_t> last_id = 0;

  static bool matches(const CallbackCall& call, const void* family, uint64_t callback) {
    return call.family_ == family && (callback == 0 || call.callback_ == callback);
  }

  const CallWaiter* waiterOn(KIV_ThreadIDValue thread) const {
    for (const CallWaiter* waiter = waiters; waiter; waiter = waiter->next) {
      if (waiter->thread == thread) return waiter;
    }
    return nullptr;
  }

  // Whether another thread than `waiter`'s is inside a matching call. Where such a thread waits in its turn, so that
  // the chain of waits leads back to `origin`, the wait would never end, and that counts as no call.
  bool othersInside(const CallWaiter& waiter, KIV_ThreadIDValue origin, int depth, bool& cycle) const {
    bool inside = false;
    for (const CallbackCall* call = calls; call; call = call->next_) {
      if (call->thread_ == waiter.thread || !matches(*call, waiter.family, waiter.callback)) continue;
      if (call->thread_ == origin) {
        cycle = true;
        return false;
      }
      inside = true;
      if (const CallWaiter* next = waiterOn(call->thread_); next && depth < waiter_count) {
        othersInside(*next, origin, depth + 1, cycle);
        if (cycle) return false;
      }
    }
    return inside;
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
  CallWaiter waiter{KIV_ThreadID(), family, callback, registry.waiters};
  registry.waiters = &waiter;
  ++registry.waiter_count;
  for (;;) {
    bool cycle = false;
    if (!registry.othersInside(waiter, waiter.thread, 0, cycle)) break;
    pthread_cond_wait(&registry.ended, registry.lock.native());
  }
  CallWaiter** link = &registry.waiters;
  while (*link != &waiter) link = &(*link)->next;
  *link = waiter.next;
  --registry.waiter_count;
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
