package org.kiv.android;

import android.view.InputDevice;
import android.view.MotionEvent;

/** Passes touch screens and their fingers on to the library. */
final class KIVTouch {
  private KIVTouch() {}

  static void announceDevices() {
    for (int id : InputDevice.getDeviceIds()) {
      InputDevice device = InputDevice.getDevice(id);
      if (device != null && device.supportsSource(InputDevice.SOURCE_TOUCHSCREEN)) {
        KIVActivity.nativeAddTouch(touchId(id), device.getName());
      }
    }
  }

  static void handle(MotionEvent event, int width, int height) {
    int action = event.getActionMasked();
    if (action != MotionEvent.ACTION_MOVE && action != MotionEvent.ACTION_CANCEL) {
      send(event, event.getActionIndex(), action, width, height);
      return;
    }
    // These two concern every finger. The library knows no cancelled gesture, so its fingers are lifted.
    int sent = action == MotionEvent.ACTION_CANCEL ? MotionEvent.ACTION_UP : action;
    for (int i = 0; i < event.getPointerCount(); i++) {
      send(event, i, sent, width, height);
    }
  }

  private static void send(MotionEvent event, int index, int action, int width, int height) {
    KIVActivity.onNativeTouch(touchId(event.getDeviceId()), event.getPointerId(index), action,
        unit(event.getX(index) / Math.max(width, 1)), unit(event.getY(index) / Math.max(height, 1)),
        unit(event.getPressure(index)));
  }

  /** Injected touches come from device -1, which in the library stands for touches made from the mouse. */
  private static int touchId(int deviceId) {
    return deviceId < 0 ? deviceId - 1 : deviceId;
  }

  private static float unit(float value) {
    return Math.max(0, Math.min(value, 1));
  }
}
