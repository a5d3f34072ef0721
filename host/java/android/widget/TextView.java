package android.widget;

import android.content.Context;
import android.view.View;

public class TextView extends View {
  private CharSequence text = "";

  public TextView(Context context) {
    super(context);
  }

  public final void setText(CharSequence text) {
    this.text = text == null ? "" : text;
  }

  public void setTextColor(int color) {}

  @Override
  public String toString() {
    return text.toString();
  }
}
