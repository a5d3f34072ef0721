/*
 * Starts and stops the event subsystem: the hints come first, then the queue, then the signal
 * handlers, and the stop undoes them in reverse.
 */
#include "base/hints.h"
#include "base/subsystems.h"
#include "events/event_log.h"
#include "events/hint_table.h"
#include "events/pump.h"
#include "events/queue_control.h"
#include "events/quit_signal.h"

using namespace kiv::events;

namespace {

constexpr HintRow kHints[] = {
    {"KIV_AUTO_UPDATE_JOYSTICKS", [](const char* value) { auto_update_joysticks = KIV_HintValueToBool(value, true); }},
    {"KIV_AUTO_UPDATE_SENSORS", [](const char* value) { auto_update_sensors = KIV_HintValueToBool(value, true); }},
    {"KIV_EVENT_LOGGING", setLogLevel},
    {"KIV_POLL_SENTINEL",
     [](const char* value) { KIV_EventState(KIV_POLL_SENTINEL_EVENT, KIV_HintValueToBool(value, true)); }},
};

}  // namespace

int KIV_StartEventSubsystem() {
  // KIV_EventLoopStop enables every event type, the sentinel's included, so each start needs that
  // hint applied anew.
  follow(kHints);
  KIV_EventLoopStart();
  KIV_InstallQuitSignalHandlers();
  return 0;
}

void KIV_StopEventSubsystem() {
  KIV_RemoveQuitSignalHandlers();
  KIV_EventLoopStop();
  unfollow(kHints);
}
