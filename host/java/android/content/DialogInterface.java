package android.content;

import android.view.KeyEvent;

public interface DialogInterface {
  interface OnDismissListener {
    void onDismiss(DialogInterface dialog);
  }

  interface OnKeyListener {
    boolean onKey(DialogInterface dialog, int keyCode, KeyEvent event);
  }

  void dismiss();
}
