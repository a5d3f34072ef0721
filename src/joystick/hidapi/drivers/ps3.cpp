// Sony's PS3 pad and its clones.
#include <algorithm>
#include <array>

#include "KIV_log.h"
#include "base/support/text.h"
#include "joystick/hidapi/drivers/playstation.h"
#include "joystick/hidapi/drivers/ps3.h"
#include "joystick/hidapi/rumble.h"

using namespace kiv::hidapi;
using kiv::ByteView;
namespace usb = kiv::usb;

namespace {

constexpr usb::DeviceId kSonyPad = 0x054c'0268;
constexpr usb::DeviceId kShanWanClone = 0x2563'0523;

constexpr uint8_t kReportId = 0x01;
constexpr size_t kShortReportSize = 7;
constexpr size_t kLeastFullReport = 20;
constexpr size_t kWithPressures = 26;
constexpr size_t kWithAccelerometer = 47;
constexpr size_t kEffectsReportSize = 49;

constexpr ButtonBit kShortFaceButtons[] = {
    {4, 0x10, Button::Y}, {4, 0x20, Button::B}, {4, 0x40, Button::A}, {4, 0x80, Button::X}};
constexpr ButtonBit kShortShoulders[] = {{5, 0x01, Button::LeftShoulder}, {5, 0x02, Button::RightShoulder}};
constexpr ButtonBit kShortMiddleButtons[] = {
    {5, 0x10, Button::Back}, {5, 0x20, Button::Start}, {5, 0x40, Button::LeftStick}, {5, 0x80, Button::RightStick}};
constexpr AxisByte kShortSticks[] = {{2, Axis::LeftX}, {3, Axis::LeftY}, {0, Axis::RightX}, {1, Axis::RightY}};

constexpr ButtonBit kButtons[] = {
    {2, 0x01, Button::Back},
    {2, 0x02, Button::LeftStick},
    {2, 0x04, Button::RightStick},
    {2, 0x08, Button::Start},
    {2, 0x10, Button::Up},
    {2, 0x20, Button::Right},
    {2, 0x40, Button::Down},
    {2, 0x80, Button::Left},
    {3, 0x04, Button::LeftShoulder},
    {3, 0x08, Button::RightShoulder},
    {3, 0x10, Button::Y},
    {3, 0x20, Button::B},
    {3, 0x40, Button::A},
    {3, 0x80, Button::X},
    {4, 0x01, Button::Guide},
};
constexpr AxisByte kAxes[] = {{18, Axis::LeftTrigger}, {19, Axis::RightTrigger}, {6, Axis::LeftX},
                              {7, Axis::LeftY},        {8, Axis::RightX},        {9, Axis::RightY}};
constexpr auto kPressures = pressureAxes({24, 23, 25, 22, 20, 21, 14, 16, 17, 15});

struct HIDAPI_DriverPS3_Context : DriverContext {
  bool shanwan = false;  // A clone, which is woken without the last step.
  bool sensors_on = false;
  bool effects_sent = false;
  int player_index = 0;
  uint8_t rumble_low = 0;
  uint8_t rumble_high = 0;
  LastState last_state;
};

int HIDAPI_DriverPS3_SendEffect(HIDAPI_Device& device, KIV_Joystick*, const void* data, int size) {
  const auto block = playstation::effectBytes(data, size);
  if (!block) return kiv::failed();
  std::array<uint8_t, kEffectsReportSize> report = {kReportId};
  std::ranges::copy(block->sub(0, report.size() - 1), report.begin() + 1);
  return sendRumblePacket(device, report);
}

int HIDAPI_DriverPS3_UpdateEffects(HIDAPI_DriverPS3_Context& pad) {
  const uint8_t leds = pad.player_index < 0 ? 0x01 : static_cast<uint8_t>(0x02 << pad.player_index % 4);
  // clang-format off
  const uint8_t block[35] = {
      0x01, 0xFF, pad.rumble_high != 0, 0xFF, pad.rumble_low,  // Each motor's duration and strength.
      0x00, 0x00, 0x00, 0x00, leds,
      0xFF, 0x27, 0x10, 0x00, 0x32,  // Each LED's timing: steady.
      0xFF, 0x27, 0x10, 0x00, 0x32,
      0xFF, 0x27, 0x10, 0x00, 0x32,
      0xFF, 0x27, 0x10, 0x00, 0x32};
  // clang-format on
  return HIDAPI_DriverPS3_SendEffect(pad.device, pad.joystick, block, sizeof block);
}

void postShortReport(const HIDAPI_DriverPS3_Context& pad, ByteView report) {
  if (pad.last_state.differs(report, 4)) {
    postHat(pad.joystick, report[4] & 0x0F);
    postButtons(pad.joystick, report, kShortFaceButtons);
  }
  if (pad.last_state.differs(report, 5)) {
    postButtons(pad.joystick, report, kShortShoulders);
    post(pad.joystick, Axis::LeftTrigger, axisFromSwitch(report[5] & 0x04));
    post(pad.joystick, Axis::RightTrigger, axisFromSwitch(report[5] & 0x08));
    postButtons(pad.joystick, report, kShortMiddleButtons);
  }
  postAxes(pad.joystick, report, kShortSticks);
}

float acceleration(ByteView report, size_t offset) {
  constexpr int kZero = 511;
  constexpr float kUnitsPerG = 113;
  return static_cast<float>(report.be<int16_t>(offset) - kZero) / kUnitsPerG * kStandardGravity;
}

void postFullReport(const HIDAPI_DriverPS3_Context& pad, ByteView report) {
  postChangedButtons(pad.joystick, report, pad.last_state, kButtons);
  postAxes(pad.joystick, report, kAxes);
  if (report.has(kWithPressures)) postAxes(pad.joystick, report, kPressures);
  if (pad.sensors_on && report.has(kWithAccelerometer)) {
    postSensor(pad.joystick, KIV_SENSORTYPE_ACCELEROMETER, 0,
               {acceleration(report, 41), -acceleration(report, 45), -acceleration(report, 43)});
  }
}

void handleReport(HIDAPI_DriverPS3_Context& pad, ByteView report) {
  constexpr uint8_t kInvalid = 0xFF;
  if (report.size() == kShortReportSize) {
    postShortReport(pad, report);
  } else if (report.has(kLeastFullReport) && report[0] == kReportId && report[1] != kInvalid) {
    postFullReport(pad, report);
  } else {
    return;
  }
  pad.last_state.store(report);
  // Lights the player's LED as soon as the pad is known to listen.
  if (!std::exchange(pad.effects_sent, true)) HIDAPI_DriverPS3_UpdateEffects(pad);
}

bool HIDAPI_DriverPS3_IsSupportedDevice(const Candidate& device) {
  return device.id() == kSonyPad || device.id() == kShanWanClone;
}

bool isShanWan(const HIDAPI_Device& device) {
  return device.vendor == usb::kShanWan || device.vendor == usb::kShanWanOther ||
         (device.vendor == usb::kSony && kiv::startsWithIgnoringCase(device.name.view(), "ShanWan"));
}

bool cannotRead(uint8_t feature) {
  KIV_LogDebug(KIV_LOGCATEGORY_INPUT, "HIDAPI_DriverPS3_InitDevice(): Couldn't read feature report 0x%x", feature);
  return false;
}

// The pad starts to report once it has been through this exchange. What it answers does not matter.
bool wake(const HIDAPI_DriverPS3_Context& pad) {
  static constexpr uint8_t kStartReports[] = {0xF4, 0x42, 0x03, 0x00, 0x00};
  constexpr uint8_t kFirstQuestion = 0xF2;
  constexpr uint8_t kSecondQuestion = 0xF5;
  HIDAPI_Device& device = pad.device;
  sendFeature(device, kStartReports);
  if (readFeature<17>(device, kFirstQuestion).failed()) return cannotRead(kFirstQuestion);
  const auto answer = readFeature<8>(device, kSecondQuestion);
  if (answer.failed()) return cannotRead(kSecondQuestion);
  const uint8_t echo[] = {answer.bytes().empty() ? kSecondQuestion : answer.bytes()[0]};
  if (!pad.shanwan) writeReport(device, echo);
  return true;
}

bool HIDAPI_DriverPS3_InitDevice(HIDAPI_Device& device) {
  auto* pad = makeContext<HIDAPI_DriverPS3_Context>(device);
  if (!pad) return false;
  pad->shanwan = isShanWan(device);
  if (!wake(*pad)) return false;
  device.controller_type = KIV_GAMECONTROLLERTYPE_PS3;
  HIDAPI_SetDeviceName(device, "PS3 Controller");
  return HIDAPI_AttachJoystick(device);
}

void HIDAPI_DriverPS3_SetDevicePlayerIndex(HIDAPI_DriverPS3_Context& pad, KIV_JoystickID, int player_index) {
  pad.player_index = player_index;
  HIDAPI_DriverPS3_UpdateEffects(pad);
}

constexpr auto HIDAPI_DriverPS3_UpdateDevice = updatePlainPad<handleReport, HIDAPI_DriverPS3_Context>;

bool HIDAPI_DriverPS3_OpenJoystick(HIDAPI_DriverPS3_Context& pad, KIV_Joystick* joystick) {
  pad.effects_sent = false;
  pad.rumble_low = pad.rumble_high = 0;
  pad.last_state = {};
  pad.player_index = kiv::joystick::playerIndexOf(joystick->instance_id);
  describe(joystick, kStandardButtons, KIV_JOYSTICKPOWER_WIRED, kStandardAxes + kPressureAxes);
  KIV_AddJoystickSensor(joystick, KIV_SENSORTYPE_ACCELEROMETER, 100);
  return true;
}

int HIDAPI_DriverPS3_Rumble(HIDAPI_DriverPS3_Context& pad, KIV_Joystick*, uint16_t low, uint16_t high) {
  pad.rumble_low = highByte(low);
  pad.rumble_high = highByte(high);
  return HIDAPI_DriverPS3_UpdateEffects(pad);
}

constexpr auto HIDAPI_DriverPS3_GetCapabilities = always<KIV_JOYCAP_RUMBLE>;

int HIDAPI_DriverPS3_SetSensorsEnabled(HIDAPI_DriverPS3_Context& pad, KIV_Joystick*, bool enabled) {
  pad.sensors_on = enabled;
  return 0;
}

}  // namespace

constinit const HIDAPI_DeviceDriver HIDAPI_DriverPS3 = {
    .keys = {kPs3Key},
    .follows_master_key = false,
    .IsSupportedDevice = HIDAPI_DriverPS3_IsSupportedDevice,
    .InitDevice = HIDAPI_DriverPS3_InitDevice,
    .SetDevicePlayerIndex = kOnContext<HIDAPI_DriverPS3_SetDevicePlayerIndex>,
    .UpdateDevice = kOnContext<HIDAPI_DriverPS3_UpdateDevice>,
    .OpenJoystick = kOnContext<HIDAPI_DriverPS3_OpenJoystick>,
    .Rumble = kOnContext<HIDAPI_DriverPS3_Rumble>,
    .GetCapabilities = HIDAPI_DriverPS3_GetCapabilities,
    .SendEffect = HIDAPI_DriverPS3_SendEffect,
    .SetSensorsEnabled = kOnContext<HIDAPI_DriverPS3_SetSensorsEnabled>,
};
