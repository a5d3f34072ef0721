package org.kiv.android;

import android.content.Context;
import android.view.KeyEvent;
import android.view.MotionEvent;

/** The library's way to game controllers and vibrators. */
final class KIVControllerManager {
  private KIVControllerManager() {}

  /** Called on the main thread when an activity is created, before the application starts. */
  static void setUp(Context context) {
    nativeSetupJNI();
  }

  /** Called on the main thread when the application has ended. */
  static void tearDown() {}

  /** Sees every key press and release first. Returns whether it was a controller's. */
  static boolean handleKeyEvent(KeyEvent event) {
    return false;
  }

  /** Sees all motion that is neither touch nor mouse. Returns whether it was a controller's. */
  static boolean handleMotionEvent(MotionEvent event) {
    return false;
  }

  static void pollInputDevices() {}
  static void pollHapticDevices() {}
  static void hapticRun(int deviceId, float intensity, int milliseconds) {}
  static void hapticStop(int deviceId) {}

  static native int nativeSetupJNI();
  static native int onNativePadDown(int deviceId, int keyCode);
  static native int onNativePadUp(int deviceId, int keyCode);
  static native void onNativeJoy(int deviceId, int axis, float value);
  static native void onNativeHat(int deviceId, int hat, int x, int y);
  static native int nativeAddJoystick(int deviceId, String name, String descriptor, int vendorId, int productId,
      boolean accelerometer, int buttonMask, int axisCount, int axisMask, int hatCount, int ballCount);
  static native int nativeRemoveJoystick(int deviceId);
  static native int nativeAddHaptic(int deviceId, String name);
  static native int nativeRemoveHaptic(int deviceId);
}
