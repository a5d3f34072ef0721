package org.kiv.android;

import android.app.Activity;
import android.content.pm.ActivityInfo;
import android.util.DisplayMetrics;
import android.view.Display;
import android.view.Surface;
import android.view.View;
import java.util.Arrays;
import java.util.List;

/** The screen's size and orientation, and the system bars. */
@SuppressWarnings("deprecation") // The successors of these calls need level 30; the old ones work on every level.
final class KIVScreen {
  private static final int LANDSCAPE = 1;
  private static final int LANDSCAPE_FLIPPED = 2;
  private static final int PORTRAIT = 3;
  private static final int PORTRAIT_FLIPPED = 4;

  /**
   * The orientation after each quarter turn, for a device that is taller than wide when upright, and for the others.
   */
  private static final int[] TALL_DEVICE = {PORTRAIT, LANDSCAPE, PORTRAIT_FLIPPED, LANDSCAPE_FLIPPED};
  private static final int[] WIDE_DEVICE = {LANDSCAPE, PORTRAIT_FLIPPED, LANDSCAPE_FLIPPED, PORTRAIT};

  private static final int IMMERSIVE = View.SYSTEM_UI_FLAG_FULLSCREEN | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION
      | View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY | View.SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN
      | View.SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION | View.SYSTEM_UI_FLAG_LAYOUT_STABLE;

  private KIVScreen() {}

  static Display display(Activity activity) {
    return activity.getWindowManager().getDefaultDisplay();
  }

  /** Tells the library the size of the surface and all about the screen. */
  static void report(Activity activity, int surfaceWidth, int surfaceHeight) {
    DisplayMetrics screen = realMetrics(activity);
    KIVActivity.nativeSetScreenResolution(
        surfaceWidth, surfaceHeight, screen.widthPixels, screen.heightPixels, display(activity).getRefreshRate());
    reportOrientation(activity);
  }

  static void reportOrientation(Activity activity) {
    DisplayMetrics screen = realMetrics(activity);
    int rotation = display(activity).getRotation();
    boolean sideways = rotation == Surface.ROTATION_90 || rotation == Surface.ROTATION_270;
    boolean tall = (screen.widthPixels > screen.heightPixels) == sideways;
    KIVActivity.onNativeOrientationChanged((tall ? TALL_DEVICE : WIDE_DEVICE)[rotation]);
  }

  private static DisplayMetrics realMetrics(Activity activity) {
    DisplayMetrics metrics = new DisplayMetrics();
    display(activity).getRealMetrics(metrics);
    return metrics;
  }

  static void setFullscreen(Activity activity, boolean fullscreen) {
    activity.getWindow().getDecorView().setSystemUiVisibility(fullscreen ? IMMERSIVE : View.SYSTEM_UI_FLAG_VISIBLE);
  }

  /**
   * The screen orientation to request for a window. The hint lists the allowed ones; where it allows both landscape
   * and portrait, or names none, a resizable window turns freely and any other keeps its shape.
   */
  static int chooseOrientation(int width, int height, boolean resizable, String hint) {
    List<String> allowed = Arrays.asList(hint.split("[ ,]+"));
    boolean left = allowed.contains("LandscapeLeft");
    boolean right = allowed.contains("LandscapeRight");
    boolean upright = allowed.contains("Portrait");
    boolean upsideDown = allowed.contains("PortraitUpsideDown");

    boolean landscape = left || right;
    if (landscape == (upright || upsideDown)) {
      if (resizable) {
        return ActivityInfo.SCREEN_ORIENTATION_FULL_USER;
      }
      landscape = width > height;
    }
    if (landscape) {
      if (left == right) {
        return ActivityInfo.SCREEN_ORIENTATION_USER_LANDSCAPE;
      }
      return left ? ActivityInfo.SCREEN_ORIENTATION_LANDSCAPE : ActivityInfo.SCREEN_ORIENTATION_REVERSE_LANDSCAPE;
    }
    if (upright == upsideDown) {
      return ActivityInfo.SCREEN_ORIENTATION_USER_PORTRAIT;
    }
    return upright ? ActivityInfo.SCREEN_ORIENTATION_PORTRAIT : ActivityInfo.SCREEN_ORIENTATION_REVERSE_PORTRAIT;
  }
}
