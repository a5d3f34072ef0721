package android.view;

import android.content.Context;
import android.graphics.Bitmap;
import org.kiv.host.Device;

public final class PointerIcon {
  public static final int TYPE_ARROW = 1000;
  public static final int TYPE_HAND = 1002;
  public static final int TYPE_WAIT = 1004;
  public static final int TYPE_CROSSHAIR = 1007;
  public static final int TYPE_TEXT = 1008;
  public static final int TYPE_NO_DROP = 1012;
  public static final int TYPE_ALL_SCROLL = 1013;
  public static final int TYPE_HORIZONTAL_DOUBLE_ARROW = 1014;
  public static final int TYPE_VERTICAL_DOUBLE_ARROW = 1015;
  public static final int TYPE_TOP_RIGHT_DIAGONAL_DOUBLE_ARROW = 1016;
  public static final int TYPE_TOP_LEFT_DIAGONAL_DOUBLE_ARROW = 1017;

  private final String description;

  private PointerIcon(String description) {
    Device.requireLevel(24);
    this.description = description;
  }

  public static PointerIcon getSystemIcon(Context context, int type) {
    return new PointerIcon("type " + type);
  }

  public static PointerIcon create(Bitmap bitmap, float hotX, float hotY) {
    if (hotX < 0 || hotX >= bitmap.getWidth() || hotY < 0 || hotY >= bitmap.getHeight()) {
      throw new IllegalArgumentException("hotspot lies outside of the bitmap area");
    }
    return new PointerIcon(bitmap + " at " + (int) hotX + "," + (int) hotY);
  }

  @Override
  public String toString() {
    return description;
  }
}
