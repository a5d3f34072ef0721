#include "joystick/hidapi/drivers/switch_input.h"

#include <algorithm>

namespace kiv::hidapi::nintendo {
namespace {

using enum Button;

constexpr Button kCapture = extraButton(0);
constexpr Button kUpperRightPaddle = extraButton(1);
constexpr Button kUpperLeftPaddle = extraButton(2);
constexpr Button kLowerRightPaddle = extraButton(3);
constexpr Button kLowerLeftPaddle = extraButton(4);

// The triggers are mere switches, so the tables list them among the buttons.
constexpr Button kZL{0xFE};
constexpr Button kZR{0xFF};

// In all tables A, B, X and Y are labels, which the face map has yet to place.
constexpr ButtonBit kInputOnlyButtons[] = {{0, 0x04, A}, {0, 0x02, B}, {0, 0x08, X}, {0, 0x01, Y}};
constexpr ButtonBit kSimpleButtons[] = {{0, 0x02, A}, {0, 0x01, B}, {0, 0x08, X}, {0, 0x04, Y}};

// Those two layouts agree on the rest of their first three bytes, of which the last is the hat.
constexpr ButtonBit kPlainButtons[] = {
    {0, 0x10, LeftShoulder}, {0, 0x20, RightShoulder}, {0, 0x40, kZL},        {0, 0x80, kZR},   {1, 0x01, Back},
    {1, 0x02, Start},        {1, 0x04, LeftStick},     {1, 0x08, RightStick}, {1, 0x10, Guide}, {1, 0x20, kCapture},
};
constexpr size_t kHatByte = 2;
constexpr size_t kPlainSticks = 3;

// clang-format off
constexpr ButtonBit kWholeButtons[] = {
    {3, 0x08, A}, {3, 0x04, B}, {3, 0x02, X}, {3, 0x01, Y}, {3, 0x40, RightShoulder}, {3, 0x80, kZR},
    {4, 0x01, Back}, {4, 0x02, Start}, {4, 0x04, RightStick}, {4, 0x08, LeftStick}, {4, 0x10, Guide},
    {4, 0x20, kCapture},
    {5, 0x01, Down}, {5, 0x02, Up}, {5, 0x04, Right}, {5, 0x08, Left}, {5, 0x40, LeftShoulder}, {5, 0x80, kZL},
};
constexpr ButtonBit kLeftUprightButtons[] = {
    {4, 0x01, Back}, {4, 0x08, LeftStick}, {4, 0x20, kCapture},
    {5, 0x01, Down}, {5, 0x02, Up}, {5, 0x04, Right}, {5, 0x08, Left},
    {5, 0x10, kLowerLeftPaddle}, {5, 0x20, kUpperLeftPaddle}, {5, 0x40, LeftShoulder}, {5, 0x80, kZL},
};
constexpr ButtonBit kRightUprightButtons[] = {
    {3, 0x08, A}, {3, 0x04, B}, {3, 0x02, X}, {3, 0x01, Y},
    {3, 0x10, kUpperRightPaddle}, {3, 0x20, kLowerRightPaddle}, {3, 0x40, RightShoulder}, {3, 0x80, kZR},
    {4, 0x02, Start}, {4, 0x04, RightStick}, {4, 0x10, Guide},
};
constexpr ButtonBit kLeftSidewaysButtons[] = {
    {4, 0x01, Start}, {4, 0x08, LeftStick}, {4, 0x20, Guide},
    {5, 0x01, A}, {5, 0x02, Y}, {5, 0x04, X}, {5, 0x08, B},
    {5, 0x10, RightShoulder}, {5, 0x20, LeftShoulder}, {5, 0x40, kUpperLeftPaddle}, {5, 0x80, kLowerLeftPaddle},
};
constexpr ButtonBit kRightSidewaysButtons[] = {
    {3, 0x08, B}, {3, 0x04, Y}, {3, 0x02, A}, {3, 0x01, X},
    {3, 0x10, RightShoulder}, {3, 0x20, LeftShoulder}, {3, 0x40, kUpperRightPaddle}, {3, 0x80, kLowerRightPaddle},
    {4, 0x02, Start}, {4, 0x04, LeftStick}, {4, 0x10, Guide},
};
// clang-format on

// From an axis of the pad, held upright, to one of the joystick.
struct StickRoute {
  Axis from;
  Axis to;
  bool flipped;
};

constexpr StickRoute kUprightSticks[] = {{Axis::LeftX, Axis::LeftX, false},
                                         {Axis::LeftY, Axis::LeftY, true},
                                         {Axis::RightX, Axis::RightX, false},
                                         {Axis::RightY, Axis::RightY, true}};
constexpr StickRoute kLeftSidewaysStick[] = {{Axis::LeftX, Axis::LeftY, true}, {Axis::LeftY, Axis::LeftX, true}};
constexpr StickRoute kRightSidewaysStick[] = {{Axis::RightX, Axis::LeftY, false}, {Axis::RightY, Axis::LeftX, false}};

// Which of the sensor's axes gives one of the joystick's, and with what sign.
struct SensorRoute {
  uint8_t from;
  float sign;
};

struct FullLayout {
  std::span<const ButtonBit> buttons;
  std::span<const StickRoute> sticks;
  std::array<SensorRoute, 3> sensor_axes;
};

// By SwitchShape. The right Joy-Con has its sensor mounted upside down.
constexpr FullLayout kFullLayouts[] = {
    {kWholeButtons, kUprightSticks, {{{1, -1}, {2, 1}, {0, -1}}}},
    {kLeftUprightButtons, std::span(kUprightSticks).first(2), {{{1, -1}, {2, 1}, {0, -1}}}},
    {kRightUprightButtons, std::span(kUprightSticks).last(2), {{{1, 1}, {2, -1}, {0, -1}}}},
    {kLeftSidewaysButtons, kLeftSidewaysStick, {{{0, -1}, {2, 1}, {1, 1}}}},
    {kRightSidewaysButtons, kRightSidewaysStick, {{{0, 1}, {2, -1}, {1, 1}}}},
};

const FullLayout& layoutOf(SwitchShape shape) { return kFullLayouts[static_cast<size_t>(shape)]; }

Button placed(Button label, FaceMap map) {
  if (map == FaceMap::Labels) return label;
  return map == FaceMap::Positions ? byPosition(label) : swapBAndX(label);
}

void postSwitches(KIV_Joystick* joystick, FaceMap map, ByteView report, const LastState& last,
                  std::span<const ButtonBit> buttons) {
  for (const auto& [byte, mask, button] : buttons) {
    if (!last.differs(report, byte)) continue;
    const bool pressed = report[byte] & mask;
    if (button == kZL || button == kZR) {
      post(joystick, button == kZL ? Axis::LeftTrigger : Axis::RightTrigger, axisFromSwitch(pressed));
    } else {
      post(joystick, placed(button, map), pressed);
    }
  }
}

void postPlainButtons(KIV_Joystick* joystick, const SwitchInput& input, ByteView state,
                      std::span<const ButtonBit> face) {
  postSwitches(joystick, input.face_map, state, input.last_simple, face);
  postSwitches(joystick, input.face_map, state, input.last_simple, kPlainButtons);
  if (input.last_simple.differs(state, kHatByte)) postHat(joystick, state[kHatByte]);
}

// An axis without any travel is at the centre, whichever way it counts.
int16_t HIDAPI_DriverSwitch_ApplyStickCalibration(StickAxisCalibration& axis, int reading, bool flipped) {
  const int16_t value = axis.travel.toAxis(reading - axis.centre);
  return flipped && !axis.travel.empty() ? static_cast<int16_t>(~value) : value;
}

constexpr size_t kFirstSample = 13;
constexpr size_t kSamplesPerReport = 3;
constexpr size_t kReadingSize = 6;
constexpr size_t kSampleSize = 2 * kReadingSize;  // The accelerometer's reading, then the gyroscope's.

std::array<float, 3> oriented(ByteView reading, const SensorScales& scales, SwitchShape shape) {
  std::array<float, 3> values{};
  std::ranges::transform(layoutOf(shape).sensor_axes, values.begin(), [&](const SensorRoute& route) {
    return route.sign * scales[route.from] * static_cast<float>(reading.le<int16_t>(2 * route.from));
  });
  return values;
}

}  // namespace

void postInputOnlyState(KIV_Joystick* joystick, SwitchInput& input, ByteView report) {
  if (!report.has(kPlainSticks, input.sticks.size())) return;
  postPlainButtons(joystick, input, report, kInputOnlyButtons);
  for (size_t axis = 0; axis < input.sticks.size(); ++axis) {
    const size_t byte = kPlainSticks + axis;
    if (input.last_simple.differs(report, byte)) post(joystick, static_cast<Axis>(axis), axisFromByte(report[byte]));
  }
  input.last_simple.store(report);
}

void postSimpleState(KIV_Joystick* joystick, SwitchInput& input, ByteView report) {
  if (!report.has(kSwitchStateSize)) return;
  const ByteView state = report.sub(1);
  postPlainButtons(joystick, input, state, kSimpleButtons);
  for (size_t axis = 0; axis < input.simple_sticks.size(); ++axis) {
    const int16_t reading = axisFromWord(state.le<uint16_t>(kPlainSticks + 2 * axis));
    post(joystick, static_cast<Axis>(axis), input.simple_sticks[axis].toAxis(reading));
  }
  input.last_simple.store(state);
}

void postFullState(KIV_Joystick* joystick, SwitchInput& input, ByteView report) {
  constexpr size_t kSticks = 6;
  if (!report.has(kSwitchStateSize)) return;
  const FullLayout& layout = layoutOf(input.shape);
  postSwitches(joystick, input.face_map, report, input.last_full, layout.buttons);
  for (const auto& [from, to, flipped] : layout.sticks) {
    const auto index = static_cast<size_t>(from);
    const int reading = twelveBits(report.sub(kSticks), index);
    post(joystick, to, HIDAPI_DriverSwitch_ApplyStickCalibration(input.sticks[index], reading, flipped));
  }
  input.last_full.store(report);
}

KIV_JoystickPowerLevel batteryOf(ByteView full_state) {
  constexpr uint8_t kPowered = 0x01;
  if (full_state[2] & kPowered) return KIV_JOYSTICKPOWER_WIRED;
  return gradeBattery(full_state[2] >> 5, {.low = 1, .medium = 2, .full = 4});
}

void SwitchMotion::open(KIV_Joystick* joystick, SwitchShape shape, bool paired, const MotionCalibration& calibration) {
  constexpr uint32_t kNominalRate = 200;
  static constexpr Sensors kLeft[] = {{KIV_SENSORTYPE_GYROSCOPE_LEFT, KIV_SENSORTYPE_ACCELEROMETER_LEFT}};
  static constexpr Sensors kWholeAndRight[] = {{KIV_SENSORTYPE_GYROSCOPE, KIV_SENSORTYPE_ACCELEROMETER},
                                               {KIV_SENSORTYPE_GYROSCOPE_RIGHT, KIV_SENSORTYPE_ACCELEROMETER_RIGHT}};
  if (!paired) {
    sensors_ = std::span(kWholeAndRight).first(1);
  } else if (shape == SwitchShape::LeftUpright) {
    sensors_ = kLeft;
  } else if (shape == SwitchShape::RightUpright) {
    sensors_ = kWholeAndRight;
  }
  for (const auto& [gyroscope, accelerometer] : sensors_) {
    KIV_AddJoystickSensor(joystick, gyroscope, kNominalRate);
    KIV_AddJoystickSensor(joystick, accelerometer, kNominalRate);
  }
  shape_ = shape;
  calibration_ = calibration;
  interval_us_ = 1'000'000 / kNominalRate;
}

void SwitchMotion::restartCount() {
  count_start_ = KIV_GetTicks64();
  samples_ = 0;
}

void SwitchMotion::count(uint32_t samples) {
  constexpr uint32_t kSamplesPerMeasurement = 1000;
  samples_ += samples;
  if (samples_ < kSamplesPerMeasurement) return;
  const uint64_t elapsed = KIV_GetTicks64() - count_start_;
  if (elapsed == 0) return;
  interval_us_ = elapsed * 1000 / samples_;
  restartCount();
}

bool SwitchMotion::post(KIV_Joystick* joystick, ByteView full_state) {
  // A running accelerometer feels gravity at least.
  if (std::ranges::count(full_state.sub(kFirstSample, kReadingSize), 0) == kReadingSize) return false;
  count(kSamplesPerReport);
  for (size_t age = kSamplesPerReport; age-- > 0;) {
    const ByteView sample = full_state.sub(kFirstSample + age * kSampleSize);
    timestamp_us_ += interval_us_;
    for (const auto& [gyroscope, accelerometer] : sensors_) {
      postSensor(joystick, gyroscope, timestamp_us_,
                 oriented(sample.sub(kReadingSize), calibration_.gyroscope, shape_));
      postSensor(joystick, accelerometer, timestamp_us_, oriented(sample, calibration_.accelerometer, shape_));
    }
  }
  return true;
}

}  // namespace kiv::hidapi::nintendo
