package android.widget;

import android.content.Context;
import org.kiv.host.Device;
import org.kiv.host.Journal;

public class Toast {
  private CharSequence text;
  private int duration;
  private String place = "as usual";

  public static Toast makeText(Context context, CharSequence text, int duration) {
    Device.requireMainThread();
    Toast toast = new Toast();
    toast.text = text;
    toast.duration = duration;
    return toast;
  }

  public void setGravity(int gravity, int xOffset, int yOffset) {
    place = gravity + " " + xOffset + " " + yOffset;
  }

  public void show() {
    Journal.note("toast", text, duration, place);
  }
}
