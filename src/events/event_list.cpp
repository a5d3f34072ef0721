/*
 * Entries move between the list and a chain of spares: append() takes a spare, stamps it with a
 * rising serial and links it at the tail, and remove() puts it back, so neither calls the
 * allocator.
 */
#include "events/event_list.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "KIV_memory.h"

static_assert(sizeof(KIV_Event) == 56);
static_assert(sizeof(KIV_SysWMMessage) == 12);
static_assert(offsetof(KIV_KeyboardEvent, keysym) == 16);
static_assert(offsetof(KIV_JoyAxisEvent, value) == 14);

namespace kiv::events {

EventList::Entry* EventList::newSpare() { return static_cast<Entry*>(KIV_calloc(1, sizeof(Entry))); }

void EventList::giveSpare(Entry* entry) { entry->next = std::exchange(spare_, entry); }

void EventList::append(const KIV_Event& event) {
  Entry* entry = std::exchange(spare_, spare_->next);

  entry->event = event;
  if (event.type == KIV_SYSWMEVENT && event.sys_wm.msg) {
    // Copies the message into the entry, so that the queued event does not point to the caller's
    // memory.
    entry->message = *event.sys_wm.msg;
    entry->event.sys_wm.msg = &entry->message;
  }
  entry->is_sentinel = event.type == KIV_POLL_SENTINEL_EVENT;
  if (entry->is_sentinel) ++sentinels_;

  entry->serial = next_serial_++;
  entry->previous = tail_;
  entry->next = nullptr;
  (tail_ ? tail_->next : head_) = entry;
  tail_ = entry;
  peak_size_ = std::max(peak_size_, ++size_);
}

void EventList::remove(Entry* entry) {
  (entry->previous ? entry->previous->next : head_) = entry->next;
  (entry->next ? entry->next->previous : tail_) = entry->previous;
  if (entry->is_sentinel) --sentinels_;
  --size_;
  // Tells removeIf() that the list changed while its callback ran, so its entry must be looked up
  // again.
  ++removals_;
  entry->next = std::exchange(spare_, entry);
}

// Each removal adds to the spares, so that chain ends up holding everything.
EventList::Entry* EventList::detach() {
  while (head_) remove(head_);
  peak_size_ = 0;
  return std::exchange(spare_, nullptr);
}

void EventList::free(Entry* entries) {
  while (entries) KIV_free(std::exchange(entries, entries->next));
}

EventList::Entry* EventList::firstFrom(uint64_t serial) const {
  Entry* entry = head_;
  while (entry && entry->serial < serial) entry = entry->next;
  return entry;
}

}  // namespace kiv::events
