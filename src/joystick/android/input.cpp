/*
 * Turns what Java reports of buttons, axes and hats into events. The native functions at the end
 * call the Android_Joystick functions, which check the input, take the joystick lock and look the
 * device up by Java's id. Events go to the joystick that has the device open; without one, buttons
 * become keyboard events, while axis and hat input is dropped. A hat is turned into d-pad buttons,
 * and its last state is kept in the device so that only changes are posted. The driver uses
 * postAxis too, for the accelerometer.
 */
#include "joystick/android/input.h"

#include <algorithm>
#include <utility>

#include "android/natives.h"
#include "base/support/saturate.h"
#include "events/keyboard.h"
#include "joystick/android/devices.h"

using namespace kiv::joystick;
using namespace kiv::joystick::android;

namespace {

constexpr float kFullDeflection = KIV_JOYSTICK_AXIS_MAX;

struct KeyButton {
  int key_code;
  int button;
};

// KIVJoystick.java holds the same table, to tell which buttons a device has.
constexpr KeyButton kKeyButtons[] = {
    {96, KIV_CONTROLLERBUTTON_A},
    {23, KIV_CONTROLLERBUTTON_A},  // The centre of the d-pad.
    {97, KIV_CONTROLLERBUTTON_B},
    {99, KIV_CONTROLLERBUTTON_X},
    {100, KIV_CONTROLLERBUTTON_Y},
    {4, KIV_CONTROLLERBUTTON_BACK},
    {109, KIV_CONTROLLERBUTTON_BACK},  // Select.
    {110, KIV_CONTROLLERBUTTON_GUIDE},
    {108, KIV_CONTROLLERBUTTON_START},
    {82, KIV_CONTROLLERBUTTON_START},  // Menu.
    {106, KIV_CONTROLLERBUTTON_LEFTSTICK},
    {107, KIV_CONTROLLERBUTTON_RIGHTSTICK},
    {102, KIV_CONTROLLERBUTTON_LEFTSHOULDER},
    {103, KIV_CONTROLLERBUTTON_RIGHTSHOULDER},
    {19, KIV_CONTROLLERBUTTON_DPUP},
    {20, KIV_CONTROLLERBUTTON_DPDOWN},
    {21, KIV_CONTROLLERBUTTON_DPLEFT},
    {22, KIV_CONTROLLERBUTTON_DPRIGHT},
    {104, 15},  // L2.
    {105, 16},  // R2.
    {98, 17},   // C.
    {101, 18},  // Z.
};

// The keys "button 1" to "button 16".
constexpr int kFirstNumberedKey = 188;
constexpr int kLastNumberedKey = 203;
// Key 188 becomes button 20 and key 203 button 35, clear of the table above, which ends at 18.
// kMostButtons in devices.cpp depends on this.
constexpr int kFirstNumberedButton = 20;

int buttonOf(int key_code) {
  if (key_code >= kFirstNumberedKey && key_code <= kLastNumberedKey) {
    return key_code - kFirstNumberedKey + kFirstNumberedButton;
  }
  // Keys may share a button, as 96 and 23 do, but no key has two rows. A key without a row gives
  // -1.
  const auto* row = std::ranges::find(kKeyButtons, key_code, &KeyButton::key_code);
  return row == std::end(kKeyButtons) ? -1 : row->button;
}

KIV_Scancode scancodeOf(int button) {
  switch (button) {
    case KIV_CONTROLLERBUTTON_A: return KIV_SCANCODE_RETURN;
    case KIV_CONTROLLERBUTTON_B:
    case KIV_CONTROLLERBUTTON_BACK: return KIV_SCANCODE_ESCAPE;
    case KIV_CONTROLLERBUTTON_START: return KIV_SCANCODE_MENU;
    case KIV_CONTROLLERBUTTON_DPUP: return KIV_SCANCODE_UP;
    case KIV_CONTROLLERBUTTON_DPDOWN: return KIV_SCANCODE_DOWN;
    case KIV_CONTROLLERBUTTON_DPLEFT: return KIV_SCANCODE_LEFT;
    case KIV_CONTROLLERBUTTON_DPRIGHT: return KIV_SCANCODE_RIGHT;
    default: return KIV_SCANCODE_UNKNOWN;
  }
}

// Null unless the device is open. Input from an unknown device is a reason to look for new ones.
Android_JoystickDevice* findOpenDevice(int device_id) {
  Android_JoystickDevice* device = findDevice(device_id);
  // The device stays null for this call even if the poll lists it, so the input that led to the
  // poll is still treated as coming from a device that is not open.
  if (!device) Android_JoystickDetect();
  return device && device->joystick ? device : nullptr;
}

int postKey(int device_id, int key_code, uint8_t state) {
  const int button = buttonOf(key_code);
  if (button < 0) return -1;
  const Lock lock;
  if (const Android_JoystickDevice* device = findOpenDevice(device_id)) {
    KIV_PostJoystickButton(device->joystick, button, state);
  } else {
    // A button without a key of its own, such as X, is posted as KIV_SCANCODE_UNKNOWN, and the
    // result is still 0.
    KIV_PostHardwareKey(state, scancodeOf(button));
  }
  return 0;
}

uint32_t dpadState(int x, int y) {
  // Up and left are negative. For x 1 and y -1 the bits of up and right are set; opposite
  // directions can't be set together.
  return (y < 0) << KIV_CONTROLLERBUTTON_DPUP | (y > 0) << KIV_CONTROLLERBUTTON_DPDOWN |
         (x < 0) << KIV_CONTROLLERBUTTON_DPLEFT | (x > 0) << KIV_CONTROLLERBUTTON_DPRIGHT;
}

}  // namespace

