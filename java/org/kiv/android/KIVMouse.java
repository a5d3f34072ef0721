package org.kiv.android;

import android.view.MotionEvent;

/** Passes mouse motion, buttons and the wheel on to the library. */
final class KIVMouse {
  private int buttons;
  // The library counts whole pixels; without the fractions a slowly moved, captured mouse would stand still.
  private float restX;
  private float restY;

  void handle(MotionEvent event, boolean captured) {
    if (event.getActionMasked() == MotionEvent.ACTION_SCROLL) {
      KIVActivity.onNativeMouse(buttons, MotionEvent.ACTION_SCROLL, event.getAxisValue(MotionEvent.AXIS_HSCROLL),
          event.getAxisValue(MotionEvent.AXIS_VSCROLL), false);
    } else if (captured) {
      moveBy(event);
      updateButtons(event.getButtonState(), 0, 0, true);
    } else {
      KIVActivity.onNativeMouse(buttons, MotionEvent.ACTION_MOVE, event.getX(0), event.getY(0), false);
      updateButtons(event.getButtonState(), event.getX(0), event.getY(0), false);
    }
  }

  private void moveBy(MotionEvent event) {
    for (int i = 0; i < event.getHistorySize(); i++) {
      restX += event.getHistoricalX(0, i);
      restY += event.getHistoricalY(0, i);
    }
    restX += event.getX(0);
    restY += event.getY(0);
    KIVActivity.onNativeMouse(buttons, MotionEvent.ACTION_MOVE, restX, restY, true);
    restX %= 1;
    restY %= 1;
  }

  /** The library takes one changed button from each notice. */
  private void updateButtons(int state, float x, float y, boolean relative) {
    while (buttons != state) {
      int button = Integer.lowestOneBit(buttons ^ state);
      buttons ^= button;
      int action = (state & button) != 0 ? MotionEvent.ACTION_DOWN : MotionEvent.ACTION_UP;
      KIVActivity.onNativeMouse(buttons, action, x, y, relative);
    }
  }
}
