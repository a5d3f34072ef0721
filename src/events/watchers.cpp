#include "events/watchers.h"

#include <atomic>
#include <cstddef>

#include "base/support/failure.h"
#include "base/support/immortal.h"
#include "base/support/out_parameter.h"
#include "base/support/vector.h"

namespace {

using kiv::events::watcher_lock;

struct KIV_EventWatcher {
  KIV_EventFilter callback = nullptr;
  void* userdata = nullptr;
  bool removed = false;
};

struct Observers {
  KIV_EventWatcher filter;
  kiv::Vector<KIV_EventWatcher> watchers;
  int dispatch_depth = 0;         // Watchers keep their indices until the outermost dispatch ends.
  std::atomic<bool> any = false;  // Spares a push the lock when nobody is looking.

  void tidy() {
    if (dispatch_depth > 0) return;
    watchers.eraseIf([](const KIV_EventWatcher& watcher) { return watcher.removed; });
    if (watchers.empty()) watchers.reset();
    noteChange();
  }
  void noteChange() { any = filter.callback || !watchers.empty(); }
};

constinit Observers& observers = kiv::immortal<Observers>();

}  // namespace

bool kiv::events::dispatch(KIV_Event& event) {
  if (!observers.any) return true;
  const ScopedLock lock(watcher_lock);
  if (observers.filter.callback && !observers.filter.callback(observers.filter.userdata, &event)) return false;

  ++observers.dispatch_depth;
  for (size_t i = 0, count = observers.watchers.size(); i < count; ++i) {
    const KIV_EventWatcher watcher = observers.watchers[i];  // A copy: the call may move the array.
    if (!watcher.removed) watcher.callback(watcher.userdata, &event);
  }
  --observers.dispatch_depth;
  observers.tidy();
  return true;
}

void kiv::events::removeFilterAndWatchers() {
  const ScopedLock lock(watcher_lock);
  observers.filter = {};
  for (KIV_EventWatcher& watcher : observers.watchers) watcher.removed = true;
  observers.tidy();
}

void KIV_SetEventFilter(KIV_EventFilter filter, void* userdata) {
  const kiv::ScopedLock lock(watcher_lock);
  observers.filter = {filter, userdata};
  observers.noteChange();
  KIV_FlushEvents(KIV_FIRSTEVENT, KIV_LASTEVENT);
}

KIV_Bool KIV_GetEventFilter(KIV_EventFilter* filter, void** userdata) {
  const kiv::ScopedLock lock(watcher_lock);
  kiv::storeIfWanted(filter, observers.filter.callback);
  kiv::storeIfWanted(userdata, observers.filter.userdata);
  return observers.filter.callback != nullptr;
}

void KIV_AddEventWatch(KIV_EventFilter callback, void* userdata) {
  if (!callback) {
    kiv::invalidParameter("callback");
    return;
  }
  const kiv::ScopedLock lock(watcher_lock);
  if (observers.watchers.push({callback, userdata})) observers.noteChange();
}

void KIV_DelEventWatch(KIV_EventFilter callback, void* userdata) {
  const kiv::ScopedLock lock(watcher_lock);
  KIV_EventWatcher* found = observers.watchers.find([&](const KIV_EventWatcher& watcher) {
    return !watcher.removed && watcher.callback == callback && watcher.userdata == userdata;
  });
  if (!found) return;
  found->removed = true;
  observers.tidy();
}
