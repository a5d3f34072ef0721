// The joystick driver for what Android itself knows as an input device, and for the accelerometer.
#include "KIV_hints.h"
#include "android/accelerometer.h"
#include "base/support/failure.h"
#include "joystick/android/devices.h"
#include "joystick/android/input.h"

using namespace kiv::joystick::android;

namespace {

constexpr int kAccelerometerAxes = 3;

// Null once the device has been removed.
Android_JoystickDevice* deviceBehind(const KIV_Joystick* joystick) {
  return static_cast<Android_JoystickDevice*>(joystick->driver_data);
}

int Android_JoystickInit() {
  // Polled first, so that devices found now come before the accelerometer in the list. Those from
  // an earlier start are still listed.
  Android_JoystickDetect();
  if (KIV_GetHintBoolean("KIV_ACCELEROMETER_AS_JOYSTICK", KIV_TRUE)) addAccelerometer();
  return 0;
}

int Android_JoystickOpen(KIV_Joystick* joystick, int index) {
  if (!deviceAt(index)) return kiv::fail("No such device");
  Android_JoystickDevice& device = *deviceAt(index);
  if (device.joystick) return kiv::fail("Joystick already opened");
  joystick->driver_data = &device;
  joystick->instance_id = device.instance_id;
  joystick->hat_count = 0;  // A hat is reported as the d-pad's buttons.
  joystick->ball_count = device.ball_count;
  joystick->button_count = device.button_count;
  joystick->axis_count = device.axis_count;
  // Input reaches the joystick through this pointer, and the joystick finds its device through
  // driver_data. Removal clears the one in the joystick, closing the one in the device.
  device.joystick = joystick;
  // Hat events are posted for changes only, so a bit left from the last opening would swallow a
  // press or cause a stray release.
  device.dpad_state = 0;
  return 0;
}

void Android_JoystickUpdate(KIV_Joystick* joystick) {
  const Android_JoystickDevice* device = deviceBehind(joystick);
  float values[kAccelerometerAxes];
  // Only the accelerometer is read here; input from the other devices is pushed by Java through
  // input.cpp. When no values can be had, nothing is posted.
  if (!device || !device->is_accelerometer || !Android_JNI_GetAccelerometerValues(values)) return;
  for (int axis = 0; axis < kAccelerometerAxes; ++axis) postAxis(joystick, axis, values[axis]);
}

void Android_JoystickClose(KIV_Joystick* joystick) {
  if (Android_JoystickDevice* device = deviceBehind(joystick)) device->joystick = nullptr;
}

// It captures nothing and takes any arguments, so it converts to each of the different function
// pointer types below.
constexpr auto kUnsupported = [](auto...) -> int { return kiv::unsupported(); };

}  // namespace

// The callbacks for name, GUID and instance ID need an index below GetCount, with the lock held
// since the count was taken. Quit leaves Java's devices listed, as they are not announced again.
constinit const KIV_JoystickDriver Android_JoystickDriver = {
    .Init = Android_JoystickInit,
    .GetCount = deviceCount,
    .Detect = Android_JoystickDetect,
    .GetDeviceName = [](int index) { return deviceAt(index)->name; },
    .GetDevicePath = [](int) -> const char* { return nullptr; },
    .GetDeviceSteamVirtualGamepadSlot = [](int) { return -1; },
    .GetDevicePlayerIndex = [](int) { return -1; },
    .SetDevicePlayerIndex = [](int, int) {},
    .GetDeviceGUID = [](int index) { return deviceAt(index)->guid; },
    .GetDeviceInstanceID = [](int index) { return deviceAt(index)->instance_id; },
    .Open = Android_JoystickOpen,
    .Rumble = kUnsupported,
    .RumbleTriggers = kUnsupported,
    .GetCapabilities = [](KIV_Joystick*) { return uint32_t{0}; },
    .SetLED = kUnsupported,
    .SendEffect = kUnsupported,
    .SetSensorsEnabled = kUnsupported,
    .Update = Android_JoystickUpdate,
    .Close = Android_JoystickClose,
    .Quit = dropAccelerometer,
    .GetGamepadMapping = [](int, KIV_GamepadMapping*) { return false; },
};
