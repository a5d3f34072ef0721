// The interface between the joystick core and its drivers. Calls in both directions need the joystick lock.
#pragma once

#include <array>
#include <cstdint>

#include "KIV_gamecontroller.h"
#include "joystick/joystick.h"
#include "joystick/lock.h"

// The joystick input behind one element of a controller.
struct KIV_InputMapping {
  KIV_ControllerBindType kind;
  int target;  // The button or axis; for a hat, its index << 4 | its direction mask.
  bool axis_reversed;
  bool half_axis_positive;
  bool half_axis_negative;
};

// A driver's own idea of how one of its devices maps to a controller.
struct KIV_GamepadMapping {
  std::array<KIV_InputMapping, KIV_CONTROLLERBUTTON_COUNT> buttons;
  std::array<KIV_InputMapping, KIV_CONTROLLERAXIS_COUNT> axes;
};

// The bits of GetCapabilities.
inline constexpr uint32_t KIV_JOYCAP_LED = 1;
inline constexpr uint32_t KIV_JOYCAP_RUMBLE = 2;
inline constexpr uint32_t KIV_JOYCAP_RUMBLE_TRIGGERS = 4;

// An `index` counts the driver's own devices and is below GetCount(). Every slot must be filled.
struct KIV_JoystickDriver {
  int (*Init)();
  int (*GetCount)();
  void (*Detect)();
  const char* (*GetDeviceName)(int index);
  const char* (*GetDevicePath)(int index);
  int (*GetDeviceSteamVirtualGamepadSlot)(int index);
  int (*GetDevicePlayerIndex)(int index);
  void (*SetDevicePlayerIndex)(int index, int player_index);
  KIV_JoystickGUID (*GetDeviceGUID)(int index);
  KIV_JoystickID (*GetDeviceInstanceID)(int index);
  int (*Open)(KIV_Joystick* joystick, int index);
  int (*Rumble)(KIV_Joystick* joystick, uint16_t low_frequency, uint16_t high_frequency);
  int (*RumbleTriggers)(KIV_Joystick* joystick, uint16_t left, uint16_t right);
  uint32_t (*GetCapabilities)(KIV_Joystick* joystick);
  int (*SetLED)(KIV_Joystick* joystick, uint8_t red, uint8_t green, uint8_t blue);
  int (*SendEffect)(KIV_Joystick* joystick, const void* data, int size);
  int (*SetSensorsEnabled)(KIV_Joystick* joystick, bool enabled);
  void (*Update)(KIV_Joystick* joystick);
  void (*Close)(KIV_Joystick* joystick);
  void (*Quit)();
  bool (*GetGamepadMapping)(int index, KIV_GamepadMapping* mapping);
};

namespace kiv::joystick {

// -1 for none. Unlike KIV_JoystickGetPlayerIndex this works inside Open, when the joystick is not listed yet.
int playerIndexOf(KIV_JoystickID instance_id);

}  // namespace kiv::joystick

extern const KIV_JoystickDriver HIDAPI_JoystickDriver;
extern const KIV_JoystickDriver Android_JoystickDriver;
extern const KIV_JoystickDriver VIRTUAL_JoystickDriver;

// What the core asks of the HIDAPI driver beside its table. The two look-ups give 0 for a GUID that it does not list.
void HIDAPI_UpdateAllDevices();
KIV_JoystickType HIDAPI_JoystickTypeForGUID(KIV_JoystickGUID guid);
KIV_GameControllerType HIDAPI_ControllerTypeForGUID(KIV_JoystickGUID guid);

KIV_JoystickID KIV_NextJoystickInstanceID();

// To be called once the device has entered or left the driver's list.
void KIV_PostJoystickAdded(KIV_JoystickID instance_id);
void KIV_PostJoystickRemoved(KIV_JoystickID instance_id);

// For the driver's Open, or later. Without memory the joystick goes without.
void KIV_AddJoystickTouchpad(KIV_Joystick* joystick, int finger_count);
void KIV_AddJoystickSensor(KIV_Joystick* joystick, KIV_SensorType type, float rate);

// Reports drop what has not changed and return 1 when they queued an event. They run the application's watchers, which
// may close the joystick: the driver's Close then runs inside the report. The record stays readable as long as the
// caller is within a kiv::joystick::Lock, as every driver slot is; reports on a closed or null joystick do nothing.
int KIV_PostJoystickAxis(KIV_Joystick* joystick, uint8_t axis, int16_t value);
int KIV_PostJoystickButton(KIV_Joystick* joystick, uint8_t button, uint8_t state);
int KIV_PostJoystickHat(KIV_Joystick* joystick, uint8_t hat, uint8_t value);
int KIV_PostJoystickTouchpad(KIV_Joystick* joystick, int touchpad, int finger, uint8_t state, float x, float y,
                             float pressure);
int KIV_PostJoystickSensor(KIV_Joystick* joystick, KIV_SensorType type, uint64_t timestamp_us, const float* values,
                           int count);
void KIV_PostJoystickBattery(KIV_Joystick* joystick, KIV_JoystickPowerLevel level);
