// The Switch's Pro Controller and Joy-Cons, the classic pads made for it, and other makers' pads. The three drivers
// differ only in the devices that they take.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "KIV_string.h"
#include "base/hints.h"
#include "base/support/text.h"
#include "joystick/controller_type.h"
#include "joystick/hidapi/device_list.h"
#include "joystick/hidapi/driver_hint.h"
#include "joystick/hidapi/driver_table.h"
#include "joystick/hidapi/drivers/switch_input.h"
#include "joystick/hidapi/drivers/switch_rumble.h"
#include "joystick/identity.h"

using namespace kiv::hidapi;
using namespace kiv::hidapi::nintendo;
using kiv::ByteView;
namespace usb = kiv::usb;

namespace {

constexpr const char* kPlayerLedKey = "KIV_JOYSTICK_HIDAPI_SWITCH_PLAYER_LED";

constexpr usb::DeviceId kPowerAGameCubeStyle = 0x20d6'a711;
constexpr usb::DeviceId kPdpFightPad = 0x0e6f'0185;
constexpr usb::DeviceId kHoriWirelessPad = 0x0f0d'00f6;

constexpr uint32_t kUsbSilenceMs = 100;
constexpr uint32_t kMotionRestartMs = 3000;

struct Model {
  SwitchType type;
  const char* name;
  usb::DeviceId id = 0;  // For the GUID, in place of the one that the pad came with.
  KIV_GameControllerType controller_type = KIV_GAMECONTROLLERTYPE_UNKNOWN;
};

constexpr Model kModels[] = {
    {SwitchType::LeftJoyCon, "Nintendo Switch Joy-Con (L)", usb::kJoyConLeft, KIV_GAMECONTROLLERTYPE_JOYCONLEFT},
    {SwitchType::RightJoyCon, "Nintendo Switch Joy-Con (R)", usb::kJoyConRight, KIV_GAMECONTROLLERTYPE_JOYCONRIGHT},
    {SwitchType::Pro, "Nintendo Switch Pro Controller", usb::kSwitchPro, KIV_GAMECONTROLLERTYPE_SWITCHPRO},
    {SwitchType::ProCompatible, "Nintendo Switch Pro Controller", usb::kSwitchPro, KIV_GAMECONTROLLERTYPE_SWITCHPRO},
    {SwitchType::FirstHvc, "Nintendo HVC Controller (1)"},
    {SwitchType::SecondHvc, "Nintendo HVC Controller (2)"},
    {SwitchType::LeftNes, "Nintendo NES Controller (L)"},
    {SwitchType::RightNes, "Nintendo NES Controller (R)"},
    {SwitchType::Snes, "Nintendo SNES Controller", usb::kOnlineSnes},
    {SwitchType::N64, "Nintendo N64 Controller", usb::kOnlineN64},
    {SwitchType::Genesis, "Nintendo SEGA Genesis Controller", usb::kOnlineGenesis},
};

struct HIDAPI_SwitchContext : DriverContext {
  // Such a pad sends a report of its own and takes no commands.
  bool input_only = KIV_IsJoystickThirdPartySwitchPad(device.vendor, device.product);
  SwitchType type = SwitchType::Unknown;
  SwitchLink link{device};
  SwitchRumble rumble{link};
  uint8_t requested_mode = kUnknownMode;
  Silence silence;

  SwitchInput input;
  SwitchMotion motion;
  bool sensors_on = false;
  bool motion_seen = false;
  uint32_t motion_restart_ticks = 0;

