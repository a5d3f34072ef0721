package android.hardware;

import java.util.Set;
import java.util.concurrent.CopyOnWriteArraySet;

/** Has one sensor, the accelerometer. */
public class SensorManager {
  public static final float GRAVITY_EARTH = 9.80665f;
  public static final int SENSOR_DELAY_GAME = 1;

  private final Set<SensorEventListener> listeners = new CopyOnWriteArraySet<>();

  public Sensor getDefaultSensor(int type) {
    return type == Sensor.TYPE_ACCELEROMETER ? new Sensor() : null;
  }

  public boolean registerListener(SensorEventListener listener, Sensor sensor, int samplingPeriod) {
    return listeners.add(listener);
  }

  public void unregisterListener(SensorEventListener listener) {
    listeners.remove(listener);
  }

  public void hostMeasure(float... values) {
    for (SensorEventListener listener : listeners) {
      listener.onSensorChanged(new SensorEvent(values));
    }
  }
}
