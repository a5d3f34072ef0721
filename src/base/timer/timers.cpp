#include "base/timer/timers.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>

#include "KIV_timer.h"
#include "base/support/callback_calls.h"
#include "base/support/immortal.h"
#include "base/support/lock.h"
#include "base/thread/semaphore_ptr.h"
#include "base/thread/spawn.h"

using kiv::ScopedLock;

namespace {

struct KIV_Timer {
  KIV_TimerID id;
  KIV_TimerCallback callback;
  void* param;
  uint32_t interval;
  uint64_t scheduled;  // The tick at which it is due.
  std::atomic<bool> canceled = false;
  KIV_Timer* next = nullptr;       // In the pending list, the schedule or the free list.
  KIV_Timer* next_live = nullptr;  // Among those that KIV_RemoveTimer can find.
};

void push(KIV_Timer*& list, KIV_Timer* timer) { timer->next = std::exchange(list, timer); }

KIV_Timer* pop(KIV_Timer*& list) { return std::exchange(list, list->next); }

void freeAll(KIV_Timer*& list) {
  while (list) kiv::destroy(pop(list));
}

// Stopping lasts until the worker has been joined: whoever stops or starts the service next, from another thread, joins
// a worker that a callback of its own stopped.
enum class Phase { kStopped, kStarting, kRunning, kStopping };

// What all threads share. The schedule is the worker's alone, and lives on its stack.
struct KIV_TimerData {
  kiv::Mutex lock;                                    // Held over no callback, no allocation and no error report.
  pthread_cond_t settled = PTHREAD_COND_INITIALIZER;  // Signalled as a start or a join ends.
  std::atomic<Phase> phase = Phase::kStopped;         // Changed under the lock; the worker reads it without.
  bool joining = false;
  KIV_ThreadIDValue starter = 0;  // While starting.
  KIV_Thread* worker = nullptr;
  // From the worker's start until its join, since its thread-local destructors run on it after it has returned.
  std::atomic<KIV_ThreadIDValue> worker_id = 0;
  kiv::SemaphorePtr wake_up;
  KIV_TimerID next_id = 1;
  KIV_Timer* live = nullptr;
  KIV_Timer* pending = nullptr;  // Added, but not yet seen by the worker; newest first.
  KIV_Timer* free = nullptr;

  bool cancel(KIV_TimerID id) {
    KIV_Timer** link = &live;
    while (*link && (*link)->id != id) link = &(*link)->next_live;
    if (!*link) return false;
    std::exchange(*link, (*link)->next_live)->canceled = true;
    return true;
  }

  bool isCallerWorker() const { return worker_id == KIV_ThreadID(); }
  void wait() { pthread_cond_wait(&settled, lock.native()); }
  void settle(Phase next) {
    phase = next;
    pthread_cond_broadcast(&settled);
  }

  // With the lock held, which it lets go of while it waits. Returns once the worker of a stop has been joined, or at
  // once on the worker itself. A callback on the worker that removes a callback that runs on this thread would wait
  // for this wait to end; the ThreadWait lets that removal see it, and not wait.
  void awaitStopped() {
    if (phase != Phase::kStopping || isCallerWorker()) return;
    const kiv::ThreadWait waiting(worker_id);
    while (phase == Phase::kStopping) {
      if (joining) {
        wait();
        continue;
      }
      joining = true;
      KIV_Thread* const ended = std::exchange(worker, nullptr);
      {
        const kiv::ScopedUnlock unlocked(lock);
        KIV_WaitThread(ended, nullptr);
      }
      joining = false;
      worker_id = 0;
      settle(Phase::kStopped);
    }
  }
};
constinit KIV_TimerData& service = kiv::immortal<KIV_TimerData>();

// The timers in the order in which they are due; equals keep the order in which they came.
class Schedule {
 public:
  ~Schedule() { freeAll(first_); }

  void takePending() {
    const ScopedLock lock(service.lock);
    while (service.pending) insert(pop(service.pending));
  }

  // The next call is measured from `tick`, so a periodic timer does not drift by the time its callback takes.
  void runDue(uint64_t tick) {
    while (first_ && first_->scheduled <= tick && service.phase == Phase::kRunning) {
      KIV_Timer* timer = pop(first_);
      timer->interval = timer->canceled ? 0 : timer->callback(timer->interval, timer->param);
      timer->scheduled = tick + timer->interval;
      if (timer->interval != 0) {
        insert(timer);
      } else {
        retire(timer);
      }
    }
  }

  uint32_t timeUntilDue() const {
    if (!first_) return KIV_WAIT_FOREVER;
    const uint64_t now = std::min(KIV_GetTicks64(), first_->scheduled);
    return static_cast<uint32_t>(std::min<uint64_t>(first_->scheduled - now, KIV_WAIT_FOREVER - 1));
  }

 private:
  void insert(KIV_Timer* timer) {
    KIV_Timer** link = &first_;
    while (*link && (*link)->scheduled <= timer->scheduled) link = &(*link)->next;
    push(*link, timer);
  }

