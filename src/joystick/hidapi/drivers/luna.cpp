// Amazon's Luna controller. Only the length of a report tells the USB layout from the Bluetooth ones.
#include "joystick/hidapi/device_driver.h"
#include "joystick/hidapi/inputs.h"
#include "joystick/hidapi/reports.h"
#include "joystick/hidapi/rumble.h"

using namespace kiv::hidapi;
using kiv::ByteView;

namespace {

// Comes on top of the standard buttons, which is why OpenJoystick describes one more than those.
constexpr Button kMicrophone = extraButton(0);

constexpr size_t kUsbStateSize = 10;
constexpr size_t kUsbHatByte = 3;
constexpr ButtonBit kUsbButtons[] = {
    {1, 0x01, Button::A},
    {1, 0x02, Button::B},
    {1, 0x04, Button::X},
    {1, 0x08, Button::Y},
    {1, 0x10, Button::LeftShoulder},
    {1, 0x20, Button::RightShoulder},
    {1, 0x40, Button::Back},
    {1, 0x80, Button::Start},
    {2, 0x01, Button::Guide},
    {2, 0x02, kMicrophone},
    {2, 0x04, Button::LeftStick},
    {2, 0x08, Button::RightStick},
};
constexpr AxisByte kUsbSticks[] = {{4, Axis::LeftX}, {5, Axis::LeftY}, {6, Axis::RightX}, {7, Axis::RightY}};
// Apart from the sticks because triggers rest at one end and must not go through the centring in
// postSticks.
constexpr AxisByte kUsbTriggers[] = {{8, Axis::LeftTrigger}, {9, Axis::RightTrigger}};

enum BluetoothReport : uint8_t { kState = 0x01, kGuide = 0x02, kBattery = 0x04 };

// Just enough for the highest byte read below, byte 16; longer reports are accepted too.
constexpr size_t kBluetoothStateSize = 17;
constexpr size_t kBluetoothHatByte = 13;
// Guide is absent because over Bluetooth it comes in a report of its own.
constexpr ButtonBit kBluetoothButtons[] = {
    {14, 0x01, Button::A},
    {14, 0x02, Button::B},
    {14, 0x08, Button::X},
    {14, 0x10, Button::Y},
    {14, 0x40, Button::LeftShoulder},
    {14, 0x80, Button::RightShoulder},
    {15, 0x08, Button::Start},
    {15, 0x20, Button::LeftStick},
    {15, 0x40, Button::RightStick},
    {16, 0x01, Button::Back},
    {16, 0x02, kMicrophone},
};
constexpr AxisByte kBluetoothSticks[] = {{2, Axis::LeftX}, {4, Axis::LeftY}, {6, Axis::RightX}, {8, Axis::RightY}};

struct HIDAPI_LunaContext : DriverContext {
  // The previous state report. Buttons and the hat are posted only where the new one differs from
  // it.
  LastState last_state;
};

void postSticks(KIV_Joystick* joystick, ByteView report, std::span<const AxisByte> sticks) {
  constexpr uint8_t kCentre = 0x7F;
  for (const auto& [byte, axis] : sticks) {
    // A byte has 256 values and so no exact middle. The resting value is posted as a plain 0, or a
    // released stick could sit slightly off centre.
    post(joystick, axis, report[byte] == kCentre ? int16_t{0} : axisFromByte(report[byte]));
  }
}

void handleUsbState(HIDAPI_LunaContext& pad, ByteView report) {
  postChangedButtons(pad.joystick, report, pad.last_state, kUsbButtons);
  if (pad.last_state.differs(report, kUsbHatByte)) postHat(pad.joystick, report[kUsbHatByte] & 0x0F);
  postSticks(pad.joystick, report, kUsbSticks);
  postAxes(pad.joystick, report, kUsbTriggers);
  // Stored last, since the comparisons above need the report before this one.
  pad.last_state.store(report);
}

void handleBluetoothState(HIDAPI_LunaContext& pad, ByteView report) {
  constexpr int kTenBits = 0x3FF;
  // Each trigger takes two bytes, low byte first, of which ten bits count: 0xFF 0x03 gives 0x3FF,
  // the upper end of the range.
  const auto trigger = [&](size_t offset) {
    return axisFromRange(report.le<uint16_t>(offset) & kTenBits, 0, kTenBits);
  };
  // Over Bluetooth the directions count from 1, over USB from 0. Subtracting 1 turns 1 into 0, the
  // first direction, and 0 into -1, which is none.
  if (pad.last_state.differs(report, kBluetoothHatByte)) postHat(pad.joystick, (report[kBluetoothHatByte] & 0x0F) - 1);
  postChangedButtons(pad.joystick, report, pad.last_state, kBluetoothButtons);
  postSticks(pad.joystick, report, kBluetoothSticks);
  post(pad.joystick, Axis::LeftTrigger, trigger(9));
  post(pad.joystick, Axis::RightTrigger, trigger(11));
  pad.last_state.store(report);
}

void handleReport(HIDAPI_LunaContext& pad, ByteView report) {
  // The length is tested before any id, because byte 0 of a USB report is not an id and may happen
  // to equal one. A Bluetooth report is then known by its id and must be long enough for the bytes
  // its branch reads.
  if (report.size() == kUsbStateSize) {
    handleUsbState(pad, report);
  } else if (report[0] == kState && report.has(kBluetoothStateSize)) {
    handleBluetoothState(pad, report);
  } else if (report[0] == kGuide && report.has(2)) {
    post(pad.joystick, Button::Guide, report[1] & 0x01);
  } else if (report[0] == kBattery && report.has(2)) {
    KIV_PostJoystickBattery(pad.joystick, gradeBattery(report[1], {.low = 3, .medium = 54, .full = 182}));
  }
}

bool HIDAPI_DriverLuna_InitDevice(HIDAPI_Device& device) {
  if (!makeContext<HIDAPI_LunaContext>(device)) return false;
  HIDAPI_SetDeviceName(device, "Amazon Luna Controller");
  return HIDAPI_AttachJoystick(device);
}

bool HIDAPI_DriverLuna_OpenJoystick(HIDAPI_LunaContext& pad, KIV_Joystick* joystick) {
  // Forgets the last report of an earlier opening. Otherwise a button held down since then would
  // show no change and not be posted to the new joystick.
  pad.last_state = {};
  describe(joystick, kStandardButtons + 1, KIV_JOYSTICKPOWER_FULL);
  return true;
}

// The report is an Xbox One pad's, less the triggers' motors. Every model that is typed as a Luna takes it.
int HIDAPI_DriverLuna_Rumble(HIDAPI_Device& device, KIV_Joystick*, uint16_t low, uint16_t high) {
  // Bytes 4 and 5 carry the two strengths as percentages, low first. Bytes 2 and 3, the places of
  // the trigger motors, stay 0.
  const uint8_t report[] = {0x03, 0x0F, 0x00, 0x00, percent(low), percent(high), 0xFF, 0x00, 0xEB};
  return sendRumblePacket(device, report);
}

}  // namespace

constinit const HIDAPI_DeviceDriver HIDAPI_DriverLuna = {
    .keys = {"KIV_JOYSTICK_HIDAPI_LUNA"},
    .IsSupportedDevice = isOfType<KIV_GAMECONTROLLERTYPE_AMAZONLUNA>,
    .InitDevice = HIDAPI_DriverLuna_InitDevice,
    .UpdateDevice = kOnContext<updatePlainPad<handleReport, HIDAPI_LunaContext>>,
    .OpenJoystick = kOnContext<HIDAPI_DriverLuna_OpenJoystick>,
    .Rumble = HIDAPI_DriverLuna_Rumble,
    .GetCapabilities = always<KIV_JOYCAP_RUMBLE>,
};
