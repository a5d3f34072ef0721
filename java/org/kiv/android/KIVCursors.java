package org.kiv.android;

import android.graphics.Bitmap;
import android.os.Build;
import android.view.PointerIcon;
import android.view.View;
import java.util.HashMap;
import java.util.Map;

/** The mouse pointer's picture (level 24 and up) and its capture for relative motion (level 26 and up). */
final class KIVCursors {
  /** The platform's pointer for each KIV_SystemCursor. */
  private static final int[] SYSTEM_POINTERS = {
      PointerIcon.TYPE_ARROW,
      PointerIcon.TYPE_TEXT,
      PointerIcon.TYPE_HAND,
      PointerIcon.TYPE_CROSSHAIR,
      PointerIcon.TYPE_WAIT,
      PointerIcon.TYPE_NO_DROP,
      PointerIcon.TYPE_ALL_SCROLL,
      PointerIcon.TYPE_HORIZONTAL_DOUBLE_ARROW,
      PointerIcon.TYPE_VERTICAL_DOUBLE_ARROW,
      PointerIcon.TYPE_TOP_LEFT_DIAGONAL_DOUBLE_ARROW,
      PointerIcon.TYPE_TOP_RIGHT_DIAGONAL_DOUBLE_ARROW,
  };

  private final KIVActivity activity;
  private final View view;
  private final Map<Integer, PointerIcon> custom = new HashMap<>();
  private int lastId;
  private volatile boolean captured;

  KIVCursors(KIVActivity activity, View view) {
    this.activity = activity;
    this.view = view;
  }

  /** Returns the new cursor's id, or 0. */
  synchronized int create(int[] pixels, int width, int height, int hotX, int hotY) {
    if (Build.VERSION.SDK_INT < Build.VERSION_CODES.N) {
      return 0;
    }
    Bitmap picture = Bitmap.createBitmap(pixels, width, height, Bitmap.Config.ARGB_8888);
    custom.put(++lastId, PointerIcon.create(picture, hotX, hotY));
    return lastId;
  }

  synchronized void destroy(int id) {
    custom.remove(id);
  }

  synchronized boolean showCustom(int id) {
    return custom.containsKey(id) && show(custom.get(id));
  }

  boolean showSystem(int id) {
    if (Build.VERSION.SDK_INT < Build.VERSION_CODES.N || id < 0 || id >= SYSTEM_POINTERS.length) {
      return false;
    }
    return show(PointerIcon.getSystemIcon(activity, SYSTEM_POINTERS[id]));
  }

  private boolean show(PointerIcon icon) {
    if (Build.VERSION.SDK_INT < Build.VERSION_CODES.N) {
      return false;
    }
    activity.post(() -> view.setPointerIcon(icon));
    return true;
  }

  static boolean canCapture() {
    return Build.VERSION.SDK_INT >= Build.VERSION_CODES.O;
  }

  boolean setCaptured(boolean captured) {
    if (Build.VERSION.SDK_INT < Build.VERSION_CODES.O) {
      return false;
    }
    this.captured = captured;
    activity.post(() -> {
      if (captured) {
        view.requestPointerCapture();
      } else {
        view.releasePointerCapture();
      }
    });
    return true;
  }

  /** The system ends a capture whenever the window loses the focus. */
  void restoreCapture() {
    if (captured) {
      setCaptured(true);
    }
  }
}