  static void retire(KIV_Timer* timer) {
    const ScopedLock lock(service.lock);
    service.cancel(timer->id);
    push(service.free, timer);
  }

  KIV_Timer* first_ = nullptr;
};

// The worker frees what it leaves behind itself, because whoever stops it from a callback cannot wait for that.
int KIV_TimerWorker(void* /*data*/) {
  {
    const ScopedLock lock(service.lock);
    service.worker_id = KIV_ThreadID();
    while (service.phase == Phase::kStarting) service.wait();  // For the start that made it to publish it.
  }
  Schedule schedule;  // Freed last, once KIV_RemoveTimer can no longer find its timers.
  for (schedule.takePending(); service.phase == Phase::kRunning; schedule.takePending()) {
    schedule.runDue(KIV_GetTicks64());
    KIV_SemWaitTimeout(service.wake_up.get(), schedule.timeUntilDue());
  }
  KIV_Timer* pending = nullptr;
  KIV_Timer* free = nullptr;
  kiv::SemaphorePtr wake_up;
  {
    const ScopedLock lock(service.lock);
    service.live = nullptr;
    pending = std::exchange(service.pending, nullptr);
    free = std::exchange(service.free, nullptr);
    wake_up = std::move(service.wake_up);
  }
  freeAll(pending);
  freeAll(free);
  return 0;
}

enum class Start { kRunning, kFailed, kRefused };

// With the lock held, which it lets go of while it makes the worker. Reports no error of its own.
Start start() {
  for (;;) {
    if (service.phase == Phase::kRunning) return Start::kRunning;
    if (service.phase == Phase::kStopped) break;
    if (service.phase == Phase::kStarting) {
      service.wait();
    } else if (service.isCallerWorker()) {
      return Start::kRefused;  // A callback that stopped the service cannot wait for its own end.
    } else {
      service.awaitStopped();
    }
  }
  service.phase = Phase::kStarting;
  service.starter = KIV_ThreadID();
  kiv::SemaphorePtr wake_up;
  KIV_Thread* worker = nullptr;
  {
    const kiv::ScopedUnlock unlocked(service.lock);
    wake_up.reset(KIV_CreateSemaphore(0));
    if (wake_up) worker = KIV_SpawnThread(KIV_TimerWorker, "KIVTimer", 0, nullptr);
  }
  service.starter = 0;
  if (!worker) {
    service.settle(Phase::kStopped);
    const kiv::ScopedUnlock unlocked(service.lock);
    wake_up.reset();
    return Start::kFailed;
  }
  service.wake_up = std::move(wake_up);
  service.worker = worker;
  service.next_id = 1;
  service.settle(Phase::kRunning);
  return Start::kRunning;
}

int report(Start started) {
  if (started == Start::kRefused) return kiv::unsupported();
  return started == Start::kRunning ? 0 : kiv::failed();
}

}  // namespace

int KIV_StartTimers() {
  Start started = Start::kFailed;
  {
    const ScopedLock lock(service.lock);
    started = start();
  }
  return report(started);
}

void KIV_StopTimers() {
  const ScopedLock lock(service.lock);
  // A start holds no lock over application code but the allocator, which may stop the timers on the starting thread.
  while (service.phase == Phase::kStarting && service.starter != KIV_ThreadID()) service.wait();
  if (service.phase == Phase::kRunning) {
    service.phase = Phase::kStopping;
    KIV_SemPost(service.wake_up.get());
  }
  service.awaitStopped();
}

KIV_TimerID KIV_AddTimer(uint32_t interval, KIV_TimerCallback callback, void* param) {
  if (!callback) {
    kiv::invalidParameter("callback");
    return 0;
  }
  kiv::Buffer<KIV_Timer> record;
  {
    const ScopedLock lock(service.lock);
    const Start started = start();
    if (started != Start::kRunning) {
      const kiv::ScopedUnlock unlocked(service.lock);
      report(started);
      return 0;
    }
    if (service.free) record.reset(pop(service.free));
  }
  if (!record) record.reset(static_cast<KIV_Timer*>(KIV_malloc(sizeof(KIV_Timer))));
  if (!record) {
    kiv::outOfMemory();
    return 0;
  }

  const ScopedLock lock(service.lock);
  if (service.phase != Phase::kRunning) {
    const kiv::ScopedUnlock unlocked(service.lock);
    record.reset();
    kiv::unsupported();
    return 0;
  }
  const KIV_TimerID id = service.next_id;
  service.next_id = id % INT32_MAX + 1;
  auto* timer = new (record.release()) KIV_Timer{id, callback, param, interval, KIV_GetTicks64() + interval};
  timer->next_live = std::exchange(service.live, timer);
  push(service.pending, timer);
  KIV_SemPost(service.wake_up.get());
  return id;
}

KIV_Bool KIV_RemoveTimer(KIV_TimerID id) {
  const ScopedLock lock(service.lock);
  return service.cancel(id);
}
