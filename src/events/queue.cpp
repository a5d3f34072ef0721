#include "events/queue.h"

#include <cstdlib>
#include <span>
#include <utility>

#include "KIV_log.h"
#include "KIV_timer.h"
#include "base/hints.h"
#include "base/support/failure.h"
#include "base/support/immortal.h"
#include "base/support/lock.h"
#include "base/support/owned.h"
#include "base/support/vector.h"
#include "events/event_list.h"
#include "events/event_log.h"
#include "events/event_state.h"
#include "events/gesture.h"
#include "events/queue_control.h"
#include "events/wait.h"
#include "events/watchers.h"

namespace kiv::events {
namespace {

constexpr int kMaxEvents = 65535;

struct TypeRange {
  KIV_EventType first;
  KIV_EventType last;

  bool contains(const KIV_Event& event) const { return event.type >= first && event.type <= last; }
};

// The copies of window-system messages that the application has been handed.
class MessageHolders {
 public:
  // Null when there is no memory.
  KIV_SysWMMessage* hold(const KIV_SysWMMessage& message) {
    if (in_use_ == holders_.size()) {
      auto holder = make<KIV_SysWMMessage>();
      if (!holder || !holders_.push(std::move(holder))) return nullptr;
    }
    return &(*holders_[in_use_++] = message);
  }
  void recycle() { in_use_ = 0; }

 private:
  Vector<Owned<KIV_SysWMMessage>> holders_;
  size_t in_use_ = 0;
};

struct Queue {
  Mutex lock;  // Held over no application code: neither the allocator's calls of the push, nor the log output.
  bool active = false;
  EventList list;
  MessageHolders messages;
};

constinit Queue& queue = immortal<Queue>();

// Makes sure of a spare entry for the next append. The lock, held on entry and on return, is let go for the allocator.
// False when there is no memory, or when the queue stopped meanwhile.
bool reserve() {
  if (queue.list.hasSpare()) return true;
  EventList::Entry* spare = nullptr;
  {
    const ScopedUnlock unlocked(queue.lock);
    spare = EventList::newSpare();
  }
  if (!spare) return false;
  if (queue.active) {
    queue.list.giveSpare(spare);
    return true;
  }
  const ScopedUnlock unlocked(queue.lock);
  EventList::free(spare);
  return false;
}

int add(std::span<const KIV_Event> events) {
  int added = 0;
  bool full = false;
  {
    const ScopedLock lock(queue.lock);
    if (!queue.active) return -1;
    for (const KIV_Event& event : events) {
      if (!queue.active) break;  // A log output or the allocator stopped the queue.
      if (queue.list.size() >= kMaxEvents) {
        full = true;
        continue;
      }
      if (!reserve()) continue;
      queue.list.append(event);
      ++added;
      if (isLogged(event)) {
        const ScopedUnlock unlocked(queue.lock);
        logEvent(event);
      }
    }
  }
  if (full) fail("Event queue is full (%d events)", kMaxEvents);
  if (added > 0) wakeWaiter();
  return added;
}

void copyOut(const KIV_Event& queued, KIV_Event& copy) {
  copy = queued;
  if (queued.type == KIV_SYSWMEVENT && queued.sys_wm.msg) copy.sys_wm.msg = queue.messages.hold(*queued.sys_wm.msg);
}

// Without an array this only counts. Of the sentinels none but the last counts, and that one only if asked for; the
// others are copied and removed like any event, and the next one overwrites their slot.
int read(KIV_Event* events, int capacity, bool get, TypeRange range, bool include_sentinel) {
  const ScopedLock lock(queue.lock);
  if (!queue.active) return get ? fail("The event system has been shut down") : failed();
  if (get) queue.messages.recycle();

  int count = 0;
  int sentinels_ahead = queue.list.sentinels();
  for (EventList::Entry* next = queue.list.oldest(); next && (!events || count < capacity);) {
    EventList::Entry* entry = std::exchange(next, next->next);
    if (!range.contains(entry->event)) continue;
    if (events) copyOut(entry->event, events[count]);
    if (!entry->is_sentinel || (--sentinels_ahead == 0 && include_sentinel)) ++count;
    if (events && get) queue.list.remove(entry);
  }
  return count;
}

bool wantsStatistics() {
  const HintValue hint("KIV_EVENT_QUEUE_STATISTICS");
  return hint.get() && std::strtol(hint.get(), nullptr, 10) != 0;
}

// Returns the most events that were ever queued at once. The memory is freed with no lock held.
int deactivate() {
  EventList::Entry* entries = nullptr;
  MessageHolders messages;
  int peak = 0;
  {
    const ScopedLock lock(queue.lock);
    peak = queue.list.peakSize();
    queue.active = false;
    entries = queue.list.detach();
    messages = std::move(queue.messages);
  }
  EventList::free(entries);
  return peak;
}

}  // namespace

bool isSentinelQueued() { return queue.list.sentinels() > 0; }

void retainEvents(KIV_EventFilter keep, void* userdata) {
  const ScopedLock lock(queue.lock);
  queue.list.removeIf([&](KIV_Event& event) {
    const ScopedUnlock unlocked(queue.lock);
    return keep(userdata, &event) == 0;
  });
}

bool post(KIV_Event event) { return isEnabled(event.type) && KIV_PushEvent(&event) > 0; }

}  // namespace kiv::events

