package org.kiv.android;

import android.content.Context;
import android.content.res.Configuration;

/** Tells what kind of device the application runs on. */
final class KIVDevice {
  private static final int TABLET_WIDTH_DP = 600;

  private KIVDevice() {}

  static boolean isTelevision(Context context) {
    return (configuration(context).uiMode & Configuration.UI_MODE_TYPE_MASK) == Configuration.UI_MODE_TYPE_TELEVISION;
  }

  static boolean isChromebook(Context context) {
    return context.getPackageManager().hasSystemFeature("org.chromium.arc");
  }

  static boolean isTablet(Context context) {
    return configuration(context).smallestScreenWidthDp >= TABLET_WIDTH_DP;
  }

  /** Samsung publishes DeX mode through two fields that only its own devices' configuration has. */
  static boolean isInDesktopMode(Context context) {
    Configuration configuration = configuration(context);
    Class<?> type = configuration.getClass();
    try {
      return type.getField("semDesktopModeEnabled").getInt(configuration)
          == type.getField("SEM_DESKTOP_MODE_ENABLED").getInt(null);
    } catch (ReflectiveOperationException otherMaker) {
      return false;
    }
  }

  private static Configuration configuration(Context context) {
    return context.getResources().getConfiguration();
  }
}
