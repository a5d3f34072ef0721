// NVIDIA's SHIELD controllers. The first model has a touchpad and a rumble report; later ones rumble by command.
#include <algorithm>
#include <array>
#include <utility>

#include "joystick/hidapi/device_driver.h"
#include "joystick/hidapi/inputs.h"
#include "joystick/hidapi/reports.h"
#include "joystick/hidapi/rumble.h"

using namespace kiv::hidapi;
using kiv::ByteView;

namespace {

enum ReportId : uint8_t { kState = 0x01, kTouchpad = 0x02, kReply = 0x03, kCommand = 0x04 };
enum Command : uint8_t { kAskBattery = 0x07, kSetRumble = 0x39, kAskCharging = 0x3A };

constexpr uint32_t kBatteryQueryMs = 60'000;
constexpr uint32_t kRumbleRepeatMs = 500;  // The motors stop by themselves otherwise.

constexpr Button kShare = extraButton(0);
constexpr Button kTouchpadClick = extraButton(1);
constexpr Button kMinus = extraButton(2);
constexpr Button kPlus = extraButton(3);

// These share a byte in both layouts, lowest bit first.
constexpr Button kMainButtons[] = {
    Button::A,         Button::B,         Button::X, Button::Y, Button::LeftShoulder, Button::RightShoulder,
    Button::LeftStick, Button::RightStick};

struct Layout {
  size_t size;
  size_t hat;
  size_t main_buttons;
  std::span<const ButtonBit> other_buttons;
  std::array<uint8_t, kStandardAxes> axes;  // Where each one's 16 bits lie.
};

constexpr ButtonBit kShortButtons[] = {{2, 0x02, Button::Start}, {2, 0x08, kPlus},        {2, 0x10, kMinus},
                                       {2, 0x20, Button::Guide}, {2, 0x40, Button::Back}, {2, 0x80, kShare}};
constexpr ButtonBit kLongButtons[] = {
    {4, 0x01, Button::Start}, {17, 0x01, kShare}, {17, 0x02, Button::Back}, {17, 0x04, Button::Guide}};
constexpr Layout kShortLayout = {16, 3, 1, kShortButtons, {4, 6, 8, 10, 12, 14}};
constexpr Layout kLongLayout = {23, 2, 3, kLongButtons, {9, 11, 13, 15, 19, 21}};

struct Motors {
  uint8_t low = 0;  // Five bits each.
  uint8_t high = 0;
  bool pending = false;
  uint32_t send_time = 0;
};

struct HIDAPI_ShieldContext : DriverContext {
  uint8_t sequence = 0;
  KIV_JoystickPowerLevel battery = KIV_JOYSTICKPOWER_UNKNOWN;
  bool charging = false;
  uint32_t battery_query_time = 0;
  Motors motors;
  LastState last_state;

