// The latest reading of the accelerometer, as the activity reports it.
#pragma once

// Stores x, y and z, in units of gravity, if a reading has arrived since the last call.
bool Android_JNI_GetAccelerometerValues(float values[3]);
