#include "joystick/hidapi/drivers/steam_input.h"

#include <algorithm>
#include <utility>

namespace kiv::hidapi::valve {
namespace {

// By a message's first 16 bits.
constexpr uint16_t kFixedLayout = 1;
constexpr uint16_t kMaskedLayout = 4;  // In the lowest four; the rest say which fields follow.

// By byte 2 of a message with a fixed layout.
enum MessageType : uint8_t { kFullState = 1, kStateWithOneSensor = 7 };
enum SensorBlock : uint8_t { kAccelerometerBlock = 2, kGyroscopeBlock = 3 };

constexpr size_t kControlsSize = 24;

constexpr uint64_t kLeftClick = 1 << 17;  // Of the pad or the stick, whichever the message tells of.
constexpr uint64_t kLeftPadTouched = 1 << 19;
constexpr uint64_t kRightPadTouched = 1 << 20;
constexpr uint64_t kStickClick = 1 << 22;
constexpr uint64_t kPadAndStick = 1 << 23;  // Both are in use, and take turns in one field.
constexpr uint64_t kThreeBytes = 0xFF'FFFF;
constexpr uint64_t kTriggerBits = uint64_t{0xFFFF} << 24;

constexpr ButtonFlag kButtonFlags[] = {
    {7, Button::A},
    {5, Button::B},
    {6, Button::X},
    {4, Button::Y},
    {3, Button::LeftShoulder},
    {2, Button::RightShoulder},
    {12, Button::Back},
    {14, Button::Start},
    {13, Button::Guide},
    {22, Button::LeftStick},
    {15, extraButton(0)},
    {16, extraButton(1)},
};

// The pads are set in at 15 degrees, each its own way.
constexpr float kTiltCosine = 0.96592593f;
constexpr float kTiltSine = 0.25881867f;

Position straightened(Position raw, float sine, bool touched) {
  constexpr int kTouchOffset = 1000;
  const auto coordinate = [=](float value) {
    return saturate<int16_t>(saturate<int16_t>(value) + (touched ? kTouchOffset : 0));
  };
  const float x = raw.x;
  const float y = raw.y;
  return {coordinate(x * kTiltCosine - y * sine), coordinate(x * sine + y * kTiltCosine)};
}

Position leftPad(Position raw, uint64_t buttons) { return straightened(raw, -kTiltSine, buttons & kLeftPadTouched); }
Position rightPad(Position raw, uint64_t buttons) { return straightened(raw, kTiltSine, buttons & kRightPadTouched); }

// The end of the analogue travel comes before the click.
int triggerTravel(uint8_t reading) {
  constexpr float kEnd = 26000;
  return saturate<int16_t>(std::min(static_cast<float>(reading | reading << 7) / kEnd, 1.0f) * INT16_MAX);
}

void loadIfPresent(Vector& vector, ByteView message, size_t offset) {
  if (message.has(offset, sizeof vector)) vector = message.le<Vector>(offset);
}

void replaceButtons(uint64_t& buttons, ByteView three_bytes, int shift) {
  const uint64_t bits = three_bytes.le<uint16_t>(0) | uint64_t{three_bytes[2]} << 16;
  buttons = (buttons & ~(kThreeBytes << shift)) | bits << shift;
}

}  // namespace

bool SteamInput::apply(ByteView message) {
  const auto layout = message.le<uint16_t>(0);
  const uint8_t type = message[2];
  if ((layout & 0x0F) == kMaskedLayout) applyMaskedFields(message);
  if (layout != kFixedLayout || (type != kFullState && type != kStateWithOneSensor)) return true;
  if (!message.has(kControlsSize)) return false;

  const auto number = message.le<uint32_t>(4);
  if (std::exchange(state_.packet_number, number) == number) return true;
  applyControls(message);
  if (type == kFullState) {
    loadIfPresent(state_.accelerometer, message, 28);
    loadIfPresent(state_.gyroscope, message, 34);
  } else if (message[kControlsSize] == kAccelerometerBlock) {
    loadIfPresent(state_.accelerometer, message, kControlsSize + 1);
  } else if (message[kControlsSize] == kGyroscopeBlock) {
    loadIfPresent(state_.gyroscope, message, kControlsSize + 1);
  }
  return true;
}

void SteamInput::applyControls(ByteView message) {
  state_.buttons = message.le<uint64_t>(8) & ~kTriggerBits;
  state_.left_trigger = triggerTravel(message[11]);
  state_.right_trigger = triggerTravel(message[12]);
  applyLeftPosition(message.le<Position>(16));
  state_.right_pad = rightPad(message.le<Position>(20), state_.buttons);
}

void SteamInput::applyLeftPosition(Position position) {
  uint64_t& buttons = state_.buttons;
  const bool both_in_use = buttons & kPadAndStick;
  if (buttons & kLeftPadTouched) {
    raw_left_pad_ = position;
    if (!both_in_use) state_.stick = {};
  } else {
    state_.stick = position;
    if (!both_in_use) raw_left_pad_ = {};
    if (buttons & kLeftClick) buttons = (buttons & ~kLeftClick) | kStickClick;
  }
  if (both_in_use) buttons |= kLeftPadTouched;
  state_.left_pad = leftPad(raw_left_pad_, buttons);
}

// The last field, the orientation, is of no use here.
void SteamInput::applyMaskedFields(ByteView message) {
  ByteReader reader(message);
  const auto mask = reader.le<uint16_t>();
  ByteView field;
  const auto next = [&](int bit, size_t size) {
    if (!(mask >> bit & 1)) return false;
    field = reader.take(size);
    return field.has(size);
  };

  ++state_.packet_number;
  if (next(4, 3)) replaceButtons(state_.buttons, field, 0);
  if (next(5, 2)) {
    state_.left_trigger = triggerTravel(field[0]);
    state_.right_trigger = triggerTravel(field[1]);
  }
  if (next(6, 3)) replaceButtons(state_.buttons, field, 40);
  if (next(7, sizeof(Position))) state_.stick = field.le<Position>(0);
  if (next(8, sizeof(Position))) state_.left_pad = leftPad(field.le<Position>(0), state_.buttons);
  if (next(9, sizeof(Position))) state_.right_pad = rightPad(field.le<Position>(0), state_.buttons);
  if (next(10, sizeof(Vector))) state_.accelerometer = field.le<Vector>(0);
  if (next(11, sizeof(Vector))) state_.gyroscope = field.le<Vector>(0);
}

// The left pad serves as the d-pad, the right one as the right stick.
void SteamInput::postControls(KIV_Joystick* joystick) {
  constexpr int kDeadZone = 10000;
  if (std::exchange(posted_buttons_, state_.buttons) != state_.buttons) {
    postButtons(joystick, state_.buttons, kButtonFlags);
  }
  post(joystick, Button::Up, state_.left_pad.y > kDeadZone);
  post(joystick, Button::Down, state_.left_pad.y < -kDeadZone);
  post(joystick, Button::Left, state_.left_pad.x < -kDeadZone);
  post(joystick, Button::Right, state_.left_pad.x > kDeadZone);

  post(joystick, Axis::LeftTrigger, triggerAxis(state_.left_trigger));
  post(joystick, Axis::RightTrigger, triggerAxis(state_.right_trigger));
  post(joystick, Axis::LeftX, state_.stick.x);
  post(joystick, Axis::LeftY, static_cast<int16_t>(~state_.stick.y));
  post(joystick, Axis::RightX, state_.right_pad.x);
  post(joystick, Axis::RightY, static_cast<int16_t>(~state_.right_pad.y));
}

void SteamInput::postMotion(KIV_Joystick* joystick, uint64_t timestamp_us) const {
  const Vector& turn = state_.gyroscope;
  const Vector& pull = state_.accelerometer;
  postSensor(joystick, KIV_SENSORTYPE_GYROSCOPE, timestamp_us, scaled(turn[0], turn[2], turn[1], kGyroscopeScale));
  postSensor(joystick, KIV_SENSORTYPE_ACCELEROMETER, timestamp_us,
             scaled(pull[0], pull[2], -pull[1], kAccelerometerScale));
}

}  // namespace kiv::hidapi::valve
