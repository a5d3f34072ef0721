/*
 * Hands the latest accelerometer reading from the Java callback to a polling reader through
 * atomics, a newer reading overwriting one not yet fetched.
 */
#include "android/accelerometer.h"

#include <atomic>

#include "android/natives.h"

namespace {

struct Reading {
  std::atomic<float> x;
  std::atomic<float> y;
  std::atomic<float> z;
  std::atomic<bool> is_new;
};
constinit Reading mLastAccelerometer;

}  // namespace

void KIV_NATIVE(KIVActivity, onNativeAccel)(JNIEnv*, jclass, jfloat x, jfloat y, jfloat z) {
  mLastAccelerometer.x = x;
  mLastAccelerometer.y = y;
  mLastAccelerometer.z = z;
  mLastAccelerometer.is_new = true;
}

bool Android_JNI_GetAccelerometerValues(float values[3]) {
  // Clears the flag before reading the values, so a reading that arrives meanwhile raises it
  // again.
  if (!mLastAccelerometer.is_new.exchange(false)) return false;
  values[0] = mLastAccelerometer.x;
  values[1] = mLastAccelerometer.y;
  values[2] = mLastAccelerometer.z;
  return true;
}
