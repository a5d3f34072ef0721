// The interface of the drivers for single controller models. All calls come with the joystick lock held.
#pragma once

#include <array>
#include <cstdint>

#include "base/support/failure.h"
#include "joystick/hidapi/device.h"

namespace kiv::hidapi {

// A device on offer to the drivers.
struct Candidate : DeviceIds {
  // Null when another joystick driver only asks. A driver that says yes is asked again once the handle is open.
  HIDAPI_Device* device = nullptr;
  const char* name = "";
  KIV_GameControllerType controller_type = KIV_GAMECONTROLLERTYPE_UNKNOWN;

  bool canProbe() const { return device && device->handle; }
};

namespace detail {

template <class... Arguments>
int refuse(Arguments...) {
  return unsupported();
}
template <class... Arguments>
void ignore(Arguments...) {}

template <auto Function>
struct OnContext;
template <class Result, class Context, class... Arguments, Result (*Function)(Context&, Arguments...)>
struct OnContext<Function> {
  static Result call(HIDAPI_Device& device, Arguments... arguments) {
    return Function(static_cast<Context&>(*device.context), arguments...);
  }
};

}  // namespace detail

// Makes an operation of a function that takes the driver's own context in place of the device.
template <auto Function>
inline constexpr auto kOnContext = &detail::OnContext<Function>::call;

// An IsSupportedDevice that takes a whole family.
template <KIV_GameControllerType kType>
bool isOfType(const Candidate& device) {
  return device.controller_type == kType;
}

// A GetCapabilities that is the same for all of a driver's devices.
template <uint32_t kCapabilities>
uint32_t always(HIDAPI_Device&, KIV_Joystick*) {
  return kCapabilities;
}

}  // namespace kiv::hidapi

// An operation that a driver leaves out does nothing, or answers "not supported".
struct HIDAPI_DeviceDriver {
  // The hints that switch it on: its own, then those whose value is the default of the one before.
  std::array<const char*, 3> keys{};
  bool follows_master_key = true;  // The last default is KIV_JOYSTICK_HIDAPI, not off.

  bool (*IsSupportedDevice)(const kiv::hidapi::Candidate&) = nullptr;
  // Makes the context and, as a rule, attaches a joystick. On failure the core cleans up.
  bool (*InitDevice)(HIDAPI_Device&) = nullptr;
  int (*GetDevicePlayerIndex)(HIDAPI_Device&, KIV_JoystickID) = [](HIDAPI_Device&, KIV_JoystickID) { return -1; };
  void (*SetDevicePlayerIndex)(HIDAPI_Device&, KIV_JoystickID, int player_index) = kiv::hidapi::detail::ignore;
  // Reads what has arrived, whether a joystick is open or not. False when the device is gone.
  bool (*UpdateDevice)(HIDAPI_Device&) = nullptr;
  bool (*OpenJoystick)(HIDAPI_Device&, KIV_Joystick*) = nullptr;
  int (*Rumble)(HIDAPI_Device&, KIV_Joystick*, uint16_t low, uint16_t high) = kiv::hidapi::detail::refuse;
  int (*RumbleTriggers)(HIDAPI_Device&, KIV_Joystick*, uint16_t left, uint16_t right) = kiv::hidapi::detail::refuse;
  uint32_t (*GetCapabilities)(HIDAPI_Device&, KIV_Joystick*) = kiv::hidapi::always<0>;
  int (*SetLED)(HIDAPI_Device&, KIV_Joystick*, uint8_t red, uint8_t green, uint8_t blue) = kiv::hidapi::detail::refuse;
  int (*SendEffect)(HIDAPI_Device&, KIV_Joystick*, const void* data, int size) = kiv::hidapi::detail::refuse;
  int (*SetSensorsEnabled)(HIDAPI_Device&, KIV_Joystick*, bool enabled) = kiv::hidapi::detail::refuse;
  void (*CloseJoystick)(HIDAPI_Device&, KIV_Joystick*) = kiv::hidapi::detail::ignore;
  // After the joysticks have gone and before the handle closes, even when InitDevice could not make the context.
  void (*FreeDevice)(HIDAPI_Device&) = kiv::hidapi::detail::ignore;
};

extern const HIDAPI_DeviceDriver HIDAPI_DriverCombined;
extern const HIDAPI_DeviceDriver HIDAPI_DriverGameCube;
extern const HIDAPI_DeviceDriver HIDAPI_DriverJoyCons;
extern const HIDAPI_DeviceDriver HIDAPI_DriverLuna;
extern const HIDAPI_DeviceDriver HIDAPI_DriverNintendoClassic;
extern const HIDAPI_DeviceDriver HIDAPI_DriverPS3;
extern const HIDAPI_DeviceDriver HIDAPI_DriverPS3ThirdParty;
extern const HIDAPI_DeviceDriver HIDAPI_DriverPS4;
extern const HIDAPI_DeviceDriver HIDAPI_DriverPS5;
extern const HIDAPI_DeviceDriver HIDAPI_DriverShield;
extern const HIDAPI_DeviceDriver HIDAPI_DriverStadia;
extern const HIDAPI_DeviceDriver HIDAPI_DriverSteam;
extern const HIDAPI_DeviceDriver HIDAPI_DriverSteamDeck;
extern const HIDAPI_DeviceDriver HIDAPI_DriverSwitch;
extern const HIDAPI_DeviceDriver HIDAPI_DriverWii;
extern const HIDAPI_DeviceDriver HIDAPI_DriverXbox360;
extern const HIDAPI_DeviceDriver HIDAPI_DriverXbox360W;
extern const HIDAPI_DeviceDriver HIDAPI_DriverXboxOne;
