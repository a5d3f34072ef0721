package org.kiv.host;

import android.content.Intent;
import android.content.pm.ApplicationInfo;
import android.content.res.AssetManager;
import android.content.res.Configuration;
import android.os.Build;
import android.os.Bundle;
import android.os.Looper;
import android.view.Display;
import java.io.File;
import java.util.Locale;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;

/**
 * The device and what is installed on it. The application's files are in the directory that the property
 * kiv.host.storage names, under assets/, files/ and external/.
 */
public final class Device {
  public static final Display DISPLAY = new Display();
  public static final Configuration CONFIGURATION = new Configuration();
  public static final ApplicationInfo APPLICATION = new ApplicationInfo();
  public static final AssetManager ASSETS = AssetManager.hostCreate(directory("assets"));

  private static final Set<String> features = ConcurrentHashMap.newKeySet();
  private static final Set<String> granted = ConcurrentHashMap.newKeySet();
  private static volatile String externalStorageState = "mounted";
  private static volatile Intent battery;

  static {
    ASSETS.hostSetLocale("en", "US");
  }

  private Device() {}

  /** Fails as a call of a newer API does on an older device. */
  public static void requireLevel(int level) {
    if (Build.VERSION.SDK_INT < level) {
      throw new NoSuchMethodError("Needs API level " + level);
    }
  }

  public static void requireMainThread() {
    if (Looper.myLooper() != Looper.getMainLooper()) {
      throw new IllegalStateException("Not on the main thread");
    }
  }

  public static File directory(String name) {
    File directory = new File(System.getProperty("kiv.host.storage", "."), name).getAbsoluteFile();
    directory.mkdirs();
    return directory;
  }

  public static void addMetaData(String name, String value) {
    if (APPLICATION.metaData == null) {
      APPLICATION.metaData = new Bundle();
    }
    APPLICATION.metaData.putString(name, value);
  }

  public static boolean hasFeature(String name) {
    return features.contains(name);
  }

  public static void addFeature(String name) {
    features.add(name);
  }

  public static void setKind(int uiMode, int smallestWidthDp) {
    CONFIGURATION.uiMode = uiMode;
    CONFIGURATION.smallestScreenWidthDp = smallestWidthDp;
  }

  public static boolean isGranted(String permission) {
    return granted.contains(permission);
  }

  public static void grant(String permission) {
    granted.add(permission);
  }

  public static String externalStorageState() {
    return externalStorageState;
  }

  public static void setExternalStorageState(String state) {
    externalStorageState = state;
  }

  /** The latest battery broadcast, or null. */
  public static Intent battery() {
    return battery;
  }

  public static void setBattery(int plugged, int status, boolean present, int level, int scale) {
    battery = new Intent(Intent.ACTION_BATTERY_CHANGED)
                  .putExtra("plugged", plugged)
                  .putExtra("status", status)
                  .putExtra("present", present)
                  .putExtra("level", level)
                  .putExtra("scale", scale);
  }

  public static void setLocale(String language, String country) {
    ASSETS.hostSetLocale(language, country);
    Locale.setDefault(new Locale(language, country));
    Task.withActivity(activity -> activity.onConfigurationChanged(CONFIGURATION));
  }
}
