package org.kiv.android;

import android.view.InputDevice;
import android.view.InputDevice.MotionRange;
import android.view.KeyEvent;
import android.view.MotionEvent;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;

/** An input device as the library sees it: numbered buttons, numbered axes and at most one hat. */
final class KIVJoystick {
  /** The keys behind each of the library's first buttons. */
  private static final int[][] NAMED_BUTTONS = {
      {KeyEvent.KEYCODE_BUTTON_A, KeyEvent.KEYCODE_DPAD_CENTER},
      {KeyEvent.KEYCODE_BUTTON_B},
      {KeyEvent.KEYCODE_BUTTON_X},
      {KeyEvent.KEYCODE_BUTTON_Y},
      {KeyEvent.KEYCODE_BUTTON_SELECT, KeyEvent.KEYCODE_BACK},
      {KeyEvent.KEYCODE_BUTTON_MODE},
      {KeyEvent.KEYCODE_BUTTON_START, KeyEvent.KEYCODE_MENU},
      {KeyEvent.KEYCODE_BUTTON_THUMBL},
      {KeyEvent.KEYCODE_BUTTON_THUMBR},
      {KeyEvent.KEYCODE_BUTTON_L1},
      {KeyEvent.KEYCODE_BUTTON_R1},
      {KeyEvent.KEYCODE_DPAD_UP},
      {KeyEvent.KEYCODE_DPAD_DOWN},
      {KeyEvent.KEYCODE_DPAD_LEFT},
      {KeyEvent.KEYCODE_DPAD_RIGHT},
      {KeyEvent.KEYCODE_BUTTON_L2},
      {KeyEvent.KEYCODE_BUTTON_R2},
      {KeyEvent.KEYCODE_BUTTON_C},
      {KeyEvent.KEYCODE_BUTTON_Z},
  };
  private static final int FIRST_NUMBERED_BUTTON = 20;
  private static final int ALL_BUTTONS = -1;

  /** Two sticks and two triggers. */
  private static final int MOST_AXES_IN_MASK = 6;

  private static final int[] XY = {MotionEvent.AXIS_X, MotionEvent.AXIS_Y};
  private static final int[] Z_RZ = {MotionEvent.AXIS_Z, MotionEvent.AXIS_RZ};
  private static final int[] RX_RY = {MotionEvent.AXIS_RX, MotionEvent.AXIS_RY};
  private static final int[] TRIGGERS = {MotionEvent.AXIS_LTRIGGER, MotionEvent.AXIS_RTRIGGER};
  private static final int[] PEDALS = {MotionEvent.AXIS_BRAKE, MotionEvent.AXIS_GAS};
  private static final int[] HAT = {MotionEvent.AXIS_HAT_X, MotionEvent.AXIS_HAT_Y};

  private final InputDevice device;
  private final List<MotionRange> axes = new ArrayList<>();
  private final boolean hasHat;

  /** Gamepads, sticks and remote controls are; a keyboard is not, although its arrow keys make it a d-pad. */
  static boolean isJoystick(InputDevice device) {
    if (device == null || device.isVirtual()) {
      return false;
    }
    return device.supportsSource(InputDevice.SOURCE_JOYSTICK) || device.supportsSource(InputDevice.SOURCE_GAMEPAD)
        || (device.supportsSource(InputDevice.SOURCE_DPAD)
            && device.getKeyboardType() != InputDevice.KEYBOARD_TYPE_ALPHABETIC);
  }

  /** Puts the axes in a game controller's order: left stick, right stick, triggers, and then any others. */
  KIVJoystick(InputDevice device) {
    this.device = device;
    Map<Integer, MotionRange> ranges = new TreeMap<>();
    for (MotionRange range : device.getMotionRanges()) {
      if (range.isFromSource(InputDevice.SOURCE_JOYSTICK)) {
        ranges.put(range.getAxis(), range);
      }
    }
    hasHat = !takeFirstPair(ranges, HAT).isEmpty();
    // Android's own layouts put the right stick on Z and RZ. Other pads have it on RX and RY, and their triggers there.
    List<MotionRange> triggers = takeFirstPair(ranges, TRIGGERS, PEDALS);
    if (triggers.isEmpty() && hasPair(ranges, RX_RY)) {
      triggers = takeFirstPair(ranges, Z_RZ);
    }
    axes.addAll(takeFirstPair(ranges, XY));
    axes.addAll(takeFirstPair(ranges, Z_RZ, RX_RY));
    axes.addAll(triggers);
    axes.addAll(ranges.values());
  }

  private static boolean hasPair(Map<Integer, MotionRange> ranges, int[] pair) {
    return ranges.containsKey(pair[0]) && ranges.containsKey(pair[1]);
  }

  private static List<MotionRange> takeFirstPair(Map<Integer, MotionRange> ranges, int[]... pairs) {
    for (int[] pair : pairs) {
      if (hasPair(ranges, pair)) {
        return Arrays.asList(ranges.remove(pair[0]), ranges.remove(pair[1]));
      }
    }
    return Collections.emptyList();
  }

  void announce() {
    int pairedAxes = Math.min(axes.size(), MOST_AXES_IN_MASK) / 2 * 2;
    KIVControllerManager.nativeAddJoystick(device.getId(), device.getName(), device.getDescriptor(),
        device.getVendorId(), device.getProductId(), false, buttonMask(), axes.size(), (1 << pairedAxes) - 1,
        hasHat ? 1 : 0, 0);
  }

  private int buttonMask() {
    long mask = 0;
    for (int button = 0; button < NAMED_BUTTONS.length; ++button) {
      if (hasAnyKey(NAMED_BUTTONS[button])) {
        mask |= 1L << button;
      }
    }
    for (int key = KeyEvent.KEYCODE_BUTTON_1; key <= KeyEvent.KEYCODE_BUTTON_16; ++key) {
      if (hasAnyKey(key)) {
        mask |= 1L << (FIRST_NUMBERED_BUTTON + key - KeyEvent.KEYCODE_BUTTON_1);
      }
    }
    return mask >> Integer.SIZE == 0 ? (int) mask : ALL_BUTTONS;
  }

  private boolean hasAnyKey(int... keyCodes) {
    for (boolean present : device.hasKeys(keyCodes)) {
      if (present) {
        return true;
      }
    }
    return false;
  }

  void report(MotionEvent event) {
    for (int index = 0; index < axes.size(); ++index) {
      MotionRange range = axes.get(index);
      float share = (event.getAxisValue(range.getAxis()) - range.getMin()) / range.getRange();
      KIVControllerManager.onNativeJoy(device.getId(), index, range.getRange() > 0 ? clamp(2 * share - 1) : 0);
    }
    if (hasHat) {
      KIVControllerManager.onNativeHat(
          device.getId(), 0, Math.round(event.getAxisValue(HAT[0])), Math.round(event.getAxisValue(HAT[1])));
    }
  }

  private static float clamp(float value) {
    return Math.max(-1, Math.min(value, 1));
  }
}
