// Xbox One and Series pads. Over USB every packet starts with a command, options, a sequence number and the length of
// what follows; the pad wants to be greeted, and some of its packets acknowledged.
#include <algorithm>
#include <array>
#include <atomic>
#include <utility>

#include "KIV_string.h"
#include "KIV_timer.h"
#include "base/hints.h"
#include "base/support/saturate.h"
#include "base/support/text.h"
#include "joystick/controller_type.h"
#include "joystick/hidapi/device_driver.h"
#include "joystick/hidapi/driver_hint.h"
#include "joystick/hidapi/drivers/xbox_one_input.h"
#include "joystick/hidapi/reports.h"
#include "joystick/hidapi/rumble.h"

using namespace kiv::hidapi;
using kiv::ByteView;
namespace usb = kiv::usb;

namespace {

constexpr const char* kHomeLedKey = "KIV_JOYSTICK_HIDAPI_XBOX_ONE_HOME_LED";

constexpr usb::DeviceId kEliteSeries2 = 0x045e'0b00;  // The one with a colour LED.
constexpr usb::DeviceId kRockCandy = 0x0e6f'0246;     // It is greeted without having announced itself.

// The first byte of a USB packet. The same numbers serve packets from the pad and to it.
enum Command : uint8_t {
  kAcknowledge = 0x01,
  kAnnounce = 0x02,
  kStatus = 0x03,
  kDescriptor = 0x04,
  kPower = 0x05,
  kAuthenticate = 0x06,
  kGuide = 0x07,
  kMotors = 0x09,
  kHomeLed = 0x0A,
  kPaddles = 0x0C,
  kColorLed = 0x0E,
  kState = 0x20,
  kEnablePaddles = 0x4D,
};

constexpr size_t kHeaderSize = 4;
constexpr uint8_t kSystemOption = 0x20;
// Two bits that must both be set: 0x10 without the system option asks for no reply.
constexpr uint8_t kWantsAcknowledgement = 0x10 | kSystemOption;

// The bytes hold a header and its payload. Just 4 + bytes[3] of them are sent, so the padding of a
// short packet stays here; the power packet, with a length of 1, is five bytes. The sequence
// number is filled in on sending.
struct InitPacket {
  uint16_t vendor;   // 0 for any.
  uint16_t product;  // 0 for any.
  std::array<uint8_t, 13> bytes;
  uint32_t pause_ms = 0;
};

// The greeting of some PowerA pads runs their motors for a moment.
constexpr std::array<uint8_t, 13> kStartMotors = {kMotors, 0, 0, 9, 0x00, 0x0F, 0, 0, 0x1D, 0x1D, 0xFF, 0x00, 0x00};

// Sent from top to bottom, passing over entries for other vendors or products. The home LED's
// payload comes from the hint at that moment. The last entry sets the motors to 0, which also ends
// the run that kStartMotors began.
constexpr InitPacket kInitPackets[] = {
    {0, 0, {kPower, kSystemOption, 0, 1, 0x00}},
    {0, 0, {kHomeLed, kSystemOption, 0, 3}},
    {usb::kPdp, 0, {kAuthenticate, kSystemOption, 0, 2, 0x01, 0x00}},
    {usb::kPowerAOther, 0x541a, kStartMotors, 10},
    {usb::kPowerAOther, 0x542a, kStartMotors, 10},
    {usb::kPowerAOther, 0x543a, kStartMotors, 10},
    {0, 0, {kMotors, 0, 0, 9, 0x00, 0x0F, 0, 0, 0, 0, 0xFF, 0x00, 0xEB}},
};

// After this long without progress the greeting goes on with the next packet.
constexpr uint32_t kInitStallMs = 300;
// Counted from the last init packet, before input is taken as ready.
constexpr uint32_t kPrepareInputMs = 50;

// How long the pad needs after one rumble packet before it takes the next.
constexpr uint32_t kUsbBusyMs = 10;
constexpr uint32_t kBluetoothBusyMs = 50;

// The greeting runs through these in order, driven by advanceInit. A status or state packet from
// the pad cuts it short to Complete, and an announcement takes it back to Start.
enum class InitState { Start, Negotiating, PreparingInput, Complete };

struct HIDAPI_XboxOneContext : DriverContext {
  bool bluetooth = false;
  XboxOneInput input;
  DriverHint home_led_hint;

  // Complete from the outset, so that a pad is greeted only after it announces itself or when
  // InitDevice asks for it.
  InitState init_state = InitState::Complete;
  size_t init_packet = 0;
  // Counts the init packets and wraps to 0 after 255.
  uint8_t sequence = 1;
  uint32_t send_time = 0;  // Of the last init packet.

