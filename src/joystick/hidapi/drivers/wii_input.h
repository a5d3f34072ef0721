// From the reports of a Wii Remote or a Wii U Pro Controller to buttons, axes and sensor readings.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "joystick/hidapi/drivers/wii_link.h"

namespace kiv::hidapi::wii {

// The parts of one report; those that it lacks are empty.
struct Record {
  ByteView buttons;
  ByteView accelerometer;
  ByteView extension;
};

// None for a kind of data report that is not understood.
std::optional<Record> recordOf(ByteView data_report);

struct StickCalibration {
  RunningRange travel;
  int dead_zone = 0;
  int centre = 0;  // The first reading; 0 until then.
};

struct Input {
  Extension extension = Extension::Unknown;
  MotionPlusMode motion_plus = MotionPlusMode::Inactive;
  bool use_labels = true;
  bool sensors_on = false;
  bool extension_changed = false;
  std::array<StickCalibration, 4> sticks;  // In the order of the axes.

  // Whether the remote's own buttons and sensors are the ones in the player's hand.
  bool remoteLeads() const { return extension == Extension::None || extension == Extension::Nunchuk; }
  int buttonCount() const;
  void resetSticks();
  void notePlugState(bool plugged);
};

void HIDAPI_DriverWii_HandleDataReport(KIV_Joystick* joystick, Input& input, Record record);

}  // namespace kiv::hidapi::wii
