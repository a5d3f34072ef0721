package android.view;

import java.awt.image.BufferedImage;

public class Surface {
  public static final int ROTATION_0 = 0;
  public static final int ROTATION_90 = 1;
  public static final int ROTATION_180 = 2;
  public static final int ROTATION_270 = 3;

  static {
    System.loadLibrary("android");
  }

  private long nativeObject = create();

  Surface() {}

  synchronized void resize(int width, int height) {
    resize(nativeObject, width, height);
  }

  public synchronized void release() {
    abandon(nativeObject);
    nativeObject = 0;
  }

  public synchronized int hostFramesShown() {
    return framesShown(nativeObject);
  }

  /** The latest frame. There must have been one. */
  public synchronized BufferedImage hostCapture() {
    int[] words = capture(nativeObject);
    BufferedImage image = new BufferedImage(words[0], words[1], BufferedImage.TYPE_INT_RGB);
    image.setRGB(0, 0, words[0], words[1], words, 2, words[0]);
    return image;
  }

  private static native long create();
  private static native void resize(long window, int width, int height);
  private static native void abandon(long window);
  private static native int framesShown(long window);
  private static native int[] capture(long window);
}
