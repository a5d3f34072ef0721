// One log line per queued event, for debugging.
#pragma once

#include "KIV_events.h"

namespace kiv::events {

// Takes the value of KIV_EVENT_LOGGING, which may be null.
void setLogLevel(const char* hint);

// Whether the level asks for the event's type.
bool isLogged(const KIV_Event& event);

// Logs the event if the level asks for its type.
void logEvent(const KIV_Event& event);

}  // namespace kiv::events