  int player_index = 0;
  bool player_led_on = false;
  DriverHint labels_hint;
  DriverHint home_led_hint;
  DriverHint player_led_hint;
};

void HIDAPI_DriverSwitch_UpdatePlayerLED(HIDAPI_SwitchContext& pad) {
  if (pad.input_only) return;
  const int lights = pad.player_led_on && pad.player_index >= 0 ? 1 << pad.player_index % 4 : 0;
  HIDAPI_DriverSwitch_SendSubcommand(pad.link, Subcommand::PlayerLights, static_cast<uint8_t>(lights));
}

void HIDAPI_DriverSwitch_OnPlayerLEDHint(HIDAPI_SwitchContext& pad, const char* value) {
  const bool on = KIV_HintValueToBool(value, true);
  if (std::exchange(pad.player_led_on, on) != on) HIDAPI_DriverSwitch_UpdatePlayerLED(pad);
}

// 0 to 15. The steps are not even to the eye.
int homeBrightness(const char* value) {
  constexpr int kFull = 15;
  constexpr int kLastLinearPercent = 64;
  if (!kiv::contains(value, ".")) return KIV_HintValueToBool(value, true) ? kFull : 0;
  const int percentage = std::clamp(kiv::saturate<int>(KIV_atof(value) * 100), 0, 100);
  if (percentage <= kLastLinearPercent) return (percentage + 5) / 10;
  return kiv::saturate<int>(std::ceil(std::pow(percentage / 100.0, 2.13) * kFull));
}

void HIDAPI_DriverSwitch_OnHomeLEDHint(HIDAPI_SwitchContext& pad, const char* value) {
  if (kiv::viewOf(value).empty()) return;
  const auto level = static_cast<uint8_t>(homeBrightness(value) << 4);
  const uint8_t steady[] = {0x01, level, level, 0x00};
  HIDAPI_DriverSwitch_SendSubcommand(pad.link, Subcommand::HomeLight, steady);
}

void HIDAPI_DriverSwitch_OnButtonLabelsHint(HIDAPI_SwitchContext& pad, const char* value) {
  const bool like_game_cube = pad.device.id() == kPowerAGameCubeStyle || pad.device.id() == kPdpFightPad;
  const FaceMap positions = like_game_cube ? FaceMap::GameCubePositions : FaceMap::Positions;
  pad.input.face_map = KIV_HintValueToBool(value, true) ? FaceMap::Labels : positions;
}

bool HIDAPI_DriverNintendoClassic_IsSupportedDevice(const Candidate& device) {
  const std::string_view name = device.name;
  if (device.id() == usb::kJoyConRight) return name.starts_with("NES Controller") || name.starts_with("HVC Controller");
  return device.id() == usb::kOnlineSnes || device.id() == usb::kOnlineN64 || device.id() == usb::kOnlineGenesis;
}

// Some Joy-Cons have the Pro Controller's ids.
bool HIDAPI_DriverJoyCons_IsSupportedDevice(const Candidate& device) {
  if (device.id() == usb::kSwitchPro && device.canProbe()) {
    SwitchLink link{*device.device};
    return isJoyCon(identify(link).type);
  }
  return device.id() == usb::kJoyConLeft || device.id() == usb::kJoyConRight || device.id() == usb::kJoyConGrip;
}

bool HIDAPI_DriverSwitch_IsSupportedDevice(const Candidate& device) {
  if (device.controller_type != KIV_GAMECONTROLLERTYPE_SWITCHPRO) return false;
  if (kiv::viewOf(device.name) == "HORI Wireless Switch Pad") return false;
  if (HIDAPI_DriverNintendoClassic_IsSupportedDevice(device)) return false;
  // While the Joy-Con driver is on it has had its turn, and its probe takes half a second over Bluetooth.
  return isEnabled(HIDAPI_DriverJoyCons) || !HIDAPI_DriverJoyCons_IsSupportedDevice(device);
}

void nameAfterIdentity(HIDAPI_SwitchContext& pad, const SwitchIdentity& identity) {
  HIDAPI_Device& device = pad.device;
  pad.type = identity.type;
  device.controller_type = KIV_GAMECONTROLLERTYPE_UNKNOWN;
  if (const Model* model = std::ranges::find(kModels, identity.type, &Model::type); model != std::end(kModels)) {
    HIDAPI_SetDeviceName(device, model->name);
    if (model->id) HIDAPI_SetDeviceProduct(device, usb::kNintendo, static_cast<uint16_t>(model->id));
    device.controller_type = model->controller_type;
  }
  device.guid.data[kiv::joystick::kGuidDriverDataOffset] = static_cast<uint8_t>(identity.type);

  const auto& mac = identity.address;
  char serial[sizeof "00-00-00-00-00-00"];
  std::snprintf(serial, sizeof serial, "%.2x-%.2x-%.2x-%.2x-%.2x-%.2x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
  HIDAPI_SetDeviceSerial(device, serial);
}

void nameAfterIds(HIDAPI_SwitchContext& pad) {
  const Model* model = std::ranges::find(kModels, pad.device.id(), &Model::id);
  if (model == std::end(kModels) || isClassic(model->type)) return;
  pad.type = model->type;
  HIDAPI_SetDeviceName(pad.device, model->name);
  pad.device.controller_type = model->controller_type;
}

bool HIDAPI_DriverSwitch_InitDevice(HIDAPI_Device& device) {
  auto* pad = makeContext<HIDAPI_SwitchContext>(device);
  if (!pad) return false;
  const SwitchIdentity identity = pad->input_only ? SwitchIdentity{} : identify(pad->link);
  if (identity.type != SwitchType::Unknown) {
    nameAfterIdentity(*pad, identity);
  } else {
    nameAfterIds(*pad);
  }
  pad->silence.restart();
  device.unreachable = false;
  return !winsOverTwin(device) || HIDAPI_AttachJoystick(device);
}

void HIDAPI_DriverSwitch_SetDevicePlayerIndex(HIDAPI_SwitchContext& pad, KIV_JoystickID, int player_index) {
  if (!pad.joystick) return;
  pad.player_index = player_index;
  HIDAPI_DriverSwitch_UpdatePlayerLED(pad);
}

// A pair is as good as its weaker half.
void postBattery(HIDAPI_SwitchContext& pad, KIV_JoystickPowerLevel level) {
  pad.device.battery = level;
  if (pad.device.parent) {
    for (const HIDAPI_Device* half : pad.device.parent->children) {
      if (half->battery != KIV_JOYSTICKPOWER_UNKNOWN) level = std::min(level, half->battery);
    }
  }
  KIV_PostJoystickBattery(pad.joystick, level);
}

// Another program may switch the sensors off behind our back.
void handleMotion(HIDAPI_SwitchContext& pad, ByteView report) {
  if (pad.motion.post(pad.joystick, report)) {
    pad.motion_seen = true;
  } else if (pad.motion_seen && hasElapsed(pad.motion_restart_ticks, kMotionRestartMs, KIV_GetTicks())) {
    pad.motion_restart_ticks = KIV_GetTicks();
    HIDAPI_DriverSwitch_SendSubcommand(pad.link, Subcommand::MotionSensors, 1);
  }
}

void handleReport(HIDAPI_SwitchContext& pad, ByteView report) {
  // Before the test for a reply: an input-only report starts with its buttons, where 0x21 is Y and R held together.
  if (pad.input_only) return postInputOnlyState(pad.joystick, pad.input, report);
  const uint8_t id = report[0];
  if (id == kSubcommandReply) return;
  pad.requested_mode = id;
  if (id == kSimpleState) {
    postSimpleState(pad.joystick, pad.input, report);
  } else if ((id == kFullState || id == kFullStateWithExtras) && report.has(kSwitchStateSize)) {
    postFullState(pad.joystick, pad.input, report);
    postBattery(pad, batteryOf(report));
    if (pad.joystick && pad.sensors_on && report.has(kSwitchMotionStateSize)) handleMotion(pad, report);
  }
}

// A pad on a cable has more likely been told to use Bluetooth, and is called back.
void handleSilence(HIDAPI_SwitchContext& pad) {
  if (pad.device.is_bluetooth) {
    pad.device.unreachable |= pad.silence.hasLasted(kSilenceMs);
  } else if (!pad.input_only && pad.device.id() != usb::kJoyConGrip && pad.silence.hasLasted(kUsbSilenceMs)) {
    const Write writes = std::exchange(pad.link.writes, Write::Direct);
    HIDAPI_DriverSwitch_SendUSBCommand(pad.link, UsbCommand::ForceUsb);
    pad.link.writes = writes;
  }
}

bool HIDAPI_DriverSwitch_UpdateDevice(HIDAPI_SwitchContext& pad) {
  HIDAPI_Device& device = pad.device;
  pad.silence.noteWrites(device);
  bool heard = false;
  SwitchReport report;
  while ((report = HIDAPI_DriverSwitch_ReadInput(pad.link)).result > 0) {
    heard = true;
    if (pad.joystick) handleReport(pad, report.bytes());
  }
  if (heard) {
    pad.silence.restart();
    if (std::exchange(device.unreachable, false)) requestScan();  // It may have a partner waiting.
  } else {
    handleSilence(pad);
  }
  keepRumbling(pad.rumble);

  device.unreachable |= report.failed();
  const bool alive = !device.unreachable;
  if (!alive) {
    detachJoysticks(device);
  } else if (heard && device.is_bluetooth && !device.parent) {
    reattachUnlessWired(device);
  }
  return alive;
}

// The mode for when the sensors are off. Only the full one has a Joy-Con's stick as a stick.
uint8_t plainMode(const HIDAPI_SwitchContext& pad) {
  if (pad.device.id() == usb::kJoyConLeft || pad.device.id() == usb::kJoyConRight) return kFullState;
  if (pad.link.current_mode != kUnknownMode) return pad.link.current_mode;
  return pad.device.is_bluetooth ? kSimpleState : kFullState;
}

bool startedSimple(const HIDAPI_SwitchContext& pad) {
  return pad.link.current_mode == kUnknownMode || pad.link.current_mode == kSimpleState;
}

bool requestMode(HIDAPI_SwitchContext& pad, uint8_t mode) {
  if (mode == pad.requested_mode) return true;
  if (!HIDAPI_DriverSwitch_SendSubcommand(pad.link, Subcommand::InputMode, mode)) return false;
  pad.requested_mode = mode;
  return true;
}

// Not every pad answers the handshake, or takes the higher speed.
bool setUpUsb(SwitchLink& link) {
  if (HIDAPI_DriverSwitch_SendUSBCommand(link, UsbCommand::Handshake)) {
    HIDAPI_DriverSwitch_SendUSBCommand(link, UsbCommand::HighSpeed);
    HIDAPI_DriverSwitch_SendUSBCommand(link, UsbCommand::Handshake);
  }
  return HIDAPI_DriverSwitch_SendUSBCommand(link, UsbCommand::ForceUsb);
}

SwitchShape shapeOf(const HIDAPI_SwitchContext& pad) {
  if (!isJoyCon(pad.type)) return SwitchShape::Whole;
  const bool upright = pad.device.parent || KIV_GetHintBoolean("KIV_JOYSTICK_HIDAPI_VERTICAL_JOY_CONS", KIV_FALSE);
  if (pad.type == SwitchType::LeftJoyCon) return upright ? SwitchShape::LeftUpright : SwitchShape::LeftSideways;
  return upright ? SwitchShape::RightUpright : SwitchShape::RightSideways;
}

// Without ids it is a licensed pad. Of Nintendo's own, only the Joy-Cons and the Pro Controller have the light.
bool hasHomeLight(const HIDAPI_SwitchContext& pad) {
  if (pad.device.id() == 0 || pad.device.id() == kHoriWirelessPad) return false;
  if (pad.type == SwitchType::Unknown || pad.type == SwitchType::ProCompatible) return false;
  return pad.device.vendor != usb::kNintendo || pad.type <= SwitchType::Pro;
}

int startPad(HIDAPI_SwitchContext& pad, KIV_Joystick* joystick) {
  SwitchLink& link = pad.link;
  const bool wired = !pad.device.is_bluetooth;
  if (link.current_mode == kUnknownMode) HIDAPI_DriverSwitch_ReadInput(link);
  pad.requested_mode = link.current_mode;
  resetRumble(pad.rumble);
  if (wired && !setUpUsb(link)) return kiv::fail("Couldn't setup USB mode");

  const auto sticks = loadStickCalibration(link);
  if (!sticks) return kiv::fail("Couldn't load stick calibration");
  pad.input.sticks = *sticks;
  if (!isClassic(pad.type)) pad.motion.open(joystick, pad.input.shape, pad.device.parent, loadMotionCalibration(link));

  if (!HIDAPI_DriverSwitch_SendSubcommand(link, Subcommand::Vibration, 1)) {
    return kiv::fail("Couldn't enable vibration");
  }
  if (!requestMode(pad, plainMode(pad))) return kiv::fail("Couldn't set input mode");
  if (wired && !HIDAPI_DriverSwitch_SendUSBCommand(link, UsbCommand::ForceUsb)) {
    return kiv::fail("Couldn't start USB reports");
  }

  if (hasHomeLight(pad)) {
    const char* key =
        isJoyCon(pad.type) ? "KIV_JOYSTICK_HIDAPI_JOYCON_HOME_LED" : "KIV_JOYSTICK_HIDAPI_SWITCH_HOME_LED";
    pad.home_led_hint.start<HIDAPI_DriverSwitch_OnHomeLEDHint>(key, pad);
  }
  return 0;
}

bool HIDAPI_DriverSwitch_OpenJoystick(HIDAPI_SwitchContext& pad, KIV_Joystick* joystick) {
  pad.link.writes = Write::Direct;
  pad.input = {.shape = shapeOf(pad)};
  pad.sensors_on = false;
  if (!pad.input_only && startPad(pad, joystick) < 0) return false;

  // Without four face buttons in a diamond there are no positions to go by.
  if (!isClassic(pad.type) || pad.type == SwitchType::Snes) {
    pad.labels_hint.start<HIDAPI_DriverSwitch_OnButtonLabelsHint>(kButtonLabelsKey, pad);
  }
  pad.player_index = kiv::joystick::playerIndexOf(joystick->instance_id);
  pad.player_led_on = KIV_GetHintBoolean(kPlayerLedKey, KIV_TRUE);
  HIDAPI_DriverSwitch_UpdatePlayerLED(pad);
  pad.player_led_hint.start<HIDAPI_DriverSwitch_OnPlayerLEDHint>(kPlayerLedKey, pad);

  describe(joystick, SwitchInput::kButtons,
           pad.device.is_bluetooth ? KIV_JOYSTICKPOWER_UNKNOWN : KIV_JOYSTICKPOWER_WIRED);
  pad.link.writes = Write::Queued;
  pad.silence.restart();
  pad.motion_restart_ticks = KIV_GetTicks();
  return true;
}

// In a pair the left half plays the low-frequency motor and the right half the other.
int HIDAPI_DriverSwitch_Rumble(HIDAPI_SwitchContext& pad, KIV_Joystick*, uint16_t low, uint16_t high) {
  if (pad.input_only) return kiv::unsupported();
  if (pad.device.parent && pad.type == SwitchType::LeftJoyCon) high = 0;
  if (pad.device.parent && pad.type == SwitchType::RightJoyCon) low = 0;
  return requestRumble(pad.rumble, low, high);
}

uint32_t HIDAPI_DriverSwitch_GetCapabilities(HIDAPI_SwitchContext& pad, KIV_Joystick*) {
  return !pad.input_only && (pad.type == SwitchType::Pro || isJoyCon(pad.type)) ? KIV_JOYCAP_RUMBLE : 0;
}

int HIDAPI_DriverSwitch_SetSensorsEnabled(HIDAPI_SwitchContext& pad, KIV_Joystick*, bool enabled) {
  const uint8_t mode_with_motion = startedSimple(pad) ? uint8_t{kFullState} : pad.link.current_mode;
  requestMode(pad, enabled ? mode_with_motion : plainMode(pad));
  HIDAPI_DriverSwitch_SendSubcommand(pad.link, Subcommand::MotionSensors, enabled);
  pad.sensors_on = enabled;
  pad.motion.restartCount();
  return 0;
}

// The system's own driver understands only the mode in which it left the pad.
void HIDAPI_DriverSwitch_CloseJoystick(HIDAPI_SwitchContext& pad, KIV_Joystick*) {
  if (!pad.input_only && startedSimple(pad)) requestMode(pad, kSimpleState);
  pad.labels_hint.cancel();
  pad.home_led_hint.cancel();
  pad.player_led_hint.cancel();
}

constexpr HIDAPI_DeviceDriver familyDriver(const char* key, bool (*is_supported)(const Candidate&)) {
  return {
      .keys = {key},
      .IsSupportedDevice = is_supported,
      .InitDevice = HIDAPI_DriverSwitch_InitDevice,
      .SetDevicePlayerIndex = kOnContext<HIDAPI_DriverSwitch_SetDevicePlayerIndex>,
      .UpdateDevice = kOnContext<HIDAPI_DriverSwitch_UpdateDevice>,
      .OpenJoystick = kOnContext<HIDAPI_DriverSwitch_OpenJoystick>,
      .Rumble = kOnContext<HIDAPI_DriverSwitch_Rumble>,
      .GetCapabilities = kOnContext<HIDAPI_DriverSwitch_GetCapabilities>,
      .SetSensorsEnabled = kOnContext<HIDAPI_DriverSwitch_SetSensorsEnabled>,
      .CloseJoystick = kOnContext<HIDAPI_DriverSwitch_CloseJoystick>,
  };
}

}  // namespace

constinit const HIDAPI_DeviceDriver HIDAPI_DriverNintendoClassic =
    familyDriver("KIV_JOYSTICK_HIDAPI_NINTENDO_CLASSIC", HIDAPI_DriverNintendoClassic_IsSupportedDevice);
constinit const HIDAPI_DeviceDriver HIDAPI_DriverJoyCons =
    familyDriver("KIV_JOYSTICK_HIDAPI_JOY_CONS", HIDAPI_DriverJoyCons_IsSupportedDevice);
constinit const HIDAPI_DeviceDriver HIDAPI_DriverSwitch =
    familyDriver("KIV_JOYSTICK_HIDAPI_SWITCH", HIDAPI_DriverSwitch_IsSupportedDevice);
