package org.kiv.host;

import android.app.AlertDialog;
import android.content.Context;
import android.hardware.SensorManager;
import android.view.InputDevice;
import android.view.KeyEvent;
import android.view.MotionEvent;
import android.view.MotionEvent.HostPointer;
import android.view.View;
import android.view.inputmethod.InputConnection;
import android.view.inputmethod.InputMethodManager;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.function.Consumer;

/** The person at the device. Any thread may call; a call returns when the activity has seen the input. */
public final class User {
  private static final List<HostPointer> fingers = new ArrayList<>();

  private User() {}

  /** Puts a finger down at a pixel, or moves it there if it is down. */
  public static void touch(int finger, float x, float y) {
    Task.withActivity(activity -> {
      HostPointer pointer = new HostPointer(
          finger, Map.of(MotionEvent.AXIS_X, x, MotionEvent.AXIS_Y, y, MotionEvent.AXIS_PRESSURE, 0.5f));
      int index = indexOf(finger);
      if (index >= 0) {
        fingers.set(index, pointer);
        sendFingers(MotionEvent.ACTION_MOVE, 0);
      } else {
        fingers.add(pointer);
        sendFingers(
            fingers.size() == 1 ? MotionEvent.ACTION_DOWN : MotionEvent.ACTION_POINTER_DOWN, fingers.size() - 1);
      }
    });
  }

  public static void lift(int finger) {
    Task.withActivity(activity -> {
      sendFingers(fingers.size() == 1 ? MotionEvent.ACTION_UP : MotionEvent.ACTION_POINTER_UP, indexOf(finger));
      fingers.remove(indexOf(finger));
    });
  }

  /** The system takes the gesture for itself. */
  public static void cancelTouch() {
    Task.withActivity(activity -> {
      sendFingers(MotionEvent.ACTION_CANCEL, 0);
      fingers.clear();
    });
  }

  /** Moves the mouse to a pixel, or by that distance while it is captured, with these buttons held. */
  public static void mouse(float x, float y, int buttons) {
    int action = buttons == 0 ? MotionEvent.ACTION_HOVER_MOVE : MotionEvent.ACTION_MOVE;
    sendMouse(action, buttons, Map.of(MotionEvent.AXIS_X, x, MotionEvent.AXIS_Y, y));
  }

  public static void scroll(float x, float y) {
    sendMouse(MotionEvent.ACTION_SCROLL, 0, Map.of(MotionEvent.AXIS_HSCROLL, x, MotionEvent.AXIS_VSCROLL, y));
  }

  /** Presses and releases a key of the hardware keyboard. */
  public static void press(int keyCode) {
    dispatch(key(KeyEvent.ACTION_DOWN, keyCode));
    dispatch(key(KeyEvent.ACTION_UP, keyCode));
  }

  /** Has the soft keyboard, which must be showing, offer a word that it may still revise. */
  public static void compose(String text) {
    withSoftKeyboard(connection -> connection.setComposingText(text, 1));
  }

  public static void commit(String text) {
    withSoftKeyboard(connection -> connection.commitText(text, 1));
  }

  /** Has the soft keyboard delete this many UTF-16 units. */
  public static void delete(int units) {
    withSoftKeyboard(connection -> connection.deleteSurroundingText(units, 0));
  }

  public static void pressSoftKey(int keyCode) {
    withSoftKeyboard(connection -> {
      connection.sendKeyEvent(key(KeyEvent.ACTION_DOWN, keyCode));
      connection.sendKeyEvent(key(KeyEvent.ACTION_UP, keyCode));
    });
  }

  /** Holds the device so that its accelerometer reads these values, in m/s^2. */
  public static void tilt(float x, float y, float z) {
    Task.withActivity(
        activity -> ((SensorManager) activity.getSystemService(Context.SENSOR_SERVICE)).hostMeasure(x, y, z));
  }

  public static boolean seesDialog() {
    return AlertDialog.hostShown != null;
  }

  public static void click(String label) {
    Task.onMainThread(() -> {
      View content = AlertDialog.hostShown.hostView;
      return content.hostTree().filter(view -> label.equals(view.toString())).anyMatch(View::performClick);
    });
  }

  /** Takes a key the way that the system does: to a dialog, or past the soft keyboard to the activity. */
  public static void dispatch(KeyEvent event) {
    Task.withActivity(activity -> {
      int keyCode = event.getKeyCode();
      if (AlertDialog.hostShown != null) {
        AlertDialog.hostShown.dispatchKeyEvent(event);
      } else if (keyCode == KeyEvent.KEYCODE_BACK && InputMethodManager.hostConnection != null) {
        View.hostFocused.onKeyPreIme(keyCode, event);
      } else if (event.getAction() == KeyEvent.ACTION_DOWN) {
        activity.onKeyDown(keyCode, event);
      } else {
        activity.onKeyUp(keyCode, event);
      }
    });
  }

  /** Takes motion the way that the system does: a pointer's to the view under it, all other to the focused view. */
  public static void dispatch(MotionEvent event) {
    Task.withActivity(activity -> {
      boolean pointer =
          event.isFromSource(InputDevice.SOURCE_TOUCHSCREEN) || event.isFromSource(InputDevice.SOURCE_MOUSE);
      View target = pointer ? Task.surfaceViewOf(activity) : View.hostFocused;
      if (event.isFromSource(InputDevice.SOURCE_MOUSE_RELATIVE)) {
        target.onCapturedPointerEvent(event);
      } else if (pointer && event.getActionMasked() < MotionEvent.ACTION_HOVER_MOVE) {
        target.onTouchEvent(event);
      } else {
        target.onGenericMotionEvent(event);
      }
    });
  }

  private static int indexOf(int finger) {
    return fingers.stream().map(HostPointer::id).toList().indexOf(finger);
  }

  private static void sendFingers(int action, int index) {
    dispatch(MotionEvent.hostCreate(InputDevice.HOST_TOUCH_SCREEN.getId(), InputDevice.SOURCE_TOUCHSCREEN,
        action | index << MotionEvent.ACTION_POINTER_INDEX_SHIFT, 0, fingers));
  }

  private static void sendMouse(int action, int buttons, Map<Integer, Float> axes) {
    Task.withActivity(activity -> {
      int source = View.hostPointerCaptured ? InputDevice.SOURCE_MOUSE_RELATIVE : InputDevice.SOURCE_MOUSE;
      List<HostPointer> pointer = List.of(new HostPointer(0, axes));
      dispatch(MotionEvent.hostCreate(InputDevice.HOST_MOUSE.getId(), source, action, buttons, pointer));
    });
  }

  private static KeyEvent key(int action, int keyCode) {
    return new KeyEvent(
        0, 0, action, keyCode, 0, 0, InputDevice.HOST_KEYBOARD.getId(), 0, 0, InputDevice.SOURCE_KEYBOARD);
  }

  private static void withSoftKeyboard(Consumer<InputConnection> action) {
    Task.withActivity(activity -> action.accept(InputMethodManager.hostConnection));
  }
}
