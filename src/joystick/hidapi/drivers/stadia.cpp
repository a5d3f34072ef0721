// Google's Stadia controller.
#include "joystick/hidapi/device_driver.h"
#include "joystick/hidapi/inputs.h"
#include "joystick/hidapi/reports.h"
#include "joystick/hidapi/rumble.h"

using namespace kiv::hidapi;
using kiv::ByteView;

namespace {

constexpr uint8_t kStateId = 0x03;
constexpr uint8_t kRumbleId = 0x05;
constexpr size_t kStateSize = 10;
constexpr size_t kHatByte = 1;

constexpr Button kCapture = extraButton(0);
constexpr Button kAssistant = extraButton(1);

constexpr ButtonBit kButtons[] = {
    {2, 0x40, Button::Back},
    {2, 0x10, Button::Guide},
    {2, 0x20, Button::Start},
    {2, 0x80, Button::RightStick},
    {2, 0x01, kCapture},
    {2, 0x02, kAssistant},
    {3, 0x40, Button::A},
    {3, 0x20, Button::B},
    {3, 0x10, Button::X},
    {3, 0x08, Button::Y},
    {3, 0x04, Button::LeftShoulder},
    {3, 0x02, Button::RightShoulder},
    {3, 0x01, Button::LeftStick},
};
constexpr AxisByte kSticks[] = {{4, Axis::LeftX}, {5, Axis::LeftY}, {6, Axis::RightX}, {7, Axis::RightY}};
constexpr AxisByte kTriggers[] = {{8, Axis::LeftTrigger}, {9, Axis::RightTrigger}};

struct HIDAPI_StadiaContext : DriverContext {
  bool has_rumble = false;
  LastState last_state;
};

int16_t stickAxis(uint8_t value) {
  constexpr int kCentre = 128;
  constexpr int kTravel = 127;
  return value == kCentre ? int16_t{0} : axisFromRange(value - kCentre, -kTravel, kTravel);
}

void handleReport(HIDAPI_StadiaContext& pad, ByteView report) {
  if (!report.has(kStateSize) || report[0] != kStateId) return;
  if (pad.last_state.differs(report, kHatByte)) postHat(pad.joystick, report[kHatByte]);
  postChangedButtons(pad.joystick, report, pad.last_state, kButtons);
  for (const auto& [byte, axis] : kSticks) post(pad.joystick, axis, stickAxis(report[byte]));
  postAxes(pad.joystick, report, kTriggers);
  pad.last_state.store(report);
}

std::array<uint8_t, 5> rumbleReport(uint16_t low, uint16_t high) {
  std::array<uint8_t, 5> report = {kRumbleId};
  kiv::storeLE(&report[1], low);
  kiv::storeLE(&report[3], high);
  return report;
}

bool HIDAPI_DriverStadia_InitDevice(HIDAPI_Device& device) {
  auto* pad = makeContext<HIDAPI_StadiaContext>(device);
  if (!pad) return false;
  pad->has_rumble = writeReport(device, rumbleReport(0, 0)) >= 0;  // Only trying tells.
  HIDAPI_SetDeviceName(device, "Google Stadia Controller");
  return HIDAPI_AttachJoystick(device);
}

bool HIDAPI_DriverStadia_OpenJoystick(HIDAPI_StadiaContext& pad, KIV_Joystick* joystick) {
  pad.last_state = {};
  describe(joystick, kStandardButtons + 2, KIV_JOYSTICKPOWER_WIRED);
  return true;
}

int HIDAPI_DriverStadia_Rumble(HIDAPI_StadiaContext& pad, KIV_Joystick*, uint16_t low, uint16_t high) {
  if (!pad.has_rumble) return kiv::unsupported();
  return sendRumblePacket(pad.device, rumbleReport(low, high));
}

uint32_t HIDAPI_DriverStadia_GetCapabilities(HIDAPI_StadiaContext& pad, KIV_Joystick*) {
  return pad.has_rumble ? KIV_JOYCAP_RUMBLE : 0;
}

}  // namespace

constinit const HIDAPI_DeviceDriver HIDAPI_DriverStadia = {
    .keys = {"KIV_JOYSTICK_HIDAPI_STADIA"},
    .IsSupportedDevice = isOfType<KIV_GAMECONTROLLERTYPE_GOOGLESTADIA>,
    .InitDevice = HIDAPI_DriverStadia_InitDevice,
    .UpdateDevice = kOnContext<updatePlainPad<handleReport, HIDAPI_StadiaContext>>,
    .OpenJoystick = kOnContext<HIDAPI_DriverStadia_OpenJoystick>,
    .Rumble = kOnContext<HIDAPI_DriverStadia_Rumble>,
    .GetCapabilities = kOnContext<HIDAPI_DriverStadia_GetCapabilities>,
};
