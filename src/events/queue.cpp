#include "events/queue.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <utility>

#include "KIV_log.h"
#include "KIV_timer.h"
#include "base/hints.h"
#include "base/support/failure.h"
#include "base/support/immortal.h"
#include "base/support/lock.h"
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

// The copies of window-system messages that the application has been handed. They form a chain, so that holders
// made with the queue's lock let go join it under the lock without an allocation.
class MessageHolders {
 public:
  struct Holder {
    KIV_SysWMMessage message;
    Holder* next;
  };

  // Null when every holder is in use.
  KIV_SysWMMessage* hold(const KIV_SysWMMessage& message) {
    Holder* holder = free_;
    if (!holder) return nullptr;
    free_ = holder->next;
    holder->message = message;
    return &holder->message;
  }
  int spare() const {
    int count = 0;
    for (const Holder* holder = free_; holder; holder = holder->next) ++count;
    return count;
  }
  void recycle() { free_ = first_; }
  void adopt(Holder* chain) {
    Holder** end = &first_;
    while (*end) end = &(*end)->next;
    *end = chain;
    if (!free_) free_ = chain;
  }
  [[nodiscard]] Holder* detach() {
    free_ = nullptr;
    return std::exchange(first_, nullptr);
  }

  // As many as there is memory for, up to `count`.
  static Holder* make(int count) {
    Holder* chain = nullptr;
    for (; count > 0; --count) {
      auto* holder = static_cast<Holder*>(KIV_calloc(1, sizeof(Holder)));
      if (!holder) break;
      holder->next = std::exchange(chain, holder);
    }
    return chain;
  }
  static void free(Holder* chain) {
    while (chain) KIV_free(std::exchange(chain, chain->next));
  }

 private:
  Holder* first_ = nullptr;
  Holder* free_ = nullptr;  // The first one not in use; those after it are not in use either.
};

struct Queue {
  Mutex lock;  // Held over no application code: neither the allocator, nor the log output, nor an error report.
  bool active = false;
  uint64_t starts = 0;  // Tells a call that let go of the lock whether the queue stopped, and maybe started again.
  EventList list;
  MessageHolders messages;
};

constinit Queue& queue = immortal<Queue>();

// Makes sure of a spare entry for the next append. The lock, held on entry and on return, is let go for the allocator.
// False when there is no memory, or when the queue stopped meanwhile.
bool reserve(uint64_t start) {
  if (queue.list.hasSpare()) return true;
  EventList::Entry* spare = nullptr;
  {
    const ScopedUnlock unlocked(queue.lock);
    spare = EventList::newSpare();
  }
  if (!spare) return false;
  if (queue.active && queue.starts == start) {
    queue.list.giveSpare(spare);
    return true;
  }
  const ScopedUnlock unlocked(queue.lock);
  EventList::free(spare);
  return false;
}

// -1 when the queue is stopped, or was stopped meanwhile by the allocator or a log output.
int add(std::span<const KIV_Event> events) {
  int added = 0;
  bool full = false;
  {
    const ScopedLock lock(queue.lock);
    const uint64_t start = queue.starts;
    for (const KIV_Event& event : events) {
      if (!queue.active || queue.starts != start) return -1;
      if (!reserve(start)) continue;
      if (queue.list.size() >= kMaxEvents) {
        full = true;
        continue;
      }
      queue.list.append(event);
      ++added;
      if (isLogged(event)) {
        const ScopedUnlock unlocked(queue.lock);
        logEvent(event);
      }
    }
    if (!queue.active || queue.starts != start) return -1;
  }
  if (full) fail("Event queue is full (%d events)", kMaxEvents);
  if (added > 0) wakeWaiter();
  return added;
}

