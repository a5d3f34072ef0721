package android.app;

import android.content.Context;
import android.content.DialogInterface;
import android.os.Handler;
import android.os.Looper;
import android.view.KeyEvent;
import android.view.View;
import org.kiv.host.Device;
import org.kiv.host.Journal;

public class AlertDialog implements DialogInterface {
  /** The dialog on the screen, or null. */
  public static volatile AlertDialog hostShown;

  public View hostView;
  private CharSequence title;
  private boolean cancelable = true;
  private OnKeyListener onKey;
  private OnDismissListener onDismiss;

  public static class Builder {
    private final AlertDialog dialog = new AlertDialog();

    public Builder(Context context) {}

    public Builder setTitle(CharSequence title) {
      dialog.title = title;
      return this;
    }

    public Builder setView(View view) {
      dialog.hostView = view;
      return this;
    }

    public Builder setCancelable(boolean cancelable) {
      dialog.cancelable = cancelable;
      return this;
    }

    public Builder setOnKeyListener(OnKeyListener listener) {
      dialog.onKey = listener;
      return this;
    }

    public Builder setOnDismissListener(OnDismissListener listener) {
      dialog.onDismiss = listener;
      return this;
    }

    public AlertDialog show() {
      Device.requireMainThread();
      hostShown = dialog;
      Journal.note("dialog", dialog.title, dialog.hostView);
      return dialog;
    }
  }

  public boolean dispatchKeyEvent(KeyEvent event) {
    if (onKey.onKey(this, event.getKeyCode(), event)) {
      return true;
    }
    if (cancelable && event.getKeyCode() == KeyEvent.KEYCODE_BACK && event.getAction() == KeyEvent.ACTION_UP) {
      dismiss();
    }
    return false;
  }

  @Override
  public void dismiss() {
    hostShown = null;
    new Handler(Looper.getMainLooper()).post(() -> onDismiss.onDismiss(this));
  }
}
