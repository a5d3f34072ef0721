// The event filter and the watchers.
#pragma once

#include "KIV_events.h"

namespace kiv::events {

// Shows the event to the filter and then to the watchers. False when the filter drops it.
bool dispatch(KIV_Event& event);

// Whether the calling thread is inside the filter or a watcher.
bool isCallerWatching();

// Removes them all, and returns once none of them runs on another thread.
void removeFilterAndWatchers();

}  // namespace kiv::events
