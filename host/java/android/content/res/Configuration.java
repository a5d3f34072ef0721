package android.content.res;

public final class Configuration {
  public static final int UI_MODE_TYPE_MASK = 0x0F;
  public static final int UI_MODE_TYPE_NORMAL = 1;
  public static final int UI_MODE_TYPE_TELEVISION = 4;

  public int uiMode = UI_MODE_TYPE_NORMAL;
  public int smallestScreenWidthDp = 360;
}
