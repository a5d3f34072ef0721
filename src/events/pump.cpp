/*
 * Gathers input for the queue in a fixed order: keys, the video driver's messages, polled devices,
 * then a caught quit signal. A sentinel, if asked for and enabled, goes in last, behind what this
 * round has queued.
 */
#include "events/pump.h"

#include "events/device_calls.h"
#include "events/keyboard.h"
#include "events/queue.h"
#include "events/queue_control.h"
#include "events/quit_signal.h"
#include "events/video_calls.h"
#include "events/video_records.h"

using namespace kiv::events;

bool kiv::events::pumpUpdatesJoysticks() {
  if (!auto_update_joysticks) return false;
  for (KIV_EventType type = KIV_JOYAXISMOTION; type <= KIV_JOYBATTERYUPDATED; ++type) {
    if (isEnabled(type)) return true;
  }
  return false;
}

bool kiv::events::pumpUpdatesSensors() { return auto_update_sensors && isEnabled(KIV_SENSORUPDATE); }

void kiv::events::removeSentinel() {
  if (!isSentinelQueued()) return;
  KIV_Event sentinel;
  // One slot is enough for several sentinels: the read removes the earlier ones without counting
  // them.
  KIV_AccessEventQueue(&sentinel, 1, KIV_EVENTACTION_GET, KIV_POLL_SENTINEL_EVENT, KIV_POLL_SENTINEL_EVENT, true);
}

void KIV_PumpEventsEx(bool with_sentinel) {
  KIV_ReleaseAutoKeys();
  if (KIV_VideoDevice* device = KIV_CurrentVideoDevice()) device->PumpEvents(device);
  if (pumpUpdatesJoysticks()) KIV_JoystickUpdate();
  if (pumpUpdatesSensors()) KIV_SensorUpdate();
  KIV_CheckPendingQuitSignal();

  if (with_sentinel && isEnabled(KIV_POLL_SENTINEL_EVENT)) {
    // An old sentinel would stand ahead of this round's events and mark the end too early.
    removeSentinel();
    KIV_PostTypeOnlyEvent(KIV_POLL_SENTINEL_EVENT);
  }
}

void KIV_PumpEvents() { KIV_PumpEventsEx(false); }
