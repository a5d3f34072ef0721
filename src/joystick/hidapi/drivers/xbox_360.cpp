// Xbox 360 pads, on a cable and behind the wireless receiver. Each of the receiver's four slots is a device of its own,
// whose joystick comes and goes with the pad.
#include <utility>

#include "KIV_string.h"
#include "base/hints.h"
#include "base/support/text.h"
#include "joystick/controller_type.h"
#include "joystick/hidapi/device_driver.h"
#include "joystick/hidapi/driver_hint.h"
#include "joystick/hidapi/inputs.h"
#include "joystick/hidapi/reports.h"
#include "joystick/hidapi/rumble.h"

using namespace kiv::hidapi;
using kiv::ByteView;
namespace usb = kiv::usb;

namespace {

constexpr const char* kPlayerLedKey = "KIV_JOYSTICK_HIDAPI_XBOX_360_PLAYER_LED";

// The upper half of such an id is the vendor, the lower half the product.
constexpr usb::DeviceId kPs4PadInXboxMode = 0x9886'0024;
constexpr usb::DeviceId kSecondReceiver = 0x045e'0291;
constexpr usb::DeviceId kThirdReceiver = 0x045e'02a9;

// Two leading bytes, two of buttons, two triggers and four stick axes of two bytes each.
constexpr size_t kInputBlockSize = 14;
// The byte numbers count from the start of the input block. On a cable that is the start of the
// report, behind the receiver it is byte 4, so both drivers can share this table.
constexpr ButtonBit kButtons[] = {
    {2, 0x01, Button::Up},
    {2, 0x02, Button::Down},
    {2, 0x04, Button::Left},
    {2, 0x08, Button::Right},
    {2, 0x10, Button::Start},
    {2, 0x20, Button::Back},
    {2, 0x40, Button::LeftStick},
    {2, 0x80, Button::RightStick},
    {3, 0x01, Button::LeftShoulder},
    {3, 0x02, Button::RightShoulder},
    {3, 0x04, Button::Guide},
    {3, 0x10, Button::A},
    {3, 0x20, Button::B},
    {3, 0x40, Button::X},
    {3, 0x80, Button::Y},
};
constexpr AxisByte kTriggers[] = {{4, Axis::LeftTrigger}, {5, Axis::RightTrigger}};

// What both drivers keep for a pad. The shared functions below take this type, so a wireless slot
// can be handed to them too.
struct HIDAPI_Xbox360Context : DriverContext {
  int player_index = 0;
  bool player_led_on = false;
  DriverHint player_led_hint;
  // The block handled last, against which the next one's buttons are compared.
  LastState last_state;
};

struct HIDAPI_Xbox360WContext : HIDAPI_Xbox360Context {
  // The presence that was last reported, so that a repeated report does not attach a second
  // joystick.
  bool connected = false;
};

void handleInputBlock(HIDAPI_Xbox360Context& pad, ByteView block) {
  // A short block is dropped whole, before it can touch the last state.
  if (!block.has(kInputBlockSize)) return;
  postChangedButtons(pad.joystick, block, pad.last_state, kButtons);
  postAxes(pad.joystick, block, kTriggers);
  postUpwardSticks(pad.joystick, block.sub(6));
  // Must come last. Stored any earlier, the block would be compared with itself and no button
  // would change.
  pad.last_state.store(block);
}

// Patterns 6 to 9 light one quarter of the ring each; 0 is dark.
uint8_t ringPattern(const HIDAPI_Xbox360Context& pad) {
  // Players beyond the fourth share the quarters: index 5 gives 6 + 1 = 7, the same as index 1.
  return pad.player_led_on ? static_cast<uint8_t>(6 + pad.player_index % 4) : 0;
}

// The two drivers differ in the packet that sets the ring, so that function is a template
// argument.
template <auto SetPlayerLED>
void onPlayerLedHint(HIDAPI_Xbox360Context& pad, const char* value) {
  // Without a value the ring is lit.
  const bool on = KIV_HintValueToBool(value, true);
  // Stores the new setting first, as the LED function reads it, and writes to the pad only if it
  // differs from the old one.
  if (std::exchange(pad.player_led_on, on) != on) SetPlayerLED(pad);
}

template <auto SetPlayerLED, auto OnPlayerLEDHint, KIV_JoystickPowerLevel kPower>
bool openPad(HIDAPI_Xbox360Context& pad, KIV_Joystick* joystick) {
  // A joystick opened anew must not be compared with the buttons of the one before.
  pad.last_state = {};
  pad.player_index = kiv::joystick::playerIndexOf(joystick->instance_id);
  // The hint is read before the callback is started. A callback with this same value then finds no
  // change and sends no second packet.
  pad.player_led_on = KIV_GetHintBoolean(kPlayerLedKey, KIV_TRUE);
  SetPlayerLED(pad);
  pad.player_led_hint.start<OnPlayerLEDHint>(kPlayerLedKey, pad);
  describe(joystick, kStandardButtons, kPower);
  return true;
}

// The callback works on this pad, so it ends when the joystick closes.
void closePad(HIDAPI_Xbox360Context& pad, KIV_Joystick*) { pad.player_led_hint.cancel(); }

bool HIDAPI_DriverXbox360_IsSupportedDevice(const Candidate& device) {
  // Comes first, so that this pad is taken whatever its type and interface are.
  if (device.id() == kPs4PadInXboxMode) return true;
  // Refused before the general test, which goes by the type and could let them in. The two
  // receivers are matched by the wireless driver.
  if (device.vendor == usb::kNvidia || device.id() == kSecondReceiver || device.id() == usb::kXbox360Receiver) {
    return false;
  }
  // A pad with several interfaces is taken once, by its first. hidapi gives -1 where the number is
  // not known, hence the comparison with <= 0.
  return device.controller_type == KIV_GAMECONTROLLERTYPE_XBOX360 && device.interface_number <= 0 &&
         device.interface_protocol != usb::kXbox360WirelessProtocol;
}

// The slot becomes a player index, which sizes a table, so the device's word is taken only within reason.
int virtualGamepadSlot(const kiv::String& product) {
  constexpr std::string_view kPrefix = "GamePad-";
  constexpr long kMostSlots = 256;
  if (!product.view().starts_with(kPrefix)) return -1;
  // "GamePad-1" gives slot 0 and "GamePad-256" slot 255. Text without digits parses as 0 and falls
  // out of the range, like 257, so the result is -1, for no slot.
  const long number = KIV_strtol(product.c_str() + kPrefix.size(), nullptr, 10);
  return number >= 1 && number <= kMostSlots ? static_cast<int>(number - 1) : -1;
}

bool HIDAPI_DriverXbox360_InitDevice(HIDAPI_Device& device) {
  if (!makeContext<HIDAPI_Xbox360Context>(device)) return false;
  device.controller_type = KIV_GAMECONTROLLERTYPE_XBOX360;
  if (KIV_IsJoystickSteamVirtualGamepad(device.vendor, device.product)) {
    device.virtual_gamepad_slot = virtualGamepadSlot(device.product_string);
  }
  // A pad on a cable is there as soon as its device is, so the joystick is attached at once.
  return HIDAPI_AttachJoystick(device);
}

void HIDAPI_DriverXbox360_SetPlayerLED(HIDAPI_Xbox360Context& pad) {
  // The second byte is the length of the whole packet, three here and eight for rumble.
  const uint8_t report[] = {0x01, 0x03, ringPattern(pad)};
  writeReport(pad.device, report);
}

constexpr auto HIDAPI_DriverXbox360_OnPlayerLEDHint = onPlayerLedHint<HIDAPI_DriverXbox360_SetPlayerLED>;

void HIDAPI_DriverXbox360_SetDevicePlayerIndex(HIDAPI_Xbox360Context& pad, KIV_JoystickID, int player_index) {
  // Nothing is lost by ignoring the index now, because openPad looks it up again.
  if (!pad.joystick) return;
  pad.player_index = player_index;
  HIDAPI_DriverXbox360_SetPlayerLED(pad);
}

void handleWiredReport(HIDAPI_Xbox360Context& pad, ByteView report) {
  // Other packet types carry no input block, and their bytes would be misread as buttons.
  if (report[0] == 0x00) handleInputBlock(pad, report);
}

int HIDAPI_DriverXbox360_Rumble(HIDAPI_Device& device, KIV_Joystick*, uint16_t low, uint16_t high) {
  // The motors take eight bits, so the low byte of each strength is dropped: 0x80FF is sent as
  // 0x80, and anything below 0x0100 as 0.
  const uint8_t packet[8] = {0x00, 0x08, 0x00, highByte(low), highByte(high)};
  return sendRumblePacket(device, packet);
}

// Packets to the receiver have this one size. Their arrays are declared with it, which fills the
// rest with zeros.
constexpr size_t kReceiverPacketSize = 12;

bool HIDAPI_DriverXbox360W_IsSupportedDevice(const Candidate& device) {
  // A known receiver counts only with an interface protocol of 0. With the wireless protocol, the
  // controller type decides instead of the id.
  const bool is_receiver =
      device.id() == kSecondReceiver || device.id() == kThirdReceiver || device.id() == usb::kXbox360Receiver;
  return (is_receiver && device.interface_protocol == 0) ||
         (device.controller_type == KIV_GAMECONTROLLERTYPE_XBOX360 &&
          device.interface_protocol == usb::kXbox360WirelessProtocol);
}

bool HIDAPI_DriverXbox360W_InitDevice(HIDAPI_Device& device) {
  static constexpr uint8_t kAskForPresence[kReceiverPacketSize] = {0x08, 0x00, 0x0F, 0xC0};
  HIDAPI_SetDeviceName(device, "Xbox 360 Wireless Controller");
  if (!makeContext<HIDAPI_Xbox360WContext>(device)) return false;
  // Asks whether a pad is there already, since one that connected earlier may not announce itself
  // again. A partial write counts as a failure.
  if (writeReport(device, kAskForPresence) != sizeof kAskForPresence) {
    kiv::fail("Couldn't write init packet");
    return false;
  }
  device.controller_type = KIV_GAMECONTROLLERTYPE_XBOX360;
  // No joystick is attached yet. That is left to handlePresence, once the receiver reports a pad.
  return true;
}

void HIDAPI_DriverXbox360W_SetPlayerLED(HIDAPI_Xbox360Context& slot) {
  // The pattern shares its byte with the command bit 0x40: the first quarter is 0x46, and a dark
  // ring 0x40.
  const uint8_t packet[kReceiverPacketSize] = {0x00, 0x00, 0x08, static_cast<uint8_t>(0x40 | ringPattern(slot))};
  writeReport(slot.device, packet);
}

constexpr auto HIDAPI_DriverXbox360W_OnPlayerLEDHint = onPlayerLedHint<HIDAPI_DriverXbox360W_SetPlayerLED>;

void HIDAPI_DriverXbox360W_SetDevicePlayerIndex(HIDAPI_Xbox360Context& slot, KIV_JoystickID, int player_index) {
  // Kept even without a joystick, unlike on a cable, and written to the slot right away.
  slot.player_index = player_index;
  HIDAPI_DriverXbox360W_SetPlayerLED(slot);
}

void handlePresence(HIDAPI_Xbox360WContext& slot, bool connected) {
  // Acts on changes alone. The receiver may report the same presence again, which must neither
  // attach nor detach anything.
  if (std::exchange(slot.connected, connected) == connected) return;
  if (connected) {
    HIDAPI_AttachJoystick(slot.device);
  } else {
    detachJoysticks(slot.device);
  }
}

void handleReceiverReport(HIDAPI_Xbox360WContext& slot, ByteView report) {
  constexpr size_t kPadReportSize = 29;
  constexpr uint32_t kAnnouncement = 0x000F00F0;
  constexpr uint32_t kBatteryStatus = 0x00000013;
  constexpr BatteryScale kBattery = {.low = 13, .medium = 52, .full = 179};  // Above 5, 20 and 70 percent of 255.
  // The one report that matters without a joystick, so it is handled before the check for one. The
  // top bit of its second byte tells whether a pad is connected.
  if (report.size() == 2 && report[0] == 0x08) return handlePresence(slot, report[1] & 0x80);
  if (report.size() != kPadReportSize || report[0] != 0x00 || !slot.joystick) return;

  const auto header = report.be<uint32_t>(0);
  // Must be tested before the input bit: the second byte of this header is 0x0F, which has bit 0
  // set, so the announcement would pass for input.
  if (header == kAnnouncement) {
    KIV_PostJoystickBattery(slot.joystick, gradeBattery(report[17], kBattery));
  } else if (header == kBatteryStatus) {
    KIV_PostJoystickBattery(slot.joystick, gradeBattery(report[4], kBattery));
  } else if (report[1] & 0x01) {
    // The receiver puts four bytes before the block. The 25 that remain are more than the 14 it
    // needs.
    handleInputBlock(slot, report.sub(4));
  }
}

bool HIDAPI_DriverXbox360W_UpdateDevice(HIDAPI_Xbox360WContext& slot) {
  const bool alive = drainReports<64>(slot.device, [&](ByteView report) { handleReceiverReport(slot, report); });
  // A failed read means that the receiver is gone, and its pad with it.
  if (!alive) detachJoysticks(slot.device);
  return alive;
}

int HIDAPI_DriverXbox360W_Rumble(HIDAPI_Device& device, KIV_Joystick*, uint16_t low, uint16_t high) {
  // As on a cable, the high bytes alone reach the motors, here at bytes 5 and 6.
  const uint8_t packet[kReceiverPacketSize] = {0x00, 0x01, 0x0F, 0xC0, 0x00, highByte(low), highByte(high)};
  return sendRumblePacket(device, packet);
}

}  // namespace

