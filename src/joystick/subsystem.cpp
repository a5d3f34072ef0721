// The start, the update and the stop of the joystick subsystem.
#include <algorithm>
#include <atomic>

#include "KIV_hints.h"
#include "KIV_init.h"
#include "KIV_keyboard.h"
#include "base/hints.h"
#include "base/subsystems.h"
#include "base/support/failure.h"
#include "events/queue.h"
#include "joystick/controller/controller.h"
#include "joystick/controller/mappings.h"
#include "joystick/core.h"
#include "joystick/device_lists.h"
#include "joystick/outside_calls.h"
#include "joystick/virtual_gamepad_info.h"

using namespace kiv::joystick;

namespace {

// Brings the joystick subsystem up, runs it once per update and takes it down. Startup loads
// mappings, hooks the hint and starts the drivers; KIV_JoystickUpdate then lets the drivers
// report, services each open joystick and looks for new devices; shutdown closes everything before
// the drivers quit. The `running` flag, changed only under the lock, tells the three apart.
constexpr char kBackgroundEventsHint[] = "KIV_JOYSTICK_ALLOW_BACKGROUND_EVENTS";

constinit bool running = false;
// Atomic because the hint callback writes it without taking the lock.
constinit std::atomic<bool> allow_background_events = false;

void KIV_JoystickBackgroundEventsChanged(void*, const char*, const char*, const char* value) {
  allow_background_events = KIV_HintValueToBool(value, false);
}

void refreshSteamHandle(KIV_Joystick& joystick) {
  if (!joystick.is_game_controller) return;
  const uint64_t handle = steamHandleOf(joystick.instance_id);
  // Stores the new handle and compares the old one in a single step, so an event goes out only for
  // a change.
  if (std::exchange(joystick.steam_handle, handle) == handle) return;
  pushDeviceEvent(KIV_CONTROLLERSTEAMHANDLEUPDATED, joystick.instance_id);
}

// Each step can run application code that closes the joystick.
void update(KIV_Joystick& joystick) {
  // The walk over the open joysticks may reach one that was closed while an earlier one was
  // updated.
  if (!joystick.attached || !isLive(&joystick)) return;
  joystick.driver->Update(&joystick);
  if (joystick.delayed_guide) KIV_SendDelayedGuideRelease(&joystick);
  serviceRumble(joystick);
}

void closeAll() {
  // Searches afresh after each close, so no position in the list is kept across it. Setting the
  // count to 1 makes one close final, however often the joystick was opened.
  while (KIV_Joystick* joystick = open_joysticks.find([](const KIV_Joystick& open) { return isLive(&open); })) {
    joystick->ref_count = 1;
    KIV_JoystickClose(joystick);
  }
}

}  // namespace

namespace kiv::joystick {

bool isRunning() { return running; }

int eventStateOfRange(KIV_EventType first, KIV_EventType last, int state) {
  for (KIV_EventType type = first; type <= last; ++type) {
    // Only a query may stop at the first enabled type; a change has to reach the whole range.
    if (KIV_EventState(type, state) == KIV_ENABLE && state == KIV_QUERY) return KIV_ENABLE;
  }
  return state == KIV_QUERY ? KIV_DISABLE : state;
}

void pushDeviceEvent(KIV_EventType type, int32_t which) {
  KIV_Event event = events::blankEvent(type);
  event.joy_device.which = which;
  outbox().push(event);
}

}  // namespace kiv::joystick

int KIV_JoystickStartup() {
  if (KIV_InitSubSystem(KIV_INIT_EVENTS) < 0) return kiv::failed();
  const Lock lock;
  // Must precede the failure path below, as KIV_JoystickShutdown does nothing unless this is set.
  running = true;
  KIV_LoadInitialMappings();
  watchDeviceLists();
  KIV_AddHintCallback(kBackgroundEventsHint, KIV_JoystickBackgroundEventsChanged, nullptr);
  KIV_VirtualGamepadInfoStartup();

  bool any_driver = false;
  // |= does not short-circuit, so each driver gets its Init even after one has succeeded. One
  // success is enough.
  for (const KIV_JoystickDriver* driver : KIV_JoystickDriverList) any_driver |= driver->Init() >= 0;
  if (!any_driver) {
    const kiv::KeepError reason;
    KIV_JoystickShutdown();
    return kiv::failed();
  }
  rememberDevices();
  return 0;
}

void KIV_JoystickShutdown() {
  {
    const Lock lock;
    // Makes a second shutdown, or one without a start, do nothing.
    if (!std::exchange(running, false)) return;
    KIV_GameControllerShutdown();  // Controllers can be opened without their own subsystem.
    closeAll();
    // Joysticks are closed by now, since they call into their drivers. The drivers quit in the
    // reverse order of their Init.
    std::for_each(KIV_JoystickDriverList.rbegin(), KIV_JoystickDriverList.rend(), [](auto* driver) { driver->Quit(); });
    forgetDevices();
    forgetPlayers();
    KIV_VirtualGamepadInfoShutdown();
    KIV_FreeControllerMappings();
  }
  // With the lock let go, since the library's hint callbacks and the controllers' watcher take it, and a removal waits
  // for the calls under way on other threads.
  KIV_DelEventWatch(KIV_GameControllerEventWatcher, nullptr);
  KIV_DelHintCallback(kBackgroundEventsHint, KIV_JoystickBackgroundEventsChanged, nullptr);
  freeDeviceLists();
  outbox().release();
  KIV_ReleaseControllerTranslations();
  KIV_QuitSubSystem(KIV_INIT_EVENTS);
}

void KIV_JoystickUpdate() {
  if (!KIV_WasInit(KIV_INIT_JOYSTICK)) return;
  const Lock lock;
  // Asked again under the lock, as another thread may have shut down since the test above.
  if (!running) return;
  if (KIV_ReloadVirtualGamepadInfo()) open_joysticks.forEach(refreshSteamHandle);
  HIDAPI_UpdateAllDevices();
  open_joysticks.forEach(update);
  for (const KIV_JoystickDriver* driver : KIV_JoystickDriverList) {
    // Tested for each driver, since a Detect that lets go of the lock leaves room for a shutdown.
    if (running) driver->Detect();
  }
}

int KIV_JoystickEventState(int state) { return eventStateOfRange(KIV_JOYAXISMOTION, KIV_JOYBATTERYUPDATED, state); }

bool KIV_ShouldDropJoystickInput() {
  // All three must hold, so an application without windows gets its input without setting the
  // hint.
  return !allow_background_events && KIV_AnyWindowExists() && !KIV_GetKeyboardFocus();
}
