package android.content.res;

import android.util.DisplayMetrics;
import org.kiv.host.Device;

public class Resources {
  public Configuration getConfiguration() {
    return Device.CONFIGURATION;
  }

  public DisplayMetrics getDisplayMetrics() {
    DisplayMetrics metrics = new DisplayMetrics();
    Device.DISPLAY.getRealMetrics(metrics);
    return metrics;
  }
}