// Entries wrapped in kOnContext receive the pad's context, the others the device. Rumble needs no
// state of the pad, so it takes the device.
constinit const HIDAPI_DeviceDriver HIDAPI_DriverXbox360 = {
    .keys = {"KIV_JOYSTICK_HIDAPI_XBOX_360", "KIV_JOYSTICK_HIDAPI_XBOX"},
    .IsSupportedDevice = HIDAPI_DriverXbox360_IsSupportedDevice,
    .InitDevice = HIDAPI_DriverXbox360_InitDevice,
    .SetDevicePlayerIndex = kOnContext<HIDAPI_DriverXbox360_SetDevicePlayerIndex>,
    .UpdateDevice = kOnContext<updatePlainPad<handleWiredReport, HIDAPI_Xbox360Context>>,
    .OpenJoystick = kOnContext<
        openPad<HIDAPI_DriverXbox360_SetPlayerLED, HIDAPI_DriverXbox360_OnPlayerLEDHint, KIV_JOYSTICKPOWER_WIRED>>,
    .Rumble = HIDAPI_DriverXbox360_Rumble,
    .GetCapabilities = always<KIV_JOYCAP_RUMBLE>,
    .CloseJoystick = kOnContext<closePad>,
};

// The power level is unknown on opening and is filled in by the receiver's battery reports. Both
// 360 drivers share the functions for closing and, as a template, for opening.
constinit const HIDAPI_DeviceDriver HIDAPI_DriverXbox360W = {
    .keys = {"KIV_JOYSTICK_HIDAPI_XBOX_360_WIRELESS", "KIV_JOYSTICK_HIDAPI_XBOX_360", "KIV_JOYSTICK_HIDAPI_XBOX"},
    .IsSupportedDevice = HIDAPI_DriverXbox360W_IsSupportedDevice,
    .InitDevice = HIDAPI_DriverXbox360W_InitDevice,
    .SetDevicePlayerIndex = kOnContext<HIDAPI_DriverXbox360W_SetDevicePlayerIndex>,
    .UpdateDevice = kOnContext<HIDAPI_DriverXbox360W_UpdateDevice>,
    .OpenJoystick = kOnContext<
        openPad<HIDAPI_DriverXbox360W_SetPlayerLED, HIDAPI_DriverXbox360W_OnPlayerLEDHint, KIV_JOYSTICKPOWER_UNKNOWN>>,
    .Rumble = HIDAPI_DriverXbox360W_Rumble,
    .GetCapabilities = always<KIV_JOYCAP_RUMBLE>,
    .CloseJoystick = kOnContext<closePad>,
};
