// What the two PS3 drivers share.
#pragma once

#include <array>

#include "joystick/hidapi/inputs.h"

namespace kiv::hidapi {

inline constexpr const char* kPs3Key = "KIV_JOYSTICK_HIDAPI_PS3";

// How hard A, B, X, Y, the shoulders, up, down, left and right are pressed. These axes follow the standard ones.
inline constexpr int kPressureAxes = 10;

constexpr std::array<AxisByte, kPressureAxes> pressureAxes(const std::array<uint8_t, kPressureAxes>& bytes) {
  std::array<AxisByte, kPressureAxes> axes{};
  for (size_t i = 0; i < axes.size(); ++i) axes[i] = {bytes[i], static_cast<Axis>(kStandardAxes + i)};
  return axes;
}

}  // namespace kiv::hidapi
