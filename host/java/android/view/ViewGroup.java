package android.view;

import android.content.Context;
import java.util.ArrayList;
import java.util.List;
import java.util.stream.Stream;

public abstract class ViewGroup extends View {
  public static class LayoutParams {
    public int width;
    public int height;

    public LayoutParams(int width, int height) {
      this.width = width;
      this.height = height;
    }
  }

  public static class MarginLayoutParams extends LayoutParams {
    public int leftMargin;
    public int topMargin;

    public MarginLayoutParams(int width, int height) {
      super(width, height);
    }
  }

  private final List<View> children = new ArrayList<>();

  public ViewGroup(Context context) {
    super(context);
  }

  public void addView(View child) {
    children.add(child);
  }

  public void addView(View child, LayoutParams layoutParams) {
    child.setLayoutParams(layoutParams);
    addView(child);
  }

  @Override
  public Stream<View> hostTree() {
    return Stream.concat(Stream.of(this), children.stream().flatMap(View::hostTree));
  }

  @Override
  public String toString() {
    return children.toString();
  }
}
