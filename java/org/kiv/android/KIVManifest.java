package org.kiv.android;

import android.content.Context;
import android.content.pm.PackageManager;
import android.os.Bundle;
import android.util.Log;

/**
 * Environment variables from the manifest. Inside the application element, {@code <meta-data
 * android:name="KIV_ENV.NAME" android:value="text"/>} sets the variable NAME, and with it the hint of that name.
 */
final class KIVManifest {
  private static final String PREFIX = "KIV_ENV.";

  private KIVManifest() {}

  @SuppressWarnings("deprecation") // Bundle.get is the only way to read a value of unknown type.
  static void publishVariables(Context context) {
    Bundle entries = metaData(context);
    if (entries == null) {
      return;
    }
    for (String key : entries.keySet()) {
      if (!key.startsWith(PREFIX)) {
        continue;
      }
      KIVActivity.nativeSetenv(key.substring(PREFIX.length()), String.valueOf(entries.get(key)));
    }
  }

  private static Bundle metaData(Context context) {
    try {
      return context.getPackageManager()
          .getApplicationInfo(context.getPackageName(), PackageManager.GET_META_DATA)
          .metaData;
    } catch (PackageManager.NameNotFoundException e) {
      Log.e(KIVActivity.TAG, "Couldn't read the manifest: " + e.getMessage());
      return null;
    }
  }
}
