package org.kiv.host;

import android.view.InputDevice;
import android.view.KeyEvent;
import android.view.MotionEvent;
import android.view.MotionEvent.HostPointer;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/** Controllers that the system itself drives, by their device ids. A call returns when the activity has seen it. */
public final class Gamepad {
  private static final Map<Integer, Map<Integer, Float>> positions = new ConcurrentHashMap<>();

  private Gamepad() {}

  /** The key codes and the axes are numbers apart by blanks. With no axes it is a remote control. */
  public static void connect(int id, String name, int vendor, int product, String keys, String axes, boolean vibrates) {
    int sources = axes.isEmpty() ? InputDevice.SOURCE_DPAD : InputDevice.SOURCE_GAMEPAD | InputDevice.SOURCE_JOYSTICK;
    positions.put(id, new ConcurrentHashMap<>());
    InputDevice.hostPlug(
        id, name, sources, new InputDevice.HostParts(vendor, product, numbers(keys), numbers(axes), vibrates));
  }

  public static void disconnect(int id) {
    InputDevice.hostUnplug(id);
  }

  public static void setKey(int id, int keyCode, boolean down) {
    int action = down ? KeyEvent.ACTION_DOWN : KeyEvent.ACTION_UP;
    User.dispatch(new KeyEvent(0, 0, action, keyCode, 0, 0, id, 0, 0, InputDevice.SOURCE_GAMEPAD));
  }

  /** The other axes stay where they are. */
  public static void move(int id, int axis, float value) {
    positions.get(id).put(axis, value);
    List<HostPointer> pointer = List.of(new HostPointer(0, Map.copyOf(positions.get(id))));
    User.dispatch(MotionEvent.hostCreate(id, InputDevice.SOURCE_JOYSTICK, MotionEvent.ACTION_MOVE, 0, pointer));
  }

  private static List<Integer> numbers(String text) {
    return Arrays.stream(text.split(" ")).filter(word -> !word.isEmpty()).map(Integer::valueOf).toList();
  }
}
