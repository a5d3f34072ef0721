// The state of a Steam Controller, and the messages that change it.
#pragma once

#include <cstdint>

#include "joystick/hidapi/drivers/valve.h"

namespace kiv::hidapi::valve {

// Y grows upward.
struct Position {
  int16_t x = 0;
  int16_t y = 0;
};

struct HIDAPI_SteamControllerState {
  uint32_t packet_number = 0;
  uint64_t buttons = 0;
  Position left_pad;
  Position right_pad;
  Position stick;
  int left_trigger = 0;  // 0 to 32767.
  int right_trigger = 0;
  Vector accelerometer{};
  Vector gyroscope{};
};

class SteamInput {
 public:
  static constexpr int kButtons = kStandardButtons + 2;

  // Returns false for a state that is too short to be used.
  bool apply(ByteView message);

  void postControls(KIV_Joystick* joystick);
  void postMotion(KIV_Joystick* joystick, uint64_t timestamp_us) const;

 private:
  void applyControls(ByteView message);
  void applyLeftPosition(Position position);
  void applyMaskedFields(ByteView message);

  HIDAPI_SteamControllerState state_;
  uint64_t posted_buttons_ = 0;
  Position raw_left_pad_;
};

}  // namespace kiv::hidapi::valve
