#include "base/timer/timers.h"

#include <algorithm>
#include <atomic>

#include "KIV_timer.h"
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

enum class Phase { kStopped, kRunning, kStopping };

// What all threads share. The schedule is the worker's alone, and lives on its stack.
struct KIV_TimerData {
  kiv::Mutex lock;
  std::atomic<Phase> phase = Phase::kStopped;
  KIV_Thread* worker = nullptr;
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

// The worker also takes the service down, because whoever stops it from a callback cannot wait for that.
int KIV_TimerWorker(void* /*data*/) {
  Schedule schedule;
  for (schedule.takePending(); service.phase == Phase::kRunning; schedule.takePending()) {
    schedule.runDue(KIV_GetTicks64());
    KIV_SemWaitTimeout(service.wake_up.get(), schedule.timeUntilDue());
  }

  const ScopedLock lock(service.lock);
  service.live = nullptr;
  freeAll(service.pending);
  freeAll(service.free);
  service.wake_up.reset();
  service.phase = Phase::kStopped;
  return 0;
}

// With the lock held, which the new worker takes first.
int start() {
  if (service.phase == Phase::kRunning) return 0;
  if (service.phase == Phase::kStopping) return kiv::unsupported();
  kiv::SemaphorePtr wake_up(KIV_CreateSemaphore(0));
  service.worker = wake_up ? KIV_SpawnThread(KIV_TimerWorker, "KIVTimer", 0, nullptr) : nullptr;
  if (!service.worker) return kiv::failed();
  service.wake_up = std::move(wake_up);
  service.next_id = 1;
  service.phase = Phase::kRunning;
  return 0;
}

}  // namespace

int KIV_StartTimers() {
  const ScopedLock lock(service.lock);
  return start();
}

void KIV_StopTimers() {
  KIV_Thread* worker = nullptr;
  {
    const ScopedLock lock(service.lock);
    if (service.phase != Phase::kRunning) return;
    service.phase = Phase::kStopping;
    worker = std::exchange(service.worker, nullptr);
    KIV_SemPost(service.wake_up.get());
  }
  if (KIV_GetThreadID(worker) == KIV_ThreadID()) {
    KIV_DetachThread(worker);
  } else {
    KIV_WaitThread(worker, nullptr);
  }
}

KIV_TimerID KIV_AddTimer(uint32_t interval, KIV_TimerCallback callback, void* param) {
  if (!callback) {
    kiv::invalidParameter("callback");
    return 0;
  }
  const ScopedLock lock(service.lock);
  if (start() < 0) return 0;
  void* record = service.free ? pop(service.free) : KIV_malloc(sizeof(KIV_Timer));
  if (!record) {
    kiv::outOfMemory();
    return 0;
  }
  const KIV_TimerID id = service.next_id;
  service.next_id = id % INT32_MAX + 1;
  auto* timer = new (record) KIV_Timer{id, callback, param, interval, KIV_GetTicks64() + interval};
  timer->next_live = std::exchange(service.live, timer);
  push(service.pending, timer);
  KIV_SemPost(service.wake_up.get());
  return id;
}

KIV_Bool KIV_RemoveTimer(KIV_TimerID id) {
  const ScopedLock lock(service.lock);
  return service.cancel(id);
}
