// What only the event subsystem itself does to the queue.
#pragma once

#include "KIV_events.h"

void KIV_EventLoopStart();

// Drops the queued events, the filter and the watchers, and enables every type. A later push fails.
void KIV_EventLoopStop();

namespace kiv::events {

// Whether a round of polling is under way.
bool isSentinelQueued();

// KIV_FilterEvents for a callback that does not push, and so needs no watcher lock.
void retainEvents(KIV_EventFilter keep, void* userdata);

}  // namespace kiv::events
