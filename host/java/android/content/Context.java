package android.content;

import android.content.pm.ApplicationInfo;
import android.content.pm.PackageManager;
import android.content.res.AssetManager;
import android.content.res.Resources;
import android.hardware.SensorManager;
import android.os.Environment;
import android.view.inputmethod.InputMethodManager;
import java.io.File;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import org.kiv.host.Device;

public abstract class Context {
  public static final String CLIPBOARD_SERVICE = "clipboard";
  public static final String INPUT_METHOD_SERVICE = "input_method";
  public static final String SENSOR_SERVICE = "sensor";

  private static final Map<String, Object> services = new ConcurrentHashMap<>();

  public Object getSystemService(String name) {
    return services.computeIfAbsent(name, Context::createService);
  }

  private static Object createService(String name) {
    switch (name) {
      case CLIPBOARD_SERVICE:
        return new ClipboardManager();
      case INPUT_METHOD_SERVICE:
        return new InputMethodManager();
      case SENSOR_SERVICE:
        return new SensorManager();
      default:
        return null;
    }
  }

  public String getPackageName() {
    return "org.kiv.application";
  }

  public PackageManager getPackageManager() {
    return new PackageManager();
  }

  public ApplicationInfo getApplicationInfo() {
    return Device.APPLICATION;
  }

  public Resources getResources() {
    return new Resources();
  }

  public AssetManager getAssets() {
    return Device.ASSETS;
  }

  public File getFilesDir() {
    return Device.directory("files");
  }

  public File getExternalFilesDir(String type) {
    return Environment.getExternalStorageState().startsWith("mounted") ? Device.directory("external") : null;
  }

  public int checkCallingOrSelfPermission(String permission) {
    return Device.isGranted(permission) ? PackageManager.PERMISSION_GRANTED : PackageManager.PERMISSION_DENIED;
  }

  /** Returns the sticky broadcast that matches the filter, or null. */
  public Intent registerReceiver(BroadcastReceiver receiver, IntentFilter filter) {
    return filter.hasAction(Intent.ACTION_BATTERY_CHANGED) ? Device.battery() : null;
  }
}
