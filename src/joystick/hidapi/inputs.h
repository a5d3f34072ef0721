// From the bytes of a report to buttons and axes. Every function takes a null joystick, and then does nothing.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "base/support/bytes.h"
#include "base/support/saturate.h"
#include "joystick/driver.h"

constexpr float HIDAPI_RemapValue(float value, float from_min, float from_max, float to_min, float to_max) {
  return (value - from_min) * (to_max - to_min) / (from_max - from_min) + to_min;
}

namespace kiv::hidapi {

// The numbers that the generated controller mappings rely on. A model's own buttons follow, from 15.
enum class Button : uint8_t {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  Up,
  Down,
  Left,
  Right,
};

// Up and left are negative; a released trigger is at the minimum.
enum class Axis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

inline constexpr int kStandardButtons = 15;
inline constexpr int kStandardAxes = 6;
inline constexpr float kStandardGravity = 9.80665f;  // m/s².

constexpr Button extraButton(int index) { return static_cast<Button>(kStandardButtons + index); }

// For OpenJoystick.
void describe(KIV_Joystick* joystick, int buttons, KIV_JoystickPowerLevel power, int axes = kStandardAxes);

// The previous report, all zero at first.
class LastState {
 public:
  ByteView bytes() const { return bytes_; }
  bool differs(ByteView report, size_t byte) const { return report.has(byte, 1) && report[byte] != bytes()[byte]; }
  // Beyond the report's end the older bytes stay.
  void store(ByteView report) { std::ranges::copy(report.sub(0, bytes_.size()), bytes_.begin()); }

 private:
  std::array<uint8_t, 64> bytes_{};
};

struct ButtonBit {
  uint8_t byte;
  uint8_t mask;
  Button button;
};

// An axis of one byte, 0 to 255.
struct AxisByte {
  uint8_t byte;
  Axis axis;
};

constexpr int16_t axisFromByte(uint8_t value) { return static_cast<int16_t>(value * 257 - 32768); }
constexpr int16_t axisFromWord(uint16_t value) { return static_cast<int16_t>(value - 32768); }
constexpr int16_t axisFromSwitch(bool pressed) { return pressed ? INT16_MAX : INT16_MIN; }

// Spreads `min` to `max`, which must differ, over the whole axis.
constexpr int16_t axisFromRange(int value, int min, int max) {
  return saturate<int16_t>(HIDAPI_RemapValue(static_cast<float>(value), static_cast<float>(min),
                                             static_cast<float>(max), INT16_MIN, INT16_MAX));
}

// The travel of a stick whose true limits are not known. It starts too narrow and widens to every reading.
struct RunningRange {
  int min = 0;
  int max = 0;

  bool empty() const { return min == max; }
  void widen(int value) { *this = {std::min(min, value), std::max(max, value)}; }
  int16_t toAxis(int value) {
    widen(value);
    return empty() ? 0 : axisFromRange(value, min, max);
  }
};

// The least reading that counts as each level.
struct BatteryScale {
  int low;
  int medium;
  int full;
};

constexpr KIV_JoystickPowerLevel gradeBattery(int reading, const BatteryScale& scale) {
  if (reading >= scale.full) return KIV_JOYSTICKPOWER_FULL;
  if (reading >= scale.medium) return KIV_JOYSTICKPOWER_MEDIUM;
  return reading >= scale.low ? KIV_JOYSTICKPOWER_LOW : KIV_JOYSTICKPOWER_EMPTY;
}

inline void post(KIV_Joystick* joystick, Button button, bool pressed) {
  KIV_PostJoystickButton(joystick, static_cast<uint8_t>(button), pressed);
}
inline void post(KIV_Joystick* joystick, Axis axis, int16_t value) {
  KIV_PostJoystickAxis(joystick, static_cast<uint8_t>(axis), value);
}

// These go by the table's order, and skip a row whose byte the report lacks.
void postButtons(KIV_Joystick* joystick, ByteView report, std::span<const ButtonBit> buttons);
void postChangedButtons(KIV_Joystick* joystick, ByteView report, const LastState& last,
                        std::span<const ButtonBit> buttons);
void postAxes(KIV_Joystick* joystick, ByteView report, std::span<const AxisByte> axes);

// Posts the d-pad's four buttons for a direction from 0 (up) clockwise to 7; anything else is the centre.
void postHat(KIV_Joystick* joystick, int direction);

// Two signed 16-bit pairs, left then right, whose Y grows upward.
void postUpwardSticks(KIV_Joystick* joystick, ByteView sticks);

void postSensor(KIV_Joystick* joystick, KIV_SensorType type, uint64_t timestamp_us, const std::array<float, 3>& values);

}  // namespace kiv::hidapi
