// The event filter and the watchers, where the rule for every lock of the library meets application code:
//
//   The library holds no lock of its own while it runs application code.
//
// Application code is whatever the application hands in to be called back: the event filter and watchers, the
// callback of KIV_FilterEvents, hint and timer callbacks, the log output, the assertion handler, thread-local
// destructors, the callbacks of virtual devices. A path that works under a lock gathers what it would post, report or
// call, lets go, and then does it (events/outbox.h keeps the order of what several threads gather). So every such
// callback may call what its header allows from any thread, and a thread that waits for a lock of the library (Java's
// main thread among them) waits only for the library itself, never for the application.
//
// What callers rely on holds without the lock:
// - each family's callbacks are called in the order in which they were added;
// - a removal is final: once the call that removes a callback returns, that callback runs on no other thread and is
//   not called again, so its data may be freed (base/support/callback_calls.h). A callback may remove itself.
//
// The exceptions, which their headers state: the memory functions, which are called wherever the library allocates;
// an audio device's callback, which runs under the device's lock, as KIV_LockAudioDevice promises; and whatever the
// application calls while it holds KIV_LockJoysticks or an audio device's lock itself.
#include "events/watchers.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "base/support/callback_calls.h"
#include "base/support/failure.h"
#include "base/support/immortal.h"
#include "base/support/lock.h"
#include "base/support/out_parameter.h"
#include "base/support/vector.h"

namespace {

using kiv::CallbackCall;
using kiv::ScopedLock;

struct KIV_EventWatcher {
  KIV_EventFilter callback = nullptr;
  void* userdata = nullptr;
  bool removed = false;
  uint64_t id = 0;
};

struct Observers {
  kiv::Mutex lock;  // Guards the rest; held over no callback.
  KIV_EventWatcher filter;
  kiv::Vector<KIV_EventWatcher> watchers;
  int dispatches = 0;             // Under way, on all threads: watchers keep their indices until the last one ends.
  std::atomic<bool> any = false;  // Spares a push the lock when nobody is looking.

  void tidy() {
    if (dispatches > 0) return;
    watchers.eraseIf([](const KIV_EventWatcher& watcher) { return watcher.removed; });
    if (watchers.empty()) watchers.reset();
    noteChange();
  }
  void noteChange() { any = filter.callback || !watchers.empty(); }

  // With the lock held on entry and on return, but not during the call. A copy, as the record may change meanwhile.
  bool call(const KIV_EventWatcher watcher, KIV_Event& event) {
    const CallbackCall call(this, watcher.id);
    const kiv::ScopedUnlock unlocked(lock);
    return watcher.callback(watcher.userdata, &event) != 0;
  }
};

constinit Observers& observers = kiv::immortal<Observers>();

}  // namespace

bool kiv::events::dispatch(KIV_Event& event) {
  if (!observers.any) return true;
  const ScopedLock lock(observers.lock);
  if (observers.filter.callback && !observers.call(observers.filter, event)) return false;

  ++observers.dispatches;
  for (size_t i = 0, count = observers.watchers.size(); i < count; ++i) {
    const KIV_EventWatcher watcher = observers.watchers[i];  // A copy: while the lock is let go the array may move.
    if (!watcher.removed) observers.call(watcher, event);
  }
  --observers.dispatches;
  observers.tidy();
  return true;
}

bool kiv::events::isCallerWatching() { return CallbackCall::isCallerInside(&observers); }

void kiv::events::removeFilterAndWatchers() {
  {
    const ScopedLock lock(observers.lock);
    observers.filter = {};
    for (KIV_EventWatcher& watcher : observers.watchers) watcher.removed = true;
    observers.tidy();
  }
  CallbackCall::awaitOthers(&observers, 0);
}

void KIV_SetEventFilter(KIV_EventFilter filter, void* userdata) {
  uint64_t replaced = 0;
  {
    const ScopedLock lock(observers.lock);
    replaced = observers.filter.id;
    observers.filter = {filter, userdata, false, filter ? CallbackCall::newId() : 0};
    observers.noteChange();
  }
  if (replaced != 0) CallbackCall::awaitOthers(&observers, replaced);
  KIV_FlushEvents(KIV_FIRSTEVENT, KIV_LASTEVENT);
}

KIV_Bool KIV_GetEventFilter(KIV_EventFilter* filter, void** userdata) {
  const ScopedLock lock(observers.lock);
  kiv::storeIfWanted(filter, observers.filter.callback);
  kiv::storeIfWanted(userdata, observers.filter.userdata);
  return observers.filter.callback != nullptr;
}

void KIV_AddEventWatch(KIV_EventFilter callback, void* userdata) {
  if (!callback) {
    kiv::invalidParameter("callback");
    return;
  }
  const ScopedLock lock(observers.lock);
  if (observers.watchers.push({callback, userdata, false, CallbackCall::newId()})) observers.noteChange();
}

// A watcher already marked removed, by itself or by a stop, may still be running on another thread: the removal waits
// for those calls too, one watcher at a time, as records that are marked stay in the array while any dispatch runs.
void KIV_DelEventWatch(KIV_EventFilter callback, void* userdata) {
  const auto matches = [&](const KIV_EventWatcher& watcher) {
    return watcher.callback == callback && watcher.userdata == userdata;
  };
  {
    const ScopedLock lock(observers.lock);
    KIV_EventWatcher* found =
        observers.watchers.find([&](const KIV_EventWatcher& watcher) { return !watcher.removed && matches(watcher); });
    if (found) found->removed = true;
  }
  for (uint64_t after = 0;;) {
    uint64_t removed = 0;
    {
      const ScopedLock lock(observers.lock);
      const KIV_EventWatcher* next = observers.watchers.find(
          [&](const KIV_EventWatcher& watcher) { return watcher.removed && watcher.id > after && matches(watcher); });
      if (!next) {
        observers.tidy();
        return;
      }
      removed = after = next->id;
    }
    CallbackCall::awaitOthers(&observers, removed);
  }
}
