package org.kiv.android;

import android.content.Context;
import android.content.res.AssetManager;
import android.util.DisplayMetrics;
import android.view.Surface;
import java.io.File;
import java.io.IOException;

/** Takes the place of KIVActivity: it lacks most methods, and the rest throw or return null. */
final class TestBrokenGlue {
  private static volatile Context context;

  private TestBrokenGlue() {}

  static void provideBrokenContext() {
    context = new Context() {
      @Override
      public AssetManager getAssets() {
        return null;
      }

      @Override
      public File getExternalFilesDir(String type) {
        return null;
      }

      @Override
      @SuppressWarnings("serial")
      public File getFilesDir() {
        return new File("") {
          @Override
          public String getCanonicalPath() throws IOException {
            throw new IOException("no such disk \uD83D\uDCBE");
          }
        };
      }
    };
  }

  static Context getContext() {
    return context;
  }

  static Surface getNativeSurface() {
    return null;
  }

  static DisplayMetrics getDisplayDPI() {
    return null;
  }

  static String clipboardGetText() {
    return null;
  }

  static int openURL(String url) {
    throw new SecurityException("not " + url);
  }

  static boolean isTablet() {
    throw new IllegalStateException();
  }

  static void requestPermission(String permission, int requestCode) {
    throw new IllegalArgumentException(permission);
  }
}
