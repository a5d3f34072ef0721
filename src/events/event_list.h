// The storage behind the event queue: a list, oldest first, whose entries are recycled. It does no locking.
#pragma once

#include <atomic>
#include <cstdint>

#include "KIV_events.h"

namespace kiv::events {

struct KIV_EventQueueEntry {
  KIV_Event event;
  KIV_SysWMMessage message;  // What a KIV_SYSWMEVENT points to.
  bool is_sentinel;          // As added: a callback may change the event's type afterwards.
  uint64_t serial;           // Rises along the list.
  KIV_EventQueueEntry* previous;
  KIV_EventQueueEntry* next;
};

class EventList {
 public:
  using Entry = KIV_EventQueueEntry;

  Entry* oldest() const { return head_; }
  int size() const { return size_; }
  int peakSize() const { return peak_size_; }

  // The one thing that may be asked without the queue's lock.
  int sentinels() const { return sentinels_; }

  // An entry for the next append, which append() takes from those given here. The allocation is the caller's, so
  // that it can hold no lock over the allocator.
  bool hasSpare() const { return spare_ != nullptr; }
  static Entry* newSpare();
  void giveSpare(Entry* entry);
  // Needs a spare.
  void append(const KIV_Event& event);

  void remove(Entry* entry);

  // Asks `doomed` about each event that is in the list now, showing it a copy to change as it likes; a kept event
  // takes the copy's value. It may let go of the queue's lock, so that others add and remove events meanwhile.
  template <class Predicate>
  void removeIf(Predicate doomed) {
    const uint64_t end = next_serial_;
    for (Entry* entry = head_; entry && entry->serial < end;) {
      const uint64_t serial = entry->serial;
      const uint64_t removals = removals_;
      KIV_Event event = entry->event;
      const bool unwanted = doomed(event);
      if (removals != removals_) {
        entry = firstFrom(serial);
        if (!entry || entry->serial != serial) continue;
      }
      Entry* next = entry->next;
      if (unwanted) {
        remove(entry);
      } else {
        entry->event = event;
      }
      entry = next;
    }
  }

  // Empties the list, and hands over all its memory to be freed, by free(), where the allocator may be called.
  [[nodiscard]] Entry* detach();
  static void free(Entry* entries);

 private:
  Entry* firstFrom(uint64_t serial) const;

  Entry* head_ = nullptr;
  Entry* tail_ = nullptr;
  Entry* spare_ = nullptr;
  int size_ = 0;
  int peak_size_ = 0;
  std::atomic<int> sentinels_ = 0;
  uint64_t next_serial_ = 0;
  uint64_t removals_ = 0;
};

}  // namespace kiv::events
