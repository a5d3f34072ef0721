// A pair of Joy-Cons: every operation goes to the drivers of the two halves, which share the pair's joystick.
#include "joystick/hidapi/device_driver.h"

using namespace kiv::hidapi;

namespace {

bool HIDAPI_DriverCombined_InitDevice(HIDAPI_Device& pair) {
  return makeContext<DriverContext>(pair) && HIDAPI_AttachJoystick(pair);
}

bool HIDAPI_DriverCombined_UpdateDevice(HIDAPI_Device& pair) {
  bool alive = true;
  for (HIDAPI_Device* half : pair.children) alive &= half->driver->UpdateDevice(*half);
  return alive;
}

// The joystick's serial becomes the list of those that the halves gave it.
bool HIDAPI_DriverCombined_OpenJoystick(HIDAPI_Device& pair, KIV_Joystick* joystick) {
  kiv::String serials;
  for (size_t opened = 0; opened < pair.children.size(); ++opened) {
    if (!openJoystick(*pair.children[opened], joystick)) {
      const kiv::KeepError reason;
      while (opened > 0) closeJoystick(*pair.children[--opened], joystick);
      return false;
    }
    if (const kiv::String serial = std::move(joystick->serial)) {
      serials = kiv::String::format("%s%s%s", serials.c_str(), serials ? "," : "", serial.get());
    }
  }
  joystick->serial = std::move(serials);
  return true;
}

// Succeeds when either half does.
template <auto Operation, class... Arguments>
int askHalves(HIDAPI_Device& pair, KIV_Joystick* joystick, Arguments... arguments) {
  int result = -1;
  for (HIDAPI_Device* half : pair.children) {
    if ((half->driver->*Operation)(*half, joystick, arguments...) == 0) result = 0;
  }
  return result;
}

uint32_t HIDAPI_DriverCombined_GetCapabilities(HIDAPI_Device& pair, KIV_Joystick* joystick) {
  uint32_t capabilities = 0;
  for (HIDAPI_Device* half : pair.children) capabilities |= half->driver->GetCapabilities(*half, joystick);
  return capabilities;
}

void HIDAPI_DriverCombined_CloseJoystick(HIDAPI_Device& pair, KIV_Joystick* joystick) {
  for (HIDAPI_Device* half : pair.children) closeJoystick(*half, joystick);
}

}  // namespace

// It is in no table and has no hint: a device gets it by having children.
constinit const HIDAPI_DeviceDriver HIDAPI_DriverCombined = {
    .InitDevice = HIDAPI_DriverCombined_InitDevice,
    .UpdateDevice = HIDAPI_DriverCombined_UpdateDevice,
    .OpenJoystick = HIDAPI_DriverCombined_OpenJoystick,
    .Rumble = askHalves<&HIDAPI_DeviceDriver::Rumble>,
    .RumbleTriggers = askHalves<&HIDAPI_DeviceDriver::RumbleTriggers>,
    .GetCapabilities = HIDAPI_DriverCombined_GetCapabilities,
    .SetLED = askHalves<&HIDAPI_DeviceDriver::SetLED>,
    .SetSensorsEnabled = askHalves<&HIDAPI_DeviceDriver::SetSensorsEnabled>,
    .CloseJoystick = HIDAPI_DriverCombined_CloseJoystick,
};
