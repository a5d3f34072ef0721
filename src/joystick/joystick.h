// The record of an open joystick. Everything here is guarded by the joystick lock.
#pragma once

#include <array>
#include <cstdint>

#include "KIV_joystick.h"
#include "KIV_sensor.h"
#include "base/support/owned.h"
#include "base/support/string.h"
#include "base/support/vector.h"

struct KIV_JoystickDriver;

struct KIV_JoystickAxisInfo {
  int16_t initial_value;
  int16_t value;
  int16_t rest_value;
  bool has_initial_value;
  bool has_second_value;
  bool sent_initial_value;
  bool sending_initial_value;
};

struct KIV_JoystickTouchpadFingerInfo {
  uint8_t state;
  float x;
  float y;
  float pressure;

  bool operator==(const KIV_JoystickTouchpadFingerInfo&) const = default;
};

struct KIV_JoystickTouchpadInfo {
  int finger_count = 0;
  kiv::Buffer<KIV_JoystickTouchpadFingerInfo> fingers;
};

struct KIV_JoystickSensorInfo {
  KIV_SensorType type = KIV_SENSORTYPE_UNKNOWN;
  bool enabled = false;
  float rate = 0;  // Hz.
  std::array<float, 3> data{};
  uint64_t timestamp_us = 0;
};

namespace kiv::joystick {

// A pair of motors. The times are ticks, 0 for none.
struct Motors {
  uint16_t first = 0;
  uint16_t second = 0;
  uint32_t expiry = 0;
  uint32_t resend = 0;
  // While the driver is being told: a virtual device's callback runs with the lock let go, and may close the joystick.
  bool sending = false;
};

struct Light {
  std::array<uint8_t, 3> color{};
  uint32_t resend = 0;  // Until these ticks the same colour is not sent again.
};

}  // namespace kiv::joystick

struct KIV_Joystick {
  KIV_JoystickID instance_id = 0;
  kiv::String name;
  kiv::String path;
  KIV_JoystickGUID guid{};
  uint64_t steam_handle = 0;

  // Filled by the driver's Open. No driver reports the motion of balls, so they have no state.
  int axis_count = 0;
  int hat_count = 0;
  int ball_count = 0;
  int button_count = 0;
  kiv::String serial;
  uint16_t firmware_version = 0;
  KIV_JoystickPowerLevel power_level = KIV_JOYSTICKPOWER_UNKNOWN;
  void* driver_data = nullptr;

  kiv::Buffer<KIV_JoystickAxisInfo> axes;
  kiv::Buffer<uint8_t> hats;
  kiv::Buffer<uint8_t> buttons;
  kiv::Vector<KIV_JoystickTouchpadInfo> touchpads;
  kiv::Vector<KIV_JoystickSensorInfo> sensors;
  int enabled_sensor_count = 0;

  kiv::joystick::Motors rumble;
  kiv::joystick::Motors trigger_rumble;
  kiv::joystick::Light led;

  bool attached = false;
  bool is_game_controller = false;  // It had a mapping when it was opened.
  bool delayed_guide = false;       // A release of the guide button waits to be sent.
  const KIV_JoystickDriver* driver = nullptr;
  int ref_count = 0;
  KIV_Joystick* next = nullptr;
  KIV_Joystick* next_retired = nullptr;

  KIV_JoystickSensorInfo* findSensor(KIV_SensorType type) {
    return sensors.find([=](const KIV_JoystickSensorInfo& sensor) { return sensor.type == type; });
  }
};

// Whether the pointer is an open joystick. It is not read and no error text is set.
bool KIV_IsJoystickValid(const KIV_Joystick* joystick);
