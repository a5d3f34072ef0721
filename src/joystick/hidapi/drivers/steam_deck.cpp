// The controller built into the Steam Deck.
#include <algorithm>
#include <array>
#include <utility>

#include "joystick/controller_type.h"
#include "joystick/hidapi/device_driver.h"
#include "joystick/hidapi/drivers/valve.h"
#include "joystick/hidapi/reports.h"
#include "joystick/hidapi/rumble.h"

using namespace kiv::hidapi;
using namespace kiv::hidapi::valve;
using kiv::ByteView;

namespace {

constexpr size_t kStateSize = 64;
constexpr uint32_t kStateHeader = 0x0100'0940;
constexpr size_t kFeatureSize = 65;  // With the report id, 0.

constexpr int kFirstReportTimeoutMs = 16;
constexpr uint32_t kIntervalUs = 4000;
constexpr int kUpdatesPerRenewal = 202;  // Unless it is reminded, the controller goes back to being a mouse.

// clang-format off
constexpr uint8_t kStartSettings[] = {kSetSettings, 15,
                                      kMouseSmoothing, 0, 0,
                                      kLeftPadMode, kPadPlain, 0,
                                      kRightPadMode, kPadPlain, 0,
                                      kLeftClickPressure, 0xFF, 0xFF,
                                      kRightClickPressure, 0xFF, 0xFF};
// clang-format on
constexpr uint8_t kRenewedSettings[] = {kSetSettings, 3, kRightPadMode, kPadPlain, 0};

constexpr ButtonFlag kButtons[] = {
    {7, Button::A},
    {5, Button::B},
    {6, Button::X},
    {4, Button::Y},
    {12, Button::Back},
    {13, Button::Guide},
    {14, Button::Start},
    {22, Button::LeftStick},
    {26, Button::RightStick},
    {3, Button::LeftShoulder},
    {2, Button::RightShoulder},
    {8, Button::Up},
    {11, Button::Down},
    {10, Button::Left},
    {9, Button::Right},
    {50, extraButton(0)},  // Quick access.
    {42, extraButton(1)},  // The four grips.
    {41, extraButton(2)},
    {16, extraButton(3)},
    {15, extraButton(4)},
};

struct HIDAPI_SteamDeckContext : DriverContext {
  uint32_t timestamp_us = 0;
  uint64_t last_buttons = 0;
  int updates = 0;
};

bool sendCommand(HIDAPI_Device& device, ByteView command) {
  std::array<uint8_t, kFeatureSize> report{};
  std::ranges::copy(command, report.begin() + 1);
  return sendFeature(device, report) == static_cast<int>(kFeatureSize);
}

bool stopMouseEmulation(HIDAPI_Device& device, ByteView settings) {
  static constexpr uint8_t kClear[] = {kClearDigitalMappings};
  if (!sendCommand(device, kClear) || !sendCommand(device, settings)) return false;
  readFeature<kFeatureSize>(device, 0);  // An answer that would otherwise linger.
  return true;
}

void postAxes(KIV_Joystick* joystick, ByteView report) {
  // Saturated: -32768 wrapped would turn a stick that is held fully down into one held fully up.
  const auto flipped = [&](size_t offset) { return kiv::saturate<int16_t>(-report.le<int16_t>(offset)); };
  post(joystick, Axis::LeftTrigger, triggerAxis(report.le<uint16_t>(44)));
  post(joystick, Axis::RightTrigger, triggerAxis(report.le<uint16_t>(46)));
  post(joystick, Axis::LeftX, report.le<int16_t>(48));
  post(joystick, Axis::LeftY, flipped(50));
  post(joystick, Axis::RightX, report.le<int16_t>(52));
  post(joystick, Axis::RightY, flipped(54));
}

void handleReport(HIDAPI_SteamDeckContext& pad, ByteView report) {
  if (report.size() != kStateSize || report.be<uint32_t>(0) != kStateHeader) return;
  const auto buttons = report.le<uint64_t>(8);
  if (std::exchange(pad.last_buttons, buttons) != buttons) postButtons(pad.joystick, buttons, kButtons);
  postAxes(pad.joystick, report);

  const auto reading = [&](size_t offset, float scale) {
    const auto [x, y, z] = report.le<Vector>(offset);
    return scaled(x, z, -y, scale);
  };
  pad.timestamp_us += kIntervalUs;
  postSensor(pad.joystick, KIV_SENSORTYPE_GYROSCOPE, pad.timestamp_us, reading(30, kGyroscopeScale));
  postSensor(pad.joystick, KIV_SENSORTYPE_ACCELEROMETER, pad.timestamp_us, reading(24, kAccelerometerScale));
}

bool HIDAPI_DriverSteamDeck_IsSupportedDevice(const Candidate& device) {
  return KIV_IsJoystickSteamDeck(device.vendor, device.product);
}

bool HIDAPI_DriverSteamDeck_InitDevice(HIDAPI_Device& device) {
  if (!makeContext<HIDAPI_SteamDeckContext>(device)) return false;
  // Its keyboard and mouse have the same ids, but only the controller reports all the time.
  if (readReport<kStateSize>(device, kFirstReportTimeoutMs).result <= 0) return false;
  if (!stopMouseEmulation(device, kStartSettings)) return false;
  HIDAPI_SetDeviceName(device, "Steam Deck");
  return HIDAPI_AttachJoystick(device);
}

bool HIDAPI_DriverSteamDeck_UpdateDevice(HIDAPI_SteamDeckContext& pad) {
  if (!pad.joystick) return false;
  if (++pad.updates == kUpdatesPerRenewal) {
    pad.updates = 0;
    if (!stopMouseEmulation(pad.device, kRenewedSettings)) return false;
  }
  return updatePlainPad<handleReport>(pad);
}

bool HIDAPI_DriverSteamDeck_OpenJoystick(HIDAPI_SteamDeckContext& pad, KIV_Joystick* joystick) {
  pad.last_buttons = 0;
  describe(joystick, std::size(kButtons), KIV_JOYSTICKPOWER_UNKNOWN);
  addSensors(joystick, kIntervalUs);
  return true;
}

int HIDAPI_DriverSteamDeck_Rumble(HIDAPI_Device& device, KIV_Joystick*, uint16_t low, uint16_t high) {
  std::array<uint8_t, 10> command = {kRumble};
  kiv::storeLE(&command[5], low);
  kiv::storeLE(&command[7], high);
  command[9] = 0x02;
  return rumbleResult(sendCommand(device, command));
}

// The sensors always report.
int HIDAPI_DriverSteamDeck_SetSensorsEnabled(HIDAPI_Device&, KIV_Joystick*, bool) { return 0; }

}  // namespace

constinit const HIDAPI_DeviceDriver HIDAPI_DriverSteamDeck = {
    .keys = {"KIV_JOYSTICK_HIDAPI_STEAMDECK"},
    .IsSupportedDevice = HIDAPI_DriverSteamDeck_IsSupportedDevice,
    .InitDevice = HIDAPI_DriverSteamDeck_InitDevice,
    .UpdateDevice = kOnContext<HIDAPI_DriverSteamDeck_UpdateDevice>,
    .OpenJoystick = kOnContext<HIDAPI_DriverSteamDeck_OpenJoystick>,
    .Rumble = HIDAPI_DriverSteamDeck_Rumble,
    .GetCapabilities = always<KIV_JOYCAP_RUMBLE>,
    .SetSensorsEnabled = HIDAPI_DriverSteamDeck_SetSensorsEnabled,
};
