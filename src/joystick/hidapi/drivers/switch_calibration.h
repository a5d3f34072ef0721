// The calibration in a Switch pad's flash memory: the factory's, and over it the user's, if there is one.
#pragma once

#include <array>
#include <optional>

#include "joystick/hidapi/drivers/switch_link.h"

namespace kiv::hidapi::nintendo {

struct StickAxisCalibration {
  int centre = 0;
  RunningRange travel;  // About the centre.
};

// In the order of the axes.
using StickCalibration = std::array<StickAxisCalibration, 4>;

// The factors from a reading to m/s² and to radians a second, for each of the sensor's own axes.
using SensorScales = std::array<float, 3>;
struct MotionCalibration {
  SensorScales accelerometer{};
  SensorScales gyroscope{};
};

// Three bytes hold two numbers of 12 bits, in reports and in the flash alike.
constexpr int twelveBits(ByteView packed, size_t index) {
  const ByteView pair = packed.sub(index / 2 * 3);
  return index % 2 == 0 ? pair[0] | (pair[1] & 0x0F) << 8 : pair[1] >> 4 | pair[2] << 4;
}

std::optional<StickCalibration> loadStickCalibration(SwitchLink& link);

// Nominal scales stand in for what cannot be read or used.
MotionCalibration loadMotionCalibration(SwitchLink& link);

}  // namespace kiv::hidapi::nintendo
