// From the reports of a Switch pad to buttons, axes and sensor readings.
#pragma once

#include <array>
#include <cstdint>

#include "joystick/hidapi/drivers/switch_calibration.h"

namespace kiv::hidapi::nintendo {

// A Joy-Con on its own is held sideways, unless the application says otherwise. Half of a pair is upright.
enum class SwitchShape : uint8_t { Whole, LeftUpright, RightUpright, LeftSideways, RightSideways };

// Which joystick buttons the ones labelled A, B, X and Y work.
enum class FaceMap : uint8_t { Labels, Positions, GameCubePositions };

struct SwitchInput {
  static constexpr int kButtons = kStandardButtons + 5;
  static constexpr RunningRange kHalfTravel = {-16384, 16383};

  SwitchShape shape = SwitchShape::Whole;
  FaceMap face_map = FaceMap::Labels;
  StickCalibration sticks;
  std::array<RunningRange, 4> simple_sticks = {kHalfTravel, kHalfTravel, kHalfTravel, kHalfTravel};
  LastState last_simple;  // Or of a pad that has only its own report.
  LastState last_full;
};

// The lengths that hold all buttons and sticks, and those that hold the motion samples too.
inline constexpr size_t kSwitchStateSize = 12;
inline constexpr size_t kSwitchMotionStateSize = 49;

// These drop a report that is too short.
void postInputOnlyState(KIV_Joystick* joystick, SwitchInput& input, ByteView report);
void postSimpleState(KIV_Joystick* joystick, SwitchInput& input, ByteView report);
void postFullState(KIV_Joystick* joystick, SwitchInput& input, ByteView report);

KIV_JoystickPowerLevel batteryOf(ByteView full_state);

// Each full report brings three samples without times. Their interval is measured by counting them.
class SwitchMotion {
 public:
  // Gives the joystick its sensors. The right half of a pair stands for the whole, too.
  void open(KIV_Joystick* joystick, SwitchShape shape, bool paired, const MotionCalibration& calibration);
  void restartCount();

  // Returns false, and posts nothing, when the sensors are not running.
  bool post(KIV_Joystick* joystick, ByteView full_state);

 private:
  struct Sensors {
    KIV_SensorType gyroscope;
    KIV_SensorType accelerometer;
  };

  void count(uint32_t samples);

  std::span<const Sensors> sensors_;
  SwitchShape shape_ = SwitchShape::Whole;
  MotionCalibration calibration_;
  uint64_t timestamp_us_ = 0;
  uint64_t interval_us_ = 0;
  uint64_t count_start_ = 0;
  uint32_t samples_ = 0;
};

}  // namespace kiv::hidapi::nintendo
