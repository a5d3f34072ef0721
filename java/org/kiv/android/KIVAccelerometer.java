package org.kiv.android;

import android.app.Activity;
import android.content.Context;
import android.hardware.Sensor;
import android.hardware.SensorEvent;
import android.hardware.SensorEventListener;
import android.hardware.SensorManager;
import android.view.Surface;

/** Reports the device's tilt as a stick would: in units of gravity, positive to the screen's right and bottom. */
final class KIVAccelerometer implements SensorEventListener {
  private final Activity activity;
  private final SensorManager sensors;
  private int lastRotation;

  KIVAccelerometer(Activity activity) {
    this.activity = activity;
    sensors = (SensorManager) activity.getSystemService(Context.SENSOR_SERVICE);
  }

  void start() {
    Sensor sensor = sensors.getDefaultSensor(Sensor.TYPE_ACCELEROMETER);
    if (sensor != null) {
      sensors.registerListener(this, sensor, SensorManager.SENSOR_DELAY_GAME);
    }
  }

  void stop() {
    sensors.unregisterListener(this);
  }

  @Override
  public void onSensorChanged(SensorEvent event) {
    int rotation = KIVScreen.display(activity).getRotation();
    if (rotation != lastRotation) {
      // A half turn changes neither the configuration nor the surface, so nothing else would notice it.
      lastRotation = rotation;
      KIVScreen.reportOrientation(activity);
    }
    float right = -event.values[0] / SensorManager.GRAVITY_EARTH;
    float down = event.values[1] / SensorManager.GRAVITY_EARTH;
    float z = event.values[2] / SensorManager.GRAVITY_EARTH;
    switch (rotation) {
      case Surface.ROTATION_90:
        KIVActivity.onNativeAccel(down, -right, z);
        break;
      case Surface.ROTATION_180:
        KIVActivity.onNativeAccel(-right, -down, z);
        break;
      case Surface.ROTATION_270:
        KIVActivity.onNativeAccel(-down, right, z);
        break;
      default:
        KIVActivity.onNativeAccel(right, down, z);
    }
  }

  @Override
  public void onAccuracyChanged(Sensor sensor, int accuracy) {}
}
