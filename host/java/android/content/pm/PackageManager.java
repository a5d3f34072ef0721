package android.content.pm;

import org.kiv.host.Device;

public class PackageManager {
  public static final int GET_META_DATA = 0x80;
  public static final int PERMISSION_GRANTED = 0;
  public static final int PERMISSION_DENIED = -1;

  @SuppressWarnings("serial")
  public static class NameNotFoundException extends Exception {}

  public ApplicationInfo getApplicationInfo(String packageName, int flags) throws NameNotFoundException {
    return (flags & GET_META_DATA) != 0 ? Device.APPLICATION : new ApplicationInfo();
  }

  public boolean hasSystemFeature(String name) {
    return Device.hasFeature(name);
  }
}
