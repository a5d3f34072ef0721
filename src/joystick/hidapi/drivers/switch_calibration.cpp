#include "joystick/hidapi/drivers/switch_calibration.h"

#include <numbers>

namespace kiv::hidapi::nintendo {
namespace {

constexpr uint32_t kFactoryMotion = 0x6020;
constexpr uint32_t kFactorySticks = 0x603D;
constexpr uint32_t kUserSticks = 0x8010;
constexpr uint32_t kUserMotion = 0x8026;

constexpr size_t kStickBlockSize = 9;
constexpr size_t kMarkSize = 2;

// A user's block counts only when the mark stands before it.
ByteView preferUser(ByteView marked, ByteView factory) {
  constexpr uint16_t kMark = 0xB2A1;
  return marked.be<uint16_t>(0) == kMark ? marked.sub(kMarkSize) : factory;
}

// Which of a block's three pairs of X and Y is which.
struct StickBlock {
  size_t centre;
  size_t below;
  size_t above;
};
constexpr StickBlock kStickBlocks[] = {{.centre = 1, .below = 2, .above = 0}, {.centre = 0, .below = 1, .above = 2}};

// The travel starts well inside what the pad claims, so that a worn stick still reaches the ends.
StickAxisCalibration parseAxis(ByteView block, const StickBlock& order, size_t axis) {
  constexpr int kErased = 0xFFF;
  constexpr int kMiddle = 0x800;
  const auto most_of = [](int distance) { return distance * 7 / 10; };
  const auto value_or = [&](size_t pair, int fallback) {
    const int value = twelveBits(block, 2 * pair + axis);
    return value == kErased ? fallback : value;
  };
  const int centre = value_or(order.centre, kMiddle);
  return {centre, {-most_of(value_or(order.below, most_of(centre))), most_of(value_or(order.above, most_of(centre)))}};
}

constexpr float kNominalAccelerometerScale = 0.0023942017f;
constexpr float kNominalGyroscopeScale = 0.0012218601f;

// At 4 g the sensor reads 16384, less its offset.
float accelerometerScale(int offset) {
  const int reading = 16384 - offset;
  return reading != 0 ? 4 / static_cast<float>(reading) * kStandardGravity : kNominalAccelerometerScale;
}

// At 936 degrees a second it reads 13371, less its offset.
float gyroscopeScale(int offset) {
  const int reading = 13371 - offset;
  return reading != 0 ? 936 / static_cast<float>(reading) * std::numbers::pi_v<float> / 180 : kNominalGyroscopeScale;
}

}  // namespace

std::optional<StickCalibration> loadStickCalibration(SwitchLink& link) {
  std::array<uint8_t, 2 * (kMarkSize + kStickBlockSize)> user{};
  std::array<uint8_t, 2 * kStickBlockSize> factory{};
  readFlash(link, kUserSticks, user);
  if (!readFlash(link, kFactorySticks, factory)) return std::nullopt;

  StickCalibration calibration;
  for (size_t stick = 0; stick < 2; ++stick) {
    const ByteView block =
        preferUser(ByteView(user).sub(stick * user.size() / 2), ByteView(factory).sub(stick * kStickBlockSize));
    for (size_t axis = 0; axis < 2; ++axis) calibration[2 * stick + axis] = parseAxis(block, kStickBlocks[stick], axis);
  }
  return calibration;
}

MotionCalibration loadMotionCalibration(SwitchLink& link) {
  constexpr size_t kGyroscopeOffsets = 12;
  MotionCalibration calibration;
  std::array<uint8_t, 24> factory{};
  std::array<uint8_t, 20> user{};
  if (!readFlash(link, kFactoryMotion, factory)) {
    calibration.accelerometer.fill(kNominalAccelerometerScale);
    calibration.gyroscope.fill(kNominalGyroscopeScale);
    return calibration;
  }

  readFlash(link, kUserMotion, user);
  const ByteView offsets = preferUser(user, factory);
  for (size_t axis = 0; axis < 3; ++axis) {
    calibration.accelerometer[axis] = accelerometerScale(offsets.le<int16_t>(2 * axis));
    calibration.gyroscope[axis] = gyroscopeScale(offsets.le<int16_t>(kGyroscopeOffsets + 2 * axis));
  }
  return calibration;
}

}  // namespace kiv::hidapi::nintendo
