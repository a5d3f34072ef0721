// The calls that the event pump makes up into joysticks and sensors. All are public functions of those subsystems, and
// are called whether or not they have been started.
#pragma once

#include "KIV_types.h"

// NOLINTBEGIN(readability-redundant-declaration): their own headers stand above this layer.
extern "C" {
KIV_API void KIV_JoystickUpdate(void);
KIV_API int KIV_NumJoysticks(void);
KIV_API void KIV_SensorUpdate(void);
KIV_API int KIV_NumSensors(void);
}
// NOLINTEND(readability-redundant-declaration)