// Visits, oldest first, the entries that a read into `capacity` slots copies, with the slot of each. Of the sentinels
// none but the last counts, and that one only if asked for; the others are copied and removed like any event, and the
// next one overwrites their slot. Without slots (a negative capacity) it visits all that match. Returns the count.
template <class Visit>
int walk(int capacity, TypeRange range, bool include_sentinel, Visit visit) {
  int count = 0;
  int sentinels_ahead = queue.list.sentinels();
  for (EventList::Entry* next = queue.list.oldest(); next && (capacity < 0 || count < capacity);) {
    EventList::Entry* entry = std::exchange(next, next->next);
    if (!range.contains(entry->event)) continue;
    const bool counts = !entry->is_sentinel || (--sentinels_ahead == 0 && include_sentinel);
    visit(*entry, count);
    count += counts;
  }
  return count;
}

bool carriesMessage(const KIV_Event& event) { return event.type == KIV_SYSWMEVENT && event.sys_wm.msg; }

// Without an array this only counts. A copy of a window-system message needs a holder, which is made with the lock let
// go; without memory for it, the event is handed out without its message.
int read(KIV_Event* events, int capacity, bool get, TypeRange range, bool include_sentinel) {
  MessageHolders::Holder* made = nullptr;
  for (bool grown = false;; grown = true) {
    int missing = 0;
    {
      const ScopedLock lock(queue.lock);
      if (!queue.active) break;
      if (made) queue.messages.adopt(std::exchange(made, nullptr));
      if (get) queue.messages.recycle();
      if (events && !grown) {
        walk(std::max(capacity, 0), range, include_sentinel,
             [&](const EventList::Entry& entry, int) { missing += carriesMessage(entry.event); });
        missing -= queue.messages.spare();
      }
      if (missing <= 0) {
        return walk(events ? std::max(capacity, 0) : -1, range, include_sentinel,
                    [&](EventList::Entry& entry, int slot) {
                      if (!events) return;
                      events[slot] = entry.event;
                      if (carriesMessage(entry.event))
                        events[slot].sys_wm.msg = queue.messages.hold(*entry.event.sys_wm.msg);
                      if (get) queue.list.remove(&entry);
                    });
      }
    }
    made = MessageHolders::make(missing);
  }
  MessageHolders::free(made);
  return get ? fail("The event system has been shut down") : failed();
}

bool wantsStatistics() {
  const HintValue hint("KIV_EVENT_QUEUE_STATISTICS");
  return hint.get() && std::strtol(hint.get(), nullptr, 10) != 0;
}

// Returns the most events that were ever queued at once. The memory is freed with no lock held.
int deactivate() {
  EventList::Entry* entries = nullptr;
  MessageHolders::Holder* messages = nullptr;
  int peak = 0;
  {
    const ScopedLock lock(queue.lock);
    peak = queue.list.peakSize();
    queue.active = false;
    entries = queue.list.detach();
    messages = queue.messages.detach();
  }
  EventList::free(entries);
  MessageHolders::free(messages);
  return peak;
}

}  // namespace

bool isSentinelQueued() { return queue.list.sentinels() > 0; }

// The callback sees a window-system message in a copy of its own: with the lock let go, the queued one may be freed.
void retainEvents(KIV_EventFilter keep, void* userdata) {
  const ScopedLock lock(queue.lock);
  queue.list.removeIf([&](KIV_Event& event) {
    KIV_SysWMMessage message;
    KIV_SysWMMessage* queued_message = nullptr;
    if (carriesMessage(event)) {
      queued_message = event.sys_wm.msg;
      message = *queued_message;
      event.sys_wm.msg = &message;
    }
    const ScopedUnlock unlocked(queue.lock);
    const bool unwanted = keep(userdata, &event) == 0;
    if (event.type == KIV_SYSWMEVENT && event.sys_wm.msg == &message) event.sys_wm.msg = queued_message;
    return unwanted;
  });
}

bool post(KIV_Event event) { return isEnabled(event.type) && KIV_PushEvent(&event) > 0; }

}  // namespace kiv::events

using namespace kiv::events;

void KIV_EventLoopStart() {
  for (const KIV_EventType type : {KIV_TEXTINPUT, KIV_TEXTEDITING, KIV_SYSWMEVENT}) KIV_EventState(type, KIV_DISABLE);
  const kiv::ScopedLock lock(queue.lock);
  queue.active = true;
  ++queue.starts;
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
