// What the files of the joystick core, and the controller layer on top of it, share. All of it needs the joystick lock.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <type_traits>

#include "KIV_events.h"
#include "base/support/open_list.h"
#include "joystick/driver.h"

namespace kiv::joystick {

// Reports carry 8-bit numbers, so further axes, buttons and hats stay silent.
inline constexpr int kMaxReportedInputs = 256;

// A device as its driver numbers it. Good until the next call that can add or remove one.
struct Device {
  const KIV_JoystickDriver* driver;
  int index;

  const char* name() const { return driver->GetDeviceName(index); }
  const char* path() const { return driver->GetDevicePath(index); }
  KIV_JoystickGUID guid() const { return driver->GetDeviceGUID(index); }
  KIV_JoystickID instanceId() const { return driver->GetDeviceInstanceID(index); }
  int gamepadSlot() const { return driver->GetDeviceSteamVirtualGamepadSlot(index); }
};

}  // namespace kiv::joystick

// Device indexes run through the drivers in this order.
inline constexpr std::array KIV_JoystickDriverList = {&HIDAPI_JoystickDriver, &Android_JoystickDriver,
                                                      &VIRTUAL_JoystickDriver};

// Sets the error text when the index is bad.
std::optional<kiv::joystick::Device> KIV_ResolveJoystickDriver(int device_index);

// -1 when the device is gone.
int KIV_DeviceIndexForInstance(KIV_JoystickID instance_id);

bool KIV_DriverGamepadMapping(int device_index, KIV_GamepadMapping* mapping);

// Whoever held the index moves to the first free one. A negative index takes the device's away.
void KIV_AssignPlayerIndex(int player_index, KIV_JoystickID instance_id);

// Reports every input as being at rest.
void KIV_ReleaseJoystickInputs(KIV_Joystick* joystick);

// Whether the application is in the background and has not asked for input there.
bool KIV_ShouldDropJoystickInput();

namespace kiv::joystick {

extern constinit OpenList<KIV_Joystick> open_joysticks;

// From the start of the subsystem, before its drivers start, until its stop begins.
bool isRunning();

std::optional<Device> deviceOf(KIV_JoystickID instance_id);

// The core remembers the order of the devices, since a driver reports a removal only after the fact.
void rememberDevices();
void forgetDevices();

int firstFreePlayerIndex();
void releasePlayerIndex(KIV_JoystickID instance_id);
void forgetPlayers();

// Ends rumble that has run its time, and repeats rumble that lasts.
void serviceRumble(KIV_Joystick& joystick);
void stopTimedRumble(KIV_Joystick& joystick);

// KIV_EventState for a run of types; the query asks whether any of them is enabled.
int eventStateOfRange(KIV_EventType first, KIV_EventType last, int state);

// Pushes an event that carries only a device index or an instance id, even if its type is disabled.
void pushDeviceEvent(KIV_EventType type, int32_t which);

// False while the joystick is still being opened, and once its close has begun.
inline bool isLive(const KIV_Joystick* joystick) { return joystick && joystick->ref_count > 0; }

// KIV_IsJoystickValid with the error text.
bool validate(const KIV_Joystick* joystick);

template <class Action, class Subject>
using ResultOf = std::remove_cvref_t<std::invoke_result_t<Action, Subject&>>;

// The frames of the exported functions: lock, check the first argument, and run `action` on what it stands for.
template <class Action, class Result = ResultOf<Action, KIV_Joystick>>
Result withJoystick(KIV_Joystick* joystick, std::type_identity_t<Result> failure, Action action) {
  const Lock lock;
  return validate(joystick) ? std::invoke(action, *joystick) : failure;
}

template <class Action, class Result = ResultOf<Action, const Device>>
Result withDevice(int device_index, std::type_identity_t<Result> failure, Action action) {
  const Lock lock;
  const std::optional<Device> device = KIV_ResolveJoystickDriver(device_index);
  return device ? std::invoke(action, *device) : failure;
}

}  // namespace kiv::joystick