  // The motors, in percent.
  uint8_t low = 0;
  uint8_t high = 0;
  uint8_t left_trigger = 0;
  uint8_t right_trigger = 0;
  bool rumble_pending = false;            // These values have not been queued yet.
  bool rumble_busy = false;               // A packet is queued, or the pad still digests it.
  std::atomic<uint32_t> rumble_time = 0;  // When the rumble thread wrote it; 0 until then.
};

uint8_t HIDAPI_DriverXboxOne_ParseHomeLEDBrightness(const char* value) {
  constexpr uint8_t kDefault = 20;
  constexpr double kFull = 50;
  // A value with a dot is a share of 50: "0.5" gives 25 and "1.0" gives 50. Without a dot it is a
  // switch, so "1" gives the default of 20 and "0" gives 0.
  if (kiv::contains(kiv::viewOf(value), ".")) return kiv::saturate<uint8_t>(KIV_atof(value) * kFull);
  return KIV_HintValueToBool(value, true) ? kDefault : 0;
}

std::array<uint8_t, 7> homeLedPacket(const char* hint) {
  const uint8_t brightness = HIDAPI_DriverXboxOne_ParseHomeLEDBrightness(hint);
  // The length of 3 covers a zero, the on flag and the brightness. The flag follows the
  // brightness, so 0 switches the LED off.
  return {kHomeLed, kSystemOption, 0, 3, 0x00, brightness > 0, brightness};
}

void HIDAPI_DriverXboxOne_OnHomeLEDHint(HIDAPI_XboxOneContext& pad, const char* value) {
  // An unset or empty hint sends nothing and leaves the LED as it is.
  if (!kiv::viewOf(value).empty()) HIDAPI_SendRumble(pad.device, homeLedPacket(value));
}

// Sends the rest of the greeting. After a failure the state stays at Negotiating.
void HIDAPI_DriverXboxOne_SendInitPacket(HIDAPI_XboxOneContext& pad) {
  for (; pad.init_packet < std::size(kInitPackets); ++pad.init_packet) {
    // The entry is copied, because the LED payload and the sequence number are written into it.
    auto [vendor, product, bytes, pause] = kInitPackets[pad.init_packet];
    if ((vendor && vendor != pad.device.vendor) || (product && product != pad.device.product)) continue;
    if (bytes[0] == kHomeLed) std::ranges::copy(homeLedPacket(kiv::HintValue(kHomeLedKey).get()), bytes.begin());
    // Must follow the copy of the LED packet, which brings a 0 in this place.
    bytes[2] = pad.sequence++;
    pad.send_time = KIV_GetTicks();
    // The index does not advance on a failure. The stall timer in advanceInit later skips the
    // packet, so one that cannot be sent does not hold the greeting up for good.
    if (!queueReport(pad.device, ByteView(bytes).sub(0, kHeaderSize + bytes[3]))) {
      kiv::fail("Couldn't write Xbox One initialization packet");
      return;
    }
    if (pause) KIV_Delay(pause);
  }
  pad.init_state = InitState::PreparingInput;
}

void skipInitPacket(HIDAPI_XboxOneContext& pad) {
  ++pad.init_packet;
  HIDAPI_DriverXboxOne_SendInitPacket(pad);
}

// Runs on every update and compares times instead of waiting. The pause of an init packet is the
// one delay that blocks.
void advanceInit(HIDAPI_XboxOneContext& pad) {
  if (pad.init_state == InitState::Start) {
    pad.init_state = InitState::Negotiating;
    pad.init_packet = 0;
    HIDAPI_DriverXboxOne_SendInitPacket(pad);
  } else if (pad.init_state == InitState::Negotiating && hasElapsed(pad.send_time, kInitStallMs, KIV_GetTicks())) {
    skipInitPacket(pad);
  }
  // Not an else, so it is checked in the same pass that may have sent the last packet. The time
  // still counts from that packet.
  if (pad.init_state == InitState::PreparingInput && hasElapsed(pad.send_time, kPrepareInputMs, KIV_GetTicks())) {
    pad.init_state = InitState::Complete;
  }
}

void HIDAPI_DriverXboxOne_RumbleSent(void* context) {
  // Runs on the rumble thread once the packet is written. 0 is kept for "not written yet", so a
  // tick count of 0 is stored as 1.
  static_cast<HIDAPI_XboxOneContext*>(context)->rumble_time = std::max(KIV_GetTicks(), 1u);
}

// A pad that is sent rumble too fast falls behind, so only the latest values go out once it is ready.
int HIDAPI_DriverXboxOne_UpdateRumble(HIDAPI_XboxOneContext& pad) {
  // The pad's rest counts from the write, not from the queueing. Until the write is noted the pad
  // stays busy, however long that takes.
  if (const uint32_t written = pad.rumble_time; pad.rumble_busy && written != 0) {
    pad.rumble_busy = !hasElapsed(written, pad.bluetooth ? kBluetoothBusyMs : kUsbBusyMs, KIV_GetTicks());
  }
  if (!pad.rumble_pending || pad.rumble_busy) return 0;
  pad.rumble_pending = false;
  // Cleared before the packet is queued. Done afterwards, it could wipe out the time that the
  // rumble thread has just stored, and the pad would stay busy.
  pad.rumble_time = 0;

  // Over USB a packet header takes the place of the report id.
  const uint8_t report[] = {0x03, 0x0F, pad.left_trigger, pad.right_trigger, pad.low, pad.high, 0xFF, 0x00, 0xEB};
  std::array<uint8_t, 13> packet = {kMotors, 0, 0, 9, 0x00};
  // Leaves out the report id and puts the other eight bytes at 5 to 12. With the zero at byte 4
  // they make up the length of 9.
  std::ranges::copy(ByteView(report).sub(1), packet.begin() + kHeaderSize + 1);
  // A packet that could not be queued leaves the pad free for the next one. The callback writes to
  // the pad, which must therefore outlive the queued packet.
  pad.rumble_busy =
      queueReport(pad.device, pad.bluetooth ? ByteView(report) : packet, HIDAPI_DriverXboxOne_RumbleSent, &pad);
  return rumbleResult(pad.rumble_busy);
}

// The reply repeats the command, sequence number and length of the packet it answers. Its own
// length of 9 plus the header makes the 13 bytes.
void acknowledge(HIDAPI_XboxOneContext& pad, ByteView packet) {
  const uint8_t more = packet[0] == kDescriptor && packet[1] == 0xF0 ? 0x80 : 0x00;
  const uint8_t reply[] = {kAcknowledge, kSystemOption, packet[2], 9,    0x00, packet[0], kSystemOption,
                           packet[3],    0x00,          0x00,      0x00, more, 0x00};
  if (!queueReport(pad.device, reply)) kiv::fail("Couldn't send ack packet");
}

void handleUsbState(HIDAPI_XboxOneContext& pad, ByteView state) {
  static constexpr uint8_t kAskForPaddlePackets[] = {kEnablePaddles, 0, 0, 2, 0x07, 0x00};
  // Input proves that the pad is running, so it ends any greeting. The state that does so is
  // itself dropped, and posting starts with the next.
  if (std::exchange(pad.init_state, InitState::Complete) != InitState::Complete || !pad.joystick) return;
  if (pad.input.lacksPaddlePackets(state)) HIDAPI_SendRumble(pad.device, kAskForPaddlePackets);
  pad.input.onUsbState(pad.joystick, state);
}

void handleUsbPacket(HIDAPI_XboxOneContext& pad, ByteView packet) {
  switch (packet[0]) {
    case kAnnounce:
      // Only marks the start. The greeting goes out from advanceInit, after the waiting reports
      // have been read.
      if (packet[1] == kSystemOption) pad.init_state = InitState::Start;
      break;
    case kStatus: pad.init_state = InitState::Complete; break;
    case kGuide:
      if (packet.has(kHeaderSize + 1)) post(pad.joystick, Button::Guide, packet[kHeaderSize] & 0x01);
      break;
    case kPaddles:
      if (pad.joystick) pad.input.onUsbPaddles(pad.joystick, packet);
      break;
    // Cut to the length in the header, so that leftover bytes of a longer read do not count as
    // state.
    case kState: handleUsbState(pad, packet.sub(0, kHeaderSize + packet[3])); break;
    default: break;
  }
  // The options and the sequence number below are part of the header, so a shorter packet gets no
  // reply.
  if (!packet.has(kHeaderSize)) return;
  if ((packet[1] & kWantsAcknowledgement) == kWantsAcknowledgement) acknowledge(pad, packet);
  // No init packet awaits a real reply, but an empty one moves a stalled greeting on.
  if (pad.init_state == InitState::Negotiating && packet.le<uint16_t>(0) == 0) skipInitPacket(pad);
}

bool HIDAPI_DriverXboxOne_InitDevice(HIDAPI_Device& device) {
  auto* pad = makeContext<HIDAPI_XboxOneContext>(device);
  if (!pad) return false;
  pad->bluetooth = KIV_IsJoystickBluetoothXboxOne(device.vendor, device.product);
  pad->input = XboxOneInput(device);
  // It would otherwise wait in Complete for an announcement.
  if (device.id() == kRockCandy) pad->init_state = InitState::Start;
  device.controller_type = KIV_GAMECONTROLLERTYPE_XBOXONE;
  return HIDAPI_AttachJoystick(device);
}

bool HIDAPI_DriverXboxOne_UpdateDevice(HIDAPI_XboxOneContext& pad) {
  if (pad.device.joysticks.empty()) return false;
  // Reports come first, so that an announcement among them is greeted in this same update.
  const bool alive = drainReports<64>(pad.device, [&](ByteView report) {
    if (!pad.bluetooth) {
      handleUsbPacket(pad, report);
    } else if (pad.joystick) {
      pad.input.onBluetoothReport(pad.joystick, report);
    }
  });
  advanceInit(pad);
  // Also called without new values: this is what sends those that came while the pad was busy.
  HIDAPI_DriverXboxOne_UpdateRumble(pad);
  if (!alive) detachJoysticks(pad.device);
  return alive;
}

bool HIDAPI_DriverXboxOne_OpenJoystick(HIDAPI_XboxOneContext& pad, KIV_Joystick* joystick) {
  // All four motors start from 0, so that the first rumble packet does not carry strengths over
  // from an earlier joystick.
  pad.low = pad.high = pad.left_trigger = pad.right_trigger = 0;
  pad.rumble_busy = false;
  pad.input.forgetState();
  describe(joystick, pad.input.buttonCount(), pad.bluetooth ? KIV_JOYSTICKPOWER_UNKNOWN : KIV_JOYSTICKPOWER_WIRED);
  pad.home_led_hint.start<HIDAPI_DriverXboxOne_OnHomeLEDHint>(kHomeLedKey, pad);
  return true;
}

uint32_t HIDAPI_DriverXboxOne_GetCapabilities(HIDAPI_Device& device, KIV_Joystick*) {
  // The conditions must match those in SetLED and RumbleTriggers, which refuse the other devices.
  return KIV_JOYCAP_RUMBLE | (device.id() == kEliteSeries2 ? KIV_JOYCAP_LED : 0) |
         (device.vendor == usb::kMicrosoft ? KIV_JOYCAP_RUMBLE_TRIGGERS : 0);
}

int HIDAPI_DriverXboxOne_Rumble(HIDAPI_XboxOneContext& pad, KIV_Joystick*, uint16_t low, uint16_t high) {
  // Replaces values that still wait. If the pad is busy, the call returns 0 and a later update
  // sends them.
  pad.low = percent(low);
  pad.high = percent(high);
  pad.rumble_pending = true;
  return HIDAPI_DriverXboxOne_UpdateRumble(pad);
}

int HIDAPI_DriverXboxOne_RumbleTriggers(HIDAPI_XboxOneContext& pad, KIV_Joystick*, uint16_t left, uint16_t right) {
  if (pad.device.vendor != usb::kMicrosoft) return kiv::unsupported();
  // Changes just these two. A packet carries all four motors, so the main ones keep the strengths
  // that Rumble set.
  pad.left_trigger = percent(left);
  pad.right_trigger = percent(right);
  pad.rumble_pending = true;
  return HIDAPI_DriverXboxOne_UpdateRumble(pad);
}

int HIDAPI_DriverXboxOne_SetLED(HIDAPI_Device& device, KIV_Joystick*, uint8_t red, uint8_t green, uint8_t blue) {
  if (device.id() != kEliteSeries2) return kiv::unsupported();
  // The length of 5 covers two zeros and the three colours.
  const uint8_t packet[] = {kColorLed, 0, 0, 5, 0x00, 0x00, red, green, blue};
  if (HIDAPI_SendRumble(device, packet) < 0) return kiv::fail("Couldn't send LED packet");
  return 0;
}

void HIDAPI_DriverXboxOne_CloseJoystick(HIDAPI_XboxOneContext& pad, KIV_Joystick*) { pad.home_led_hint.cancel(); }

}  // namespace

