// What the Steam Controller and the Steam Deck have in common.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "joystick/hidapi/inputs.h"

namespace kiv::hidapi::valve {

// Left alone, both act as a keyboard and a mouse. Commands, sent as feature reports, switch that off.
enum Command : uint8_t {
  kClearDigitalMappings = 0x81,
  kGetAttributes = 0x83,
  kRestoreDigitalMappings = 0x85,
  kSetSettings = 0x87,  // A count of bytes, then each setting's id and 16-bit value.
  kLoadDefaultSettings = 0x8E,
  kRumble = 0xEB,
};

enum Setting : uint8_t {
  kLeftPadMode = 0x07,
  kRightPadMode = 0x08,
  kMouseSmoothing = 0x18,
  kMotionMode = 0x30,
  kPacketVersion = 0x31,
  kLeftClickPressure = 0x34,
  kRightClickPressure = 0x35,
};

enum PadMode : uint8_t { kPadAsMouse = 0x00, kPadPlain = 0x07 };

// A button's place in the 64 bits of a state.
struct ButtonFlag {
  uint8_t bit;
  Button button;
};

inline void postButtons(KIV_Joystick* joystick, uint64_t pressed, std::span<const ButtonFlag> buttons) {
  for (const auto& [bit, button] : buttons) post(joystick, button, pressed >> bit & 1);
}

// A trigger reads 0 to 32767.
constexpr int16_t triggerAxis(int travel) { return saturate<int16_t>(travel * 2 - 32768); }

// The sensors' full scales are 2000 degrees a second and 2 g.
inline constexpr float kGyroscopeScale = 34.906586f / 32768;
inline constexpr float kAccelerometerScale = 2 * kStandardGravity / 32768;

using Vector = std::array<int16_t, 3>;

constexpr std::array<float, 3> scaled(int x, int y, int z, float scale) {
  return {static_cast<float>(x) * scale, static_cast<float>(y) * scale, static_cast<float>(z) * scale};
}

inline void addSensors(KIV_Joystick* joystick, uint32_t interval_us) {
  const float rate = interval_us != 0 ? 1e6f / static_cast<float>(interval_us) : 0;
  KIV_AddJoystickSensor(joystick, KIV_SENSORTYPE_GYROSCOPE, rate);
  KIV_AddJoystickSensor(joystick, KIV_SENSORTYPE_ACCELEROMETER, rate);
}

}  // namespace kiv::hidapi::valve
