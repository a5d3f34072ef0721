// The input devices that Java has announced as joysticks. Everything here needs the joystick lock.
#pragma once

#include <cstdint>
#include <optional>

#include "joystick/driver.h"

struct Android_JoystickDevice {
  KIV_JoystickID instance_id = 0;
  int device_id = 0;  // Java's.
  const char* name = nullptr;
  kiv::String name_storage;
  KIV_JoystickGUID guid{};
  bool is_accelerometer = false;
  KIV_Joystick* joystick = nullptr;  // While it is open.
  int button_count = 0;
  int axis_count = 0;
  int ball_count = 0;
  uint32_t dpad_state = 0;  // Bit n stands for button n.
  Android_JoystickDevice* next = nullptr;
};

namespace kiv::joystick::android {

// Bit n of a mask says that button or axis n exists.
struct Announcement {
  int device_id = 0;
  const char* name = nullptr;
  const char* descriptor = nullptr;
  uint16_t vendor = 0;
  uint16_t product = 0;
  bool is_accelerometer = false;
  uint32_t button_mask = 0;
  int axis_count = 0;
  uint32_t axis_mask = 0;
  int hat_count = 0;
  int ball_count = 0;
};

// In the order of their announcement. Java announces a device once, so the list outlives the subsystem.
int deviceCount();
Android_JoystickDevice* deviceAt(int index);  // Null when out of range.

Android_JoystickDevice* findDevice(int device_id);

// Does nothing when it is listed already.
void addAccelerometer();
// Unlists it without a word, for the stop: the next start asks the hint again.
void dropAccelerometer();

// Java's id for the device behind a joystick, unless it is another driver's or has been removed.
std::optional<int> deviceIdOf(const KIV_Joystick& joystick);

}  // namespace kiv::joystick::android

// Has Java look for changes, unless it has lately. It adds and removes devices from inside this call.
void Android_JoystickDetect();

// Both give the new number of devices, or -1.
int Android_JoystickAdd(const kiv::joystick::android::Announcement& announced);
int Android_JoystickRemove(int device_id);
