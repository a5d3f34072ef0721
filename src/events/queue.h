// What the rest of the library calls of the event queue, beside its public functions.
#pragma once

#include <cstring>

#include "KIV_events.h"

// KIV_PeepEvents, with the choice of seeing the poll sentinel.
int KIV_AccessEventQueue(KIV_Event* events, int numevents, KIV_EventAction action, KIV_EventType minType,
                         KIV_EventType maxType, bool include_sentinel);

// KIV_PumpEvents, optionally followed by a fresh poll sentinel.
void KIV_PumpEventsEx(bool with_sentinel);

// Pushes an event that carries nothing but its type, if that is enabled. True when it was queued.
bool KIV_PostTypeOnlyEvent(KIV_EventType type);

namespace kiv::events {

// One table look-up without a lock: ask before building an event.
bool isEnabled(KIV_EventType type);

// An event of this type whose other bytes are all zero.
inline KIV_Event blankEvent(KIV_EventType type) {
  KIV_Event event;
  std::memset(&event, 0, sizeof event);
  event.type = type;
  return event;
}

// Pushes the event if its type is enabled. True when it was queued.
bool post(KIV_Event event);

// The same for one of the event's member records; the rest of the event is zero.
template <class Record>
bool post(const Record& record) {
  static_assert(sizeof record <= sizeof(KIV_Event));
  KIV_Event event = blankEvent(record.type);
  std::memcpy(&event, &record, sizeof record);
  return post(event);
}

}  // namespace kiv::events
