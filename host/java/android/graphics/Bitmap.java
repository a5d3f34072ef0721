package android.graphics;

import java.util.Arrays;
import java.util.stream.Collectors;

public final class Bitmap {
  public enum Config { ARGB_8888 }

  private final int[] colors;
  private final int width;
  private final int height;

  private Bitmap(int[] colors, int width, int height) {
    this.colors = colors;
    this.width = width;
    this.height = height;
  }

  public static Bitmap createBitmap(int[] colors, int width, int height, Config config) {
    if (width <= 0 || height <= 0) {
      throw new IllegalArgumentException("width and height must be > 0");
    }
    return new Bitmap(Arrays.copyOf(colors, width * height), width, height);
  }

  public int getWidth() {
    return width;
  }

  public int getHeight() {
    return height;
  }

  @Override
  public String toString() {
    return width + "x" + height + " "
        + Arrays.stream(colors).mapToObj(Integer::toHexString).collect(Collectors.joining(","));
  }
}
