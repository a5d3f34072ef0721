// What the rest of the library calls of the event queue, beside its public functions.
#pragma once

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

// Pushes the event if its type is enabled. True when it was queued.
bool post(KIV_Event event);

}  // namespace kiv::events