using namespace kiv::events;

void KIV_EventLoopStart() {
  for (const KIV_EventType type : {KIV_TEXTINPUT, KIV_TEXTEDITING, KIV_SYSWMEVENT}) KIV_EventState(type, KIV_DISABLE);
  const kiv::ScopedLock lock(queue.lock);
  queue.active = true;
}

void KIV_EventLoopStop() {
  const int peak = deactivate();
  if (wantsStatistics()) KIV_Log("KIV EVENT QUEUE: Maximum events in-flight: %d\n", peak);
  enableAllTypes();
  removeFilterAndWatchers();
}

int KIV_AccessEventQueue(KIV_Event* events, int numevents, KIV_EventAction action, KIV_EventType minType,
                         KIV_EventType maxType, bool include_sentinel) {
  switch (action) {
    case KIV_EVENTACTION_ADD:
      if (numevents <= 0) return add({});
      return events ? add({events, static_cast<size_t>(numevents)}) : kiv::invalidParameter("events");
    case KIV_EVENTACTION_PEEK:
    case KIV_EVENTACTION_GET:
      return read(events, numevents, action == KIV_EVENTACTION_GET, {minType, maxType}, include_sentinel);
    default: return kiv::invalidParameter("action");
  }
}

bool KIV_PostTypeOnlyEvent(KIV_EventType type) { return post(blankEvent(type)); }

int KIV_PushEvent(KIV_Event* event) {
  if (!event) return kiv::invalidParameter("event");
  event->common.timestamp = KIV_GetTicks();
  if (!dispatch(*event)) return 0;
  if (add({event, 1}) < 1) return -1;
  KIV_GestureProcessEvent(*event);
  return 1;
}

int KIV_PeepEvents(KIV_Event* events, int numevents, KIV_EventAction action, KIV_EventType minType,
                   KIV_EventType maxType) {
  return KIV_AccessEventQueue(events, numevents, action, minType, maxType, false);
}

KIV_Bool KIV_HasEvent(KIV_EventType type) { return KIV_HasEvents(type, type); }

KIV_Bool KIV_HasEvents(KIV_EventType minType, KIV_EventType maxType) {
  return KIV_PeepEvents(nullptr, 0, KIV_EVENTACTION_PEEK, minType, maxType) > 0;
}

void KIV_FlushEvent(KIV_EventType type) { KIV_FlushEvents(type, type); }

void KIV_FlushEvents(KIV_EventType minType, KIV_EventType maxType) {
  const kiv::ScopedLock lock(queue.lock);
  queue.list.removeIf([range = TypeRange{minType, maxType}](const KIV_Event& event) { return range.contains(event); });
}

void KIV_FilterEvents(KIV_EventFilter callback, void* userdata) {
  if (!callback) {
    kiv::invalidParameter("callback");
    return;
  }
  retainEvents(callback, userdata);
}
