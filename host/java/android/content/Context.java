package android.content;

import android.content.pm.ApplicationInfo;
import android.content.pm.PackageManager;
import android.content.res.AssetManager;
import android.content.res.Resources;
import android.hardware.SensorManager;
import android.hardware.usb.UsbManager;
import android.os.Build;
import android.os.Environment;
import android.os.Handler;
import android.os.Looper;
import android.os.Vibrator;
import android.view.inputmethod.InputMethodManager;
import java.io.File;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import org.kiv.host.AudioSockets;
import org.kiv.host.Device;

public abstract class Context {
  public static final String AUDIO_SERVICE = "audio";
  public static final String CLIPBOARD_SERVICE = "clipboard";
  public static final String INPUT_METHOD_SERVICE = "input_method";
  public static final String SENSOR_SERVICE = "sensor";
  public static final String USB_SERVICE = "usb";
  public static final String VIBRATOR_SERVICE = "vibrator";

  public static final int RECEIVER_NOT_EXPORTED = 4;

  private record Registration(Context context, IntentFilter filter, boolean exported) {}

  private static final Map<String, Object> services = new ConcurrentHashMap<>();
  private static final Map<BroadcastReceiver, Registration> receivers = new ConcurrentHashMap<>();

  public Object getSystemService(String name) {
    return services.computeIfAbsent(name, Context::createService);
  }

  private static Object createService(String name) {
    switch (name) {
      case AUDIO_SERVICE:
        return AudioSockets.MANAGER;
      case CLIPBOARD_SERVICE:
        return new ClipboardManager();
      case INPUT_METHOD_SERVICE:
        return new InputMethodManager();
      case SENSOR_SERVICE:
        return new SensorManager();
      case USB_SERVICE:
        return new UsbManager();
      case VIBRATOR_SERVICE:
        return Vibrator.hostCreate("device");
      default:
        return null;
    }
  }

  public Context getApplicationContext() {
    return this;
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
    if (Build.VERSION.SDK_INT >= 34 && !filter.hostIsProtected()) {
      throw new SecurityException("Whether the receiver is exported must be stated");
    }
    return register(receiver, filter, true);
  }

  public Intent registerReceiver(BroadcastReceiver receiver, IntentFilter filter, int flags) {
    Device.requireLevel(26);
    return register(receiver, filter, (flags & RECEIVER_NOT_EXPORTED) == 0);
  }

  private Intent register(BroadcastReceiver receiver, IntentFilter filter, boolean exported) {
    if (receiver != null) {
      receivers.put(receiver, new Registration(this, filter, exported));
    }
    return filter.hasAction(Intent.ACTION_BATTERY_CHANGED) ? Device.battery() : null;
  }

  public void unregisterReceiver(BroadcastReceiver receiver) {
    if (receivers.remove(receiver) == null) {
      throw new IllegalArgumentException("Receiver not registered");
    }
  }

  /** Delivers later, on the main thread. What is not trusted comes from another application. */
  public static void hostBroadcast(Intent intent, boolean trusted) {
    new Handler(Looper.getMainLooper()).post(() -> receivers.forEach((receiver, registration) -> {
      if (registration.filter().hasAction(intent.getAction()) && (trusted || registration.exported())) {
        receiver.onReceive(registration.context(), intent);
      }
    }));
  }
}
