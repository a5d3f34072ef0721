package android.os;

import org.kiv.host.Device;

public class Environment {
  public static String getExternalStorageState() {
    return Device.externalStorageState();
  }
}
