/*
 * Turns the bytes of a report into joystick posts, mostly by tables that pair a byte and mask with
 * a button, or a byte with an axis. Nothing is remembered here: where only changes count, the
 * caller hands in the last state and must store the new one after its last call.
 */
#include "joystick/hidapi/inputs.h"

namespace kiv::hidapi {

void describe(KIV_Joystick* joystick, int buttons, KIV_JoystickPowerLevel power, int axes) {
  joystick->button_count = buttons;
  joystick->axis_count = axes;
  joystick->power_level = power;
}

void postButtons(KIV_Joystick* joystick, ByteView report, std::span<const ButtonBit> buttons) {
  for (const auto& [byte, mask, button] : buttons) {
    if (report.has(byte, 1)) post(joystick, button, report[byte] & mask);
  }
}

// The comparison is by byte, not by bit: when a byte goes from 0x01 to 0x03, the button behind
// 0x01 is posted again along with the new one.
void postChangedButtons(KIV_Joystick* joystick, ByteView report, const LastState& last,
                        std::span<const ButtonBit> buttons) {
  for (const auto& [byte, mask, button] : buttons) {
    if (last.differs(report, byte)) post(joystick, button, report[byte] & mask);
  }
}

void postAxes(KIV_Joystick* joystick, ByteView report, std::span<const AxisByte> axes) {
  for (const auto& [byte, axis] : axes) {
    if (report.has(byte, 1)) post(joystick, axis, axisFromByte(report[byte]));
  }
}

void postHat(KIV_Joystick* joystick, int direction) {
  static constexpr uint8_t kDirections[] = {KIV_HAT_UP,    KIV_HAT_UP | KIV_HAT_RIGHT,    //
                                            KIV_HAT_RIGHT, KIV_HAT_RIGHT | KIV_HAT_DOWN,  //
                                            KIV_HAT_DOWN,  KIV_HAT_DOWN | KIV_HAT_LEFT,   //
                                            KIV_HAT_LEFT,  KIV_HAT_LEFT | KIV_HAT_UP};
  // Directions run clockwise from 0, up, so 3 presses Right and Down. A direction of -1 becomes a
  // huge index in the cast, which is why the lookup goes through ByteView and not the bare array.
  const uint8_t hat = ByteView(kDirections)[static_cast<size_t>(direction)];
  post(joystick, Button::Down, hat & KIV_HAT_DOWN);
  post(joystick, Button::Up, hat & KIV_HAT_UP);
  post(joystick, Button::Right, hat & KIV_HAT_RIGHT);
  post(joystick, Button::Left, hat & KIV_HAT_LEFT);
}

// The complement, unlike the negation, maps the range onto itself.
void postUpwardSticks(KIV_Joystick* joystick, ByteView sticks) {
  post(joystick, Axis::LeftX, sticks.le<int16_t>(0));
  // The complement of x is -x - 1: -32768 becomes 32767, where 32768 would not fit, and a centred
  // 0 becomes -1.
  post(joystick, Axis::LeftY, static_cast<int16_t>(~sticks.le<int16_t>(2)));
  post(joystick, Axis::RightX, sticks.le<int16_t>(4));
  post(joystick, Axis::RightY, static_cast<int16_t>(~sticks.le<int16_t>(6)));
}

void postSensor(KIV_Joystick* joystick, KIV_SensorType type, uint64_t timestamp_us,
                const std::array<float, 3>& values) {
  KIV_PostJoystickSensor(joystick, type, timestamp_us, values.data(), static_cast<int>(values.size()));
}

}  // namespace kiv::hidapi