// The capabilities depend on the device, so they come from a function and not from a constant as
// for the 360 pads. Trigger rumble and the LED are set for all pads, and their functions turn down
// those without them.
constinit const HIDAPI_DeviceDriver HIDAPI_DriverXboxOne = {
    .keys = {"KIV_JOYSTICK_HIDAPI_XBOX_ONE", "KIV_JOYSTICK_HIDAPI_XBOX"},
    .IsSupportedDevice = isOfType<KIV_GAMECONTROLLERTYPE_XBOXONE>,
    .InitDevice = HIDAPI_DriverXboxOne_InitDevice,
    .UpdateDevice = kOnContext<HIDAPI_DriverXboxOne_UpdateDevice>,
    .OpenJoystick = kOnContext<HIDAPI_DriverXboxOne_OpenJoystick>,
    .Rumble = kOnContext<HIDAPI_DriverXboxOne_Rumble>,
    .RumbleTriggers = kOnContext<HIDAPI_DriverXboxOne_RumbleTriggers>,
    .GetCapabilities = HIDAPI_DriverXboxOne_GetCapabilities,
    .SetLED = HIDAPI_DriverXboxOne_SetLED,
    .CloseJoystick = kOnContext<HIDAPI_DriverXboxOne_CloseJoystick>,
};
