// Other makers' pads for the PS3. They only report, in one of two layouts.
#include "joystick/hidapi/drivers/playstation.h"
#include "joystick/hidapi/drivers/ps3.h"

using namespace kiv::hidapi;
using kiv::ByteView;
namespace usb = kiv::usb;

namespace {

constexpr usb::DeviceId kChillStream = 0x046d'cad1;    // It does not identify itself.
constexpr usb::DeviceId kRetroBit = 0x2563'0575;       // Wireless, and its buttons feel no pressure.
constexpr usb::DeviceId kPadWithoutHat = 0x06a3'f622;  // Its d-pad shows only in the pressures.

constexpr size_t kShortReportSize = 18;

constexpr ButtonBit kButtons[] = {
    {0, 0x01, Button::X},
    {0, 0x02, Button::A},
    {0, 0x04, Button::B},
    {0, 0x08, Button::Y},
    {0, 0x10, Button::LeftShoulder},
    {0, 0x20, Button::RightShoulder},
    {1, 0x01, Button::Back},
    {1, 0x02, Button::Start},
    {1, 0x04, Button::LeftStick},
    {1, 0x08, Button::RightStick},
};

constexpr AxisByte kShortAxes[] = {{16, Axis::LeftTrigger}, {17, Axis::RightTrigger}, {2, Axis::LeftX},
                                   {3, Axis::LeftY},        {4, Axis::RightX},        {5, Axis::RightY}};
constexpr auto kShortPressures = pressureAxes({12, 11, 13, 10, 14, 15, 8, 9, 7, 6});

constexpr ButtonBit kLongGuide[] = {{1, 0x10, Button::Guide}};
constexpr ButtonBit kDpadByPressure[] = {
    {10, 0xFF, Button::Down}, {9, 0xFF, Button::Up}, {7, 0xFF, Button::Right}, {8, 0xFF, Button::Left}};
constexpr AxisByte kLongSticks[] = {{3, Axis::LeftX}, {4, Axis::LeftY}, {5, Axis::RightX}, {6, Axis::RightY}};
constexpr auto kLongPressures = pressureAxes({13, 12, 14, 11, 15, 16, 9, 10, 8, 7});

struct Context : DriverContext {
  bool analog_buttons = false;
  LastState last_state;
};

void postShortReport(const Context& pad, ByteView report) {
  if (pad.last_state.differs(report, 1)) postHat(pad.joystick, report[1] >> 4);
  postAxes(pad.joystick, report, kShortAxes);
  if (pad.analog_buttons) postAxes(pad.joystick, report, kShortPressures);
}

void postLongReport(const Context& pad, ByteView report) {
  postChangedButtons(pad.joystick, report, pad.last_state, kLongGuide);
  if (pad.device.id() == kPadWithoutHat) {
    postButtons(pad.joystick, report, kDpadByPressure);
  } else if (pad.last_state.differs(report, 2)) {
    postHat(pad.joystick, report[2] & 0x0F);
  }
  post(pad.joystick, Axis::LeftTrigger, report[0] & 0x40 ? INT16_MAX : axisFromByte(report[17]));
  post(pad.joystick, Axis::RightTrigger, report[0] & 0x80 ? INT16_MAX : axisFromByte(report[18]));
  postAxes(pad.joystick, report, kLongSticks);
  if (pad.analog_buttons) postAxes(pad.joystick, report, kLongPressures);
}

void handleReport(Context& pad, ByteView report) {
  if (!report.has(kShortReportSize)) return;
  postChangedButtons(pad.joystick, report, pad.last_state, kButtons);
  if (report.size() == kShortReportSize) {
    postShortReport(pad, report);
  } else {
    postLongReport(pad, report);
  }
  pad.last_state.store(report);
}

bool HIDAPI_DriverPS3ThirdParty_IsSupportedDevice(const Candidate& device) {
  if (device.id() == kChillStream) return true;
  const bool known_as_ps3 = device.controller_type == KIV_GAMECONTROLLERTYPE_PS3 && device.vendor != usb::kSony;
  return (known_as_ps3 || HIDAPI_IsThirdPartyPlayStationVendor(device.vendor, device.product)) &&
         playstation::mayBe(device, playstation::kPs3);
}

bool HIDAPI_DriverPS3ThirdParty_InitDevice(HIDAPI_Device& device) {
  auto* pad = makeContext<Context>(device);
  if (!pad) return false;
  pad->analog_buttons = device.id() != kRetroBit;
  device.controller_type = KIV_GAMECONTROLLERTYPE_PS3;
  if (device.id() == kChillStream) HIDAPI_SetDeviceName(device, "Logitech ChillStream");
  return HIDAPI_AttachJoystick(device);
}

constexpr auto HIDAPI_DriverPS3ThirdParty_UpdateDevice = updatePlainPad<handleReport, Context>;

bool HIDAPI_DriverPS3ThirdParty_OpenJoystick(Context& pad, KIV_Joystick* joystick) {
  pad.last_state = {};
  const KIV_JoystickPowerLevel power =
      pad.device.id() == kRetroBit ? KIV_JOYSTICKPOWER_UNKNOWN : KIV_JOYSTICKPOWER_WIRED;
  describe(joystick, kStandardButtons, power, kStandardAxes + (pad.analog_buttons ? kPressureAxes : 0));
  return true;
}

}  // namespace

constinit const HIDAPI_DeviceDriver HIDAPI_DriverPS3ThirdParty = {
    .keys = {kPs3Key},
    .IsSupportedDevice = HIDAPI_DriverPS3ThirdParty_IsSupportedDevice,
    .InitDevice = HIDAPI_DriverPS3ThirdParty_InitDevice,
    .UpdateDevice = kOnContext<HIDAPI_DriverPS3ThirdParty_UpdateDevice>,
    .OpenJoystick = kOnContext<HIDAPI_DriverPS3ThirdParty_OpenJoystick>,
};
