package org.kiv.android;

import android.content.Context;
import android.view.InputDevice;
import android.view.KeyEvent;
import android.view.MotionEvent;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.ConcurrentMap;

/**
 * The library's way to game controllers and vibrators.
 *
 * <p>The library polls under its joystick lock, which the natives take too, so nothing here holds a lock of its own.
 * It keeps its devices from one activity to the next, and so does this class.
 */
final class KIVControllerManager {
  /** All that were announced, also those that the library refused. */
  private static final ConcurrentMap<Integer, KIVJoystick> joysticks = new ConcurrentHashMap<>();
  private static final KIVVibrators vibrators = new KIVVibrators();

  private KIVControllerManager() {}

  /** Called on the main thread when an activity is created, before the application starts. */
  static void setUp(Context context) {
    vibrators.findBuiltIn(context.getApplicationContext());
    nativeSetupJNI();
  }

  /** Called on the main thread when the application has ended. */
  static void tearDown() {
    vibrators.stopAll();
  }

  /** Sees every key press and release first. Returns whether it was a controller's. */
  static boolean handleKeyEvent(KeyEvent event) {
    int id = event.getDeviceId();
    // The system releases the keys of a device that has already gone.
    if (!joysticks.containsKey(id) && !KIVJoystick.isJoystick(InputDevice.getDevice(id))) {
      return false;
    }
    boolean released = event.getAction() == KeyEvent.ACTION_UP;
    return (released ? onNativePadUp(id, event.getKeyCode()) : onNativePadDown(id, event.getKeyCode())) == 0;
  }

  /** Sees all motion that is neither touch nor mouse. Returns whether it was a controller's. */
  static boolean handleMotionEvent(MotionEvent event) {
    KIVJoystick joystick = joysticks.get(event.getDeviceId());
    if (joystick == null || !event.isFromSource(InputDevice.SOURCE_JOYSTICK)) {
      return false;
    }
    joystick.report(event);
    return true;
  }

  static void pollInputDevices() {
    for (int id : joysticks.keySet()) {
      if (InputDevice.getDevice(id) == null && joysticks.remove(id) != null) {
        nativeRemoveJoystick(id);
      }
    }
    for (int id : InputDevice.getDeviceIds()) {
      InputDevice device = InputDevice.getDevice(id);
      if (joysticks.containsKey(id) || !KIVJoystick.isJoystick(device)) {
        continue;
      }
      KIVJoystick joystick = new KIVJoystick(device);
      if (joysticks.putIfAbsent(id, joystick) != null) {
        continue;
      }
      joystick.announce();
      // That can wait for the user. A poll on another thread may have seen the device leave before it was listed.
      if (!joysticks.containsKey(id)) {
        nativeRemoveJoystick(id);
      }
    }
  }

  static void pollHapticDevices() {
    vibrators.poll();
  }

  static void hapticRun(int deviceId, float intensity, int milliseconds) {
    vibrators.run(deviceId, intensity, milliseconds & 0xFFFFFFFFL);
  }

  static void hapticStop(int deviceId) {
    vibrators.stop(deviceId);
  }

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
