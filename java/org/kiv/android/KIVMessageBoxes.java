package org.kiv.android;

import android.app.AlertDialog;
import android.os.Looper;
import android.view.Gravity;
import android.view.KeyEvent;
import android.view.View;
import android.widget.Button;
import android.widget.LinearLayout;
import android.widget.ScrollView;
import android.widget.TextView;
import java.util.ArrayList;
import java.util.List;

/** Modal message boxes: shown by the main thread while the thread that asked waits. */
final class KIVMessageBoxes {
  private static final int NO_BUTTON = -1;
  private static final int RETURN_KEY_DEFAULT = 1;
  private static final int ESCAPE_KEY_DEFAULT = 2;
  private static final int COLOR_BACKGROUND = 0;
  private static final int COLOR_TEXT = 1;
  private static final int COLOR_BUTTON_BACKGROUND = 3;
  private static final int PADDING_DP = 20;

  private final KIVActivity activity;
  private final List<Box> open = new ArrayList<>();
  private boolean closed;

  KIVMessageBoxes(KIVActivity activity) {
    this.activity = activity;
  }

  /** Returns the pressed button's id, or -1. The colours may be null. */
  synchronized int show(String title, String message, int[] flags, int[] ids, String[] texts, int[] colors) {
    if (Looper.myLooper() == Looper.getMainLooper()) {
      throw new IllegalStateException("The main thread cannot wait for a message box");
    }
    if (closed) {
      return NO_BUTTON;
    }
    Box box = new Box(flags, ids, colors);
    open.add(box);
    activity.post(() -> box.show(title, message, texts));
    try {
      while (open.contains(box)) {
        wait();
      }
    } catch (InterruptedException e) {
      Thread.currentThread().interrupt();
    }
    return box.pressed;
  }

  /** Closes every box, and refuses later ones. */
  synchronized void close() {
    closed = true;
    while (!open.isEmpty()) {
      close(open.get(0), NO_BUTTON);
    }
  }

  private synchronized void close(Box box, int pressed) {
    if (!open.remove(box)) {
      return;
    }
    box.pressed = pressed;
    if (box.dialog != null) {
      box.dialog.dismiss();
    }
    notifyAll();
  }

  private final class Box {
    private final int[] flags;
    private final int[] ids;
    private final int[] colors;
    private AlertDialog dialog;
    private int pressed = NO_BUTTON;

    Box(int[] flags, int[] ids, int[] colors) {
      this.flags = flags;
      this.ids = ids;
      this.colors = colors;
    }

    void show(String title, String message, String[] texts) {
      // A long message would push the buttons off the screen, and they are the only way out.
      ScrollView scroller = new ScrollView(activity);
      scroller.addView(content(message, texts));
      dialog = new AlertDialog.Builder(activity)
                   .setTitle(title)
                   .setView(scroller)
                   .setCancelable(ids.length == 0)
                   .setOnKeyListener((source, keyCode, event) -> onKey(keyCode, event))
                   .setOnDismissListener(source -> close(this, NO_BUTTON))
                   .show();
    }

    private View content(String message, String[] texts) {
      TextView text = new TextView(activity);
      text.setText(message);
      LinearLayout buttons = new LinearLayout(activity);
      buttons.setGravity(Gravity.END);
      for (int i = 0; i < ids.length; i++) {
        buttons.addView(button(texts[i], ids[i]));
      }

      LinearLayout content = new LinearLayout(activity);
      int padding = Math.round(PADDING_DP * activity.getResources().getDisplayMetrics().density);
      content.setPadding(padding, padding, padding, padding);
      content.setOrientation(LinearLayout.VERTICAL);
      content.addView(text);
      content.addView(buttons);
      if (colors != null) {
        content.setBackgroundColor(colors[COLOR_BACKGROUND]);
        text.setTextColor(colors[COLOR_TEXT]);
      }
      return content;
    }

    private Button button(String text, int id) {
      Button button = new Button(activity);
      button.setText(text);
      button.setOnClickListener(view -> close(this, id));
      if (colors != null) {
        button.setBackgroundColor(colors[COLOR_BUTTON_BACKGROUND]);
        button.setTextColor(colors[COLOR_TEXT]);
      }
      return button;
    }

    private boolean onKey(int keyCode, KeyEvent event) {
      boolean escape = keyCode == KeyEvent.KEYCODE_ESCAPE || keyCode == KeyEvent.KEYCODE_BACK;
      int wanted = escape ? ESCAPE_KEY_DEFAULT : keyCode == KeyEvent.KEYCODE_ENTER ? RETURN_KEY_DEFAULT : 0;
      for (int i = 0; i < ids.length; i++) {
        if ((flags[i] & wanted) == 0) {
          continue;
        }
        if (event.getAction() == KeyEvent.ACTION_UP) {
          close(this, ids[i]);
        }
        return true;
      }
      return false;
    }
  }
}
