// What Java reports of a joystick's buttons, axes and hat.
#pragma once

#include "joystick/joystick.h"

// These give 0, or -1 for what no joystick can report. A button of a device that is not open becomes a key.
int Android_JoystickPadDown(int device_id, int key_code);
int Android_JoystickPadUp(int device_id, int key_code);
int Android_JoystickAxis(int device_id, int axis, float value);
int Android_JoystickHat(int device_id, int hat, int x, int y);

namespace kiv::joystick::android {

// The value is held within -1 to 1.
void postAxis(KIV_Joystick* joystick, int axis, float value);

}  // namespace kiv::joystick::android
