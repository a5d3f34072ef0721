// One log line per queued event, for debugging.
#pragma once

#include "KIV_events.h"

namespace kiv::events {

// Takes the value of KIV_EVENT_LOGGING, which may be null.
void setLogLevel(const char* hint);

// Logs the event if the level asks for its type.
void logEvent(const KIV_Event& event);

}  // namespace kiv::events