  bool isFirstModel() const { return device.id() == kiv::usb::kShieldV103; }
};

int HIDAPI_DriverShield_SendCommand(HIDAPI_ShieldContext& pad, uint8_t command, ByteView data = {}) {
  constexpr size_t kHeaderSize = 3;
  constexpr size_t kMostData = 30;
  if (data.size() > kMostData) return kiv::fail("Command data exceeds HID report size");
  std::array<uint8_t, kHeaderSize + kMostData> packet = {kCommand, command, pad.sequence++};
  std::ranges::copy(data, packet.begin() + kHeaderSize);
  if (!queueReport(pad.device, packet)) return kiv::fail("Couldn't send command packet");
  return 0;
}

int HIDAPI_DriverShield_SendNextRumble(HIDAPI_ShieldContext& pad) {
  if (!std::exchange(pad.motors.pending, false)) return 0;
  pad.motors.send_time = KIV_GetTicks();
  const uint8_t data[] = {0x01, pad.motors.low, pad.motors.high};
  return HIDAPI_DriverShield_SendCommand(pad, kSetRumble, data);
}

void askBattery(HIDAPI_ShieldContext& pad) {
  pad.battery_query_time = KIV_GetTicks();
  HIDAPI_DriverShield_SendCommand(pad, kAskBattery);
}

KIV_JoystickPowerLevel batteryLevel(uint8_t index) {
  constexpr BatteryScale kScale = {.low = 1, .medium = 2, .full = 5};
  return index <= kScale.full ? gradeBattery(index, kScale) : KIV_JOYSTICKPOWER_UNKNOWN;
}

void postPower(const HIDAPI_ShieldContext& pad) {
  KIV_PostJoystickBattery(pad.joystick, pad.charging ? KIV_JOYSTICKPOWER_WIRED : pad.battery);
}

void handleReply(HIDAPI_ShieldContext& pad, ByteView reply) {
  if (reply[1] == kAskBattery && reply.has(6)) {
    pad.battery = batteryLevel(reply[5]);
    postPower(pad);
  } else if (reply[1] == kAskCharging && reply.has(4)) {
    pad.charging = reply[3] != 0;
    postPower(pad);
  } else if (reply[1] == kSetRumble) {
    HIDAPI_DriverShield_SendNextRumble(pad);
  }
}

void handleTouchpad(const HIDAPI_ShieldContext& pad, ByteView report) {
  if (!report.has(5)) return;
  const auto position = [](int reading, int origin, float extent) {
    return std::clamp(static_cast<float>(reading - origin) / extent, 0.0f, 1.0f);
  };
  const bool touched = !(report[1] & 0x80);
  post(pad.joystick, kTouchpadClick, report[1] & 0x01);
  KIV_PostJoystickTouchpad(pad.joystick, 0, 0, touched, position(report[2], 112, 80), position(report[4], 64, 21),
                           touched ? 1 : 0);
}

void handleState(HIDAPI_ShieldContext& pad, ByteView report) {
  const Layout& layout = report.size() == kShortLayout.size ? kShortLayout : kLongLayout;
  if (!pad.joystick || !report.has(layout.size)) return;
  if (pad.last_state.differs(report, layout.hat)) postHat(pad.joystick, report[layout.hat]);
  if (pad.last_state.differs(report, layout.main_buttons)) {
    for (int bit = 0; const Button button : kMainButtons) {
      post(pad.joystick, button, report[layout.main_buttons] >> bit++ & 1);
    }
  }
  postChangedButtons(pad.joystick, report, pad.last_state, layout.other_buttons);
  for (uint8_t axis = 0; axis < kStandardAxes; ++axis) {
    post(pad.joystick, Axis{axis}, axisFromWord(report.le<uint16_t>(layout.axes[axis])));
  }
  pad.last_state.store(report);
}

bool HIDAPI_DriverShield_InitDevice(HIDAPI_Device& device) {
  if (!makeContext<HIDAPI_ShieldContext>(device)) return false;
  HIDAPI_SetDeviceName(device, "NVIDIA SHIELD Controller");
  return HIDAPI_AttachJoystick(device);
}

bool HIDAPI_DriverShield_UpdateDevice(HIDAPI_ShieldContext& pad) {
  if (pad.device.joysticks.empty()) return false;
  const bool alive = drainReports<64>(pad.device, [&](ByteView report) {
    switch (report[0]) {
      case kState: return handleState(pad, report);
      case kTouchpad: return handleTouchpad(pad, report);
      case kReply: return handleReply(pad, report);
      default: return;
    }
  });

  if (pad.joystick && hasElapsed(pad.battery_query_time, kBatteryQueryMs, KIV_GetTicks())) askBattery(pad);
  if ((pad.motors.low || pad.motors.high) && hasElapsed(pad.motors.send_time, kRumbleRepeatMs, KIV_GetTicks())) {
    pad.motors.pending = true;
    HIDAPI_DriverShield_SendNextRumble(pad);
  }
  if (!alive) detachJoysticks(pad.device);
  return alive;
}

bool HIDAPI_DriverShield_OpenJoystick(HIDAPI_ShieldContext& pad, KIV_Joystick* joystick) {
  pad.motors = {};
  pad.last_state = {};
  if (pad.isFirstModel()) {
    describe(joystick, kStandardButtons + 4, KIV_JOYSTICKPOWER_WIRED);
    KIV_AddJoystickTouchpad(joystick, 1);
  } else {
    describe(joystick, kStandardButtons + 1, KIV_JOYSTICKPOWER_UNKNOWN);
  }
  HIDAPI_DriverShield_SendCommand(pad, kAskCharging);
  askBattery(pad);
  return true;
}

int HIDAPI_DriverShield_Rumble(HIDAPI_ShieldContext& pad, KIV_Joystick*, uint16_t low, uint16_t high) {
  if (pad.isFirstModel()) {
    const uint8_t report[7] = {0x01, 0x00, highByte(low), 0x00, highByte(high)};
    return sendRumblePacket(pad.device, report);
  }
  pad.motors = {.low = static_cast<uint8_t>(low >> 11), .high = static_cast<uint8_t>(high >> 11), .pending = true};
  return HIDAPI_DriverShield_SendNextRumble(pad);
}

// An effect is a command byte and its data.
int HIDAPI_DriverShield_SendEffect(HIDAPI_ShieldContext& pad, KIV_Joystick*, const void* data, int size) {
  if (!data || size < 1) return kiv::fail("Effect data must at least contain a command byte");
  const ByteView effect(static_cast<const uint8_t*>(data), static_cast<size_t>(size));
  return HIDAPI_DriverShield_SendCommand(pad, effect[0], effect.sub(1));
}

}  // namespace

constinit const HIDAPI_DeviceDriver HIDAPI_DriverShield = {
    .keys = {"KIV_JOYSTICK_HIDAPI_SHIELD"},
    .IsSupportedDevice = isOfType<KIV_GAMECONTROLLERTYPE_NVIDIASHIELD>,
    .InitDevice = HIDAPI_DriverShield_InitDevice,
    .UpdateDevice = kOnContext<HIDAPI_DriverShield_UpdateDevice>,
    .OpenJoystick = kOnContext<HIDAPI_DriverShield_OpenJoystick>,
    .Rumble = kOnContext<HIDAPI_DriverShield_Rumble>,
    .GetCapabilities = always<KIV_JOYCAP_RUMBLE>,
    .SendEffect = kOnContext<HIDAPI_DriverShield_SendEffect>,
};