void kiv::joystick::android::postAxis(KIV_Joystick* joystick, int axis, float value) {
  // An axis number outside 0 to 255 is dropped, and the callers are not told.
  if (!std::in_range<uint8_t>(axis)) return;
  KIV_PostJoystickAxis(joystick, axis, saturate<int16_t>(std::clamp(value, -1.0f, 1.0f) * kFullDeflection));
}

int Android_JoystickPadDown(int device_id, int key_code) { return postKey(device_id, key_code, KIV_PRESSED); }

int Android_JoystickPadUp(int device_id, int key_code) { return postKey(device_id, key_code, KIV_RELEASED); }

int Android_JoystickAxis(int device_id, int axis, float value) {
  const Lock lock;
  if (const Android_JoystickDevice* device = findOpenDevice(device_id)) postAxis(device->joystick, axis, value);
  return 0;
}

int Android_JoystickHat(int device_id, int /*hat*/, int x, int y) {
  if (x < -1 || x > 1 || y < -1 || y > 1) return -1;
  const Lock lock;
  Android_JoystickDevice* device = findOpenDevice(device_id);
  if (!device) return 0;

  // A watcher can cause the device's removal, so it is not touched after the first event.
  KIV_Joystick* joystick = device->joystick;
  const uint32_t held = dpadState(x, y);
  // The new state is stored before the first event goes out. Moving from right to up and right
  // changes the up bit alone, so right is not pressed a second time.
  const uint32_t changed = held ^ std::exchange(device->dpad_state, held);
  for (int button = KIV_CONTROLLERBUTTON_DPUP; button <= KIV_CONTROLLERBUTTON_DPRIGHT; ++button) {
    if (changed >> button & 1) KIV_PostJoystickButton(joystick, button, held >> button & 1);
  }
  return 0;
}

jint KIV_NATIVE(KIVControllerManager, onNativePadDown)(JNIEnv*, jclass, jint device_id, jint key_code) {
  return Android_JoystickPadDown(device_id, key_code);
}

jint KIV_NATIVE(KIVControllerManager, onNativePadUp)(JNIEnv*, jclass, jint device_id, jint key_code) {
  return Android_JoystickPadUp(device_id, key_code);
}

void KIV_NATIVE(KIVControllerManager, onNativeJoy)(JNIEnv*, jclass, jint device_id, jint axis, jfloat value) {
  Android_JoystickAxis(device_id, axis, value);
}

void KIV_NATIVE(KIVControllerManager, onNativeHat)(JNIEnv*, jclass, jint device_id, jint hat, jint x, jint y) {
  Android_JoystickHat(device_id, hat, x, y);
}
