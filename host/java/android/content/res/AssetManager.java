package android.content.res;

import java.io.File;

public final class AssetManager {
  static {
    System.loadLibrary("android");
  }

  private final long nativeObject;

  private AssetManager(File directory) {
    nativeObject = create(directory.getPath());
  }

  public static AssetManager hostCreate(File directory) {
    return new AssetManager(directory);
  }

  public native void hostSetLocale(String language, String country);

  private static native long create(String directory);
}
