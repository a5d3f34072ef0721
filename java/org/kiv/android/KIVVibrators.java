package org.kiv.android;

import android.content.Context;
import android.content.pm.PackageManager;
import android.os.Build;
import android.os.VibrationEffect;
import android.os.Vibrator;
import android.view.InputDevice;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.ConcurrentMap;

/** The device's own vibrator and those of its input devices, by the ids under which the library knows them. */
@SuppressWarnings("deprecation") // What replaces these calls needs API level 31.
final class KIVVibrators {
  /** No input device has this id. */
  private static final int BUILT_IN_ID = Integer.MAX_VALUE;
  private static final String PERMISSION = "android.permission.VIBRATE";
  private static final int FULL_AMPLITUDE = 255;

  private final ConcurrentMap<Integer, Vibrator> announced = new ConcurrentHashMap<>();
  private volatile Vibrator builtIn;

  /** An application that has not asked for the permission could list that one, but never run it. */
  void findBuiltIn(Context context) {
    if (context.checkCallingOrSelfPermission(PERMISSION) == PackageManager.PERMISSION_GRANTED) {
      builtIn = (Vibrator) context.getSystemService(Context.VIBRATOR_SERVICE);
    }
  }

  void poll() {
    for (int id : announced.keySet()) {
      if (id != BUILT_IN_ID && InputDevice.getDevice(id) == null && announced.remove(id) != null) {
        KIVControllerManager.nativeRemoveHaptic(id);
      }
    }
    announce(BUILT_IN_ID, "Android Vibrator", builtIn);
    for (int id : InputDevice.getDeviceIds()) {
      InputDevice device = InputDevice.getDevice(id);
      if (device != null) {
        announce(id, device.getName(), device.getVibrator());
      }
    }
  }

  private void announce(int id, String name, Vibrator vibrator) {
    if (vibrator != null && vibrator.hasVibrator() && announced.putIfAbsent(id, vibrator) == null) {
      KIVControllerManager.nativeAddHaptic(id, name);
    }
  }

  /** An intensity above 1 counts as 1. */
  void run(int id, float intensity, long milliseconds) {
    Vibrator vibrator = announced.get(id);
    if (vibrator == null) {
      return;
    }
    int amplitude = Math.round(Math.min(intensity, 1) * FULL_AMPLITUDE);
    if (amplitude <= 0 || milliseconds == 0) {
      vibrator.cancel();
    } else if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.O) {
      vibrator.vibrate(VibrationEffect.createOneShot(milliseconds, amplitude));
    } else {
      vibrator.vibrate(milliseconds);
    }
  }

  void stop(int id) {
    run(id, 0, 0);
  }

  void stopAll() {
    for (Vibrator vibrator : announced.values()) {
      vibrator.cancel();
    }
  }
}
