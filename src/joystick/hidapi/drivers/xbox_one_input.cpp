/*
 * Turns the raw bytes of one pad into button, axis and battery posts. USB states and USB paddle
 * packets come in by separate calls, Bluetooth reports by a single one that sorts them by their
 * first byte. The length of a state picks the layout to read it by. Buttons are compared with the
 * last state, which is stored only after they have been posted. A paddle packet silences the
 * paddle bits of the next full USB state, so the order of these two calls matters.
 */
#include "joystick/hidapi/drivers/xbox_one_input.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "joystick/controller_type.h"

namespace kiv::hidapi {
namespace {

constexpr usb::DeviceId kRazerArcadeStick = 0x1532'0a00;

constexpr Button kShare = extraButton(0);
constexpr std::array<uint8_t, 4> kPaddleMasks = {0x01, 0x02, 0x04, 0x08};
// Entry n belongs to the n-th paddle button, so a set 0x02 presses the first paddle here but the
// second under kPaddleMasks.
constexpr std::array<uint8_t, 4> kFirstElitePaddleMasks = {0x02, 0x08, 0x01, 0x04};

// Models and firmware versions differ in their layouts, and only the length of a state tells them apart.
constexpr size_t kLeastUsbState = 18;
constexpr size_t kArcadeStickState = 30;
constexpr size_t kFirstEliteState = 33;
constexpr size_t kPaddlePacketCapableState = 50;
constexpr size_t kPaddlePacket = 21;
constexpr size_t kFirstBluetoothState = 16;

// While a profile is active, paddles act as other buttons and must not count twice.
struct PaddleLayout {
  size_t size;
  uint8_t bits;
  uint8_t profile;
};
constexpr PaddleLayout kUsbPaddles[] = {{kPaddlePacketCapableState, 22, 23}, {38, 18, 19}};
constexpr PaddleLayout kBluetoothPaddles[] = {{20, 19, 17}, {55, 33, 35}, {39, 17, 19}};

// Nothing and zero differ: for a length without a layout the callers leave the paddles as they
// are, while the zero given for an active profile releases those still held.
std::optional<uint8_t> paddleBits(ByteView state, std::span<const PaddleLayout> layouts) {
  const auto layout = std::ranges::find(layouts, state.size(), &PaddleLayout::size);
  if (layout == layouts.end()) return std::nullopt;
  return state[layout->profile] ? 0 : state[layout->bits];
}

// A 44-byte state has the button in byte 18, a 50-byte one in byte 32. Lengths such as 49 give
// nothing, and the share button is then not posted.
std::optional<size_t> shareByte(size_t state_size) {
  if (state_size < 48) return 18;
  if (state_size == 48) return 22;
  if (state_size == 50) return 32;
  if (state_size == 64) return 46;
  return std::nullopt;
}

constexpr ButtonBit kUsbButtons[] = {
    {4, 0x04, Button::Start}, {4, 0x08, Button::Back},  {4, 0x10, Button::A},  {4, 0x20, Button::B},
    {4, 0x40, Button::X},     {4, 0x80, Button::Y},     {5, 0x01, Button::Up}, {5, 0x02, Button::Down},
    {5, 0x04, Button::Left},  {5, 0x08, Button::Right},
};
constexpr ButtonBit kUsbShoulders[] = {{5, 0x10, Button::LeftShoulder}, {5, 0x20, Button::RightShoulder}};
constexpr ButtonBit kUsbSwappedShoulders[] = {{5, 0x20, Button::LeftShoulder}, {5, 0x10, Button::RightShoulder}};
constexpr ButtonBit kUsbStickClicks[] = {{5, 0x40, Button::LeftStick}, {5, 0x80, Button::RightStick}};

constexpr ButtonBit kFirstBluetoothButtons[] = {
    {14, 0x01, Button::A},
    {14, 0x02, Button::B},
    {14, 0x04, Button::X},
    {14, 0x08, Button::Y},
    {14, 0x10, Button::LeftShoulder},
    {14, 0x20, Button::RightShoulder},
    {14, 0x40, Button::Back},
    {14, 0x80, Button::Start},
    {15, 0x01, Button::LeftStick},
    {15, 0x02, Button::RightStick},
};
constexpr ButtonBit kBluetoothFaceButtons[] = {
    {14, 0x01, Button::A},
    {14, 0x02, Button::B},
    {14, 0x08, Button::X},
    {14, 0x10, Button::Y},
    {14, 0x40, Button::LeftShoulder},
    {14, 0x80, Button::RightShoulder},
};
constexpr ButtonBit kBluetoothGuide[] = {{15, 0x10, Button::Guide}};
constexpr ButtonBit kBluetoothMiddleButtons[] = {
    {15, 0x08, Button::Start}, {15, 0x20, Button::LeftStick}, {15, 0x40, Button::RightStick}};

constexpr uint16_t kTriggerBits = 0x3FF;

// Spreads 10 bits over the signed range: 0 gives -32768, 512 gives 0 and 1022 gives 32640. 1023
// would reach only 32704, so it is set to the maximum instead. Higher bits drop out in the cast,
// since 1024 * 64 is a full turn of 16 bits.
int16_t triggerValue(uint16_t raw) {
  return (raw & kTriggerBits) == kTriggerBits ? INT16_MAX : static_cast<int16_t>(raw * 64 - 32768);
}

// Arcade sticks have switches for triggers, which they report in a byte of their own.
int16_t usbTrigger(ByteView state, size_t offset, uint8_t switch_mask) {
  const auto raw = state.le<uint16_t>(offset);
  if (state.size() == kArcadeStickState && (raw & kTriggerBits) == 0) return axisFromSwitch(state[22] & switch_mask);
  return triggerValue(raw);
}

// Bits 2 and 3 tell whether the pad runs on a battery, bits 0 and 1 pick the level: 0x05 gives
// medium, 0x01 wired.
KIV_JoystickPowerLevel batteryLevel(uint8_t flags) {
  constexpr KIV_JoystickPowerLevel kLevels[] = {KIV_JOYSTICKPOWER_LOW, KIV_JOYSTICKPOWER_MEDIUM, KIV_JOYSTICKPOWER_FULL,
                                                KIV_JOYSTICKPOWER_FULL};
  const bool on_battery = flags & 0x0C;
  return on_battery ? kLevels[flags & 0x03] : KIV_JOYSTICKPOWER_WIRED;
}

}  // namespace

XboxOneInput::XboxOneInput(const DeviceIds& ids)
    : has_paddles_(KIV_IsJoystickXboxOneElite(ids.vendor, ids.product)),
      has_share_button_(KIV_IsJoystickXboxSeriesX(ids.vendor, ids.product)),
      has_swapped_shoulders_(ids.id() == kRazerArcadeStick) {}

// The share button takes the first extra number and the USB paddles follow it, as in
// firstUsbPaddle, so the count must change together with those numbers.
int XboxOneInput::buttonCount() const {
  return kStandardButtons + (has_share_button_ ? 1 : 0) + (has_paddles_ ? static_cast<int>(kPaddleMasks.size()) : 0);
}

// Has to be asked before the state goes to onUsbState, which clears the flag at its end. Asked
// afterwards, it would be true for any 50-byte state of a pad with paddles.
bool XboxOneInput::lacksPaddlePackets(ByteView state) const {
  return has_paddles_ && !paddle_packet_seen_ && state.size() == kPaddlePacketCapableState;
}

void XboxOneInput::onUsbState(KIV_Joystick* joystick, ByteView state) {
  // 18 bytes reach just to the end of the sticks, four words from byte 10 on. A shorter state is
  // dropped whole and does not become the last state.
  if (!state.has(kLeastUsbState)) return;
  postChangedButtons(joystick, state, last_state_, kUsbButtons);
  postChangedButtons(joystick, state, last_state_, has_swapped_shoulders_ ? kUsbSwappedShoulders : kUsbShoulders);
  postChangedButtons(joystick, state, last_state_, kUsbStickClicks);
  if (const auto byte = shareByte(state.size()); has_share_button_ && byte && last_state_.differs(state, *byte)) {
    post(joystick, kShare, state[*byte] & 0x01);
  }
  if (has_paddles_ && !paddle_packet_seen_) postUsbPaddles(joystick, state);

  post(joystick, Axis::LeftTrigger, usbTrigger(state, 6, 0x80));
  post(joystick, Axis::RightTrigger, usbTrigger(state, 8, 0x40));
  postUpwardSticks(joystick, state.sub(10));
  last_state_.store(state);
  paddle_packet_seen_ = false;
}

void XboxOneInput::postUsbPaddles(KIV_Joystick* joystick, ByteView state) {
  if (state.size() == kFirstEliteState) {
    // It names no profile, but tells the buttons both before and after the remapping.
    const bool remapped = state.le<uint16_t>(18) != state.le<uint16_t>(4);
    // Byte 32 is the last of this layout. Any difference between the words at 4 and 18 counts as
    // remapping and releases the paddles.
    postPaddles(joystick, remapped ? 0 : state[32], firstUsbPaddle(), kFirstElitePaddleMasks);
  } else if (const auto bits = paddleBits(state, kUsbPaddles)) {
    postPaddles(joystick, *bits, firstUsbPaddle(), kPaddleMasks);
  }
}

void XboxOneInput::onUsbPaddles(KIV_Joystick* joystick, ByteView packet) {
  if (packet.size() != kPaddlePacket) return;
  // The packet repeats the inputs as they were before the profile changed them.
  const bool remapped = packet[19] && !std::ranges::equal(packet.sub(4, 14), last_state_.bytes().sub(4, 14));
  // A nonzero byte 19 alone does not hide the paddles: under a profile that leaves the compared
  // inputs alike, they still come through.
  postPaddles(joystick, remapped ? 0 : packet[18], firstUsbPaddle(), kPaddleMasks);
  paddle_packet_seen_ = true;
}

void XboxOneInput::postPaddles(KIV_Joystick* joystick, uint8_t bits, Button first,
                               const std::array<uint8_t, 4>& masks) {
  // Stores the new bits even when leaving early. On a change all four buttons are posted, so zero
  // bits release every paddle.
  if (std::exchange(last_paddles_, bits) == bits) return;
  auto button = static_cast<uint8_t>(first);
  for (const uint8_t mask : masks) post(joystick, Button{button++}, bits & mask);
}

void XboxOneInput::onBluetoothReport(KIV_Joystick* joystick, ByteView report) {
  enum : uint8_t { kState = 0x01, kGuide = 0x02, kBattery = 0x04 };
  if (!report.has(2)) return;
  if (report[0] == kState) {
    onBluetoothState(joystick, report);
  } else if (report[0] == kGuide) {
    guide_report_seen_ = true;
    post(joystick, Button::Guide, report[1] & 0x01);
  } else if (report[0] == kBattery) {
    KIV_PostJoystickBattery(joystick, batteryLevel(report[1]));
  }
}

void XboxOneInput::onBluetoothState(KIV_Joystick* joystick, ByteView state) {
  if (!state.has(kFirstBluetoothState)) return;
  // Any longer state has a byte 16, which postBluetoothButtons reads without a check of its own.
  if (state.size() == kFirstBluetoothState) {
    postChangedButtons(joystick, state, last_state_, kFirstBluetoothButtons);
  } else {
    postBluetoothButtons(joystick, state);
  }
  // The hat byte counts from 1, so 1 becomes direction 0, up, and 0 becomes -1, which is no
  // direction.
  if (last_state_.differs(state, 13)) postHat(joystick, state[13] - 1);

  post(joystick, Axis::LeftTrigger, triggerValue(state.le<uint16_t>(9)));
  post(joystick, Axis::RightTrigger, triggerValue(state.le<uint16_t>(11)));
  for (uint8_t axis = 0; axis < 4; ++axis) post(joystick, Axis{axis}, axisFromWord(state.le<uint16_t>(1 + 2 * axis)));
  last_state_.store(state);
}

void XboxOneInput::postBluetoothButtons(KIV_Joystick* joystick, ByteView state) {
  postChangedButtons(joystick, state, last_state_, kBluetoothFaceButtons);
  if (!guide_report_seen_) postChangedButtons(joystick, state, last_state_, kBluetoothGuide);
  postChangedButtons(joystick, state, last_state_, kBluetoothMiddleButtons);

  // A pad without a share button may have Back in its place.
  const bool back = state[15] & 0x04;
  const bool last = state[16] & 0x01;
  // Back depends on two bytes, so it is worked out from both each time rather than through a
  // table, whose rows compare one byte.
  post(joystick, Button::Back, back || (last && !has_share_button_));
  if (has_share_button_) post(joystick, kShare, last);

  if (const auto bits = paddleBits(state, kBluetoothPaddles); has_paddles_ && bits) {
    postPaddles(joystick, *bits, extraButton(0), kPaddleMasks);
  }
}

}  // namespace kiv::hidapi
