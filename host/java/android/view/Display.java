package android.view;

import android.util.DisplayMetrics;

/** A screen that is taller than wide when upright. */
public final class Display {
  private int width = 640;
  private int height = 360;
  private int rotation = Surface.ROTATION_90;

  public synchronized void getRealMetrics(DisplayMetrics metrics) {
    metrics.widthPixels = width;
    metrics.heightPixels = height;
    metrics.density = 1;
    metrics.densityDpi = 160;
    metrics.xdpi = 158.5f;
    metrics.ydpi = 161.25f;
  }

  public synchronized int getRotation() {
    return rotation;
  }

  public float getRefreshRate() {
    return 59.94f;
  }

  public synchronized void hostSet(int width, int height, int rotation) {
    this.width = width;
    this.height = height;
    this.rotation = rotation;
  }
}
