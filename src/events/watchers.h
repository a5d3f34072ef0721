// The event filter and the watchers.
#pragma once

#include "KIV_events.h"
#include "base/support/lock.h"

namespace kiv::events {

// Held while the filter and the watchers run. Whoever needs the queue's lock too takes this one first.
inline constinit TrackedMutex watcher_lock;

// Shows the event to the filter and then to the watchers. False when the filter drops it.
bool dispatch(KIV_Event& event);

void removeFilterAndWatchers();

}  // namespace kiv::events
