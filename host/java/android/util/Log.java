package android.util;

public final class Log {
  public static final int ERROR = 6;

  static {
    System.loadLibrary("android");
  }

  private Log() {}

  public static int e(String tag, String text) {
    return println(ERROR, tag, text);
  }

  public static native int println(int priority, String tag, String text);
}
