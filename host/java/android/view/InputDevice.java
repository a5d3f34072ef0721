package android.view;

import java.util.Map;
import java.util.concurrent.ConcurrentSkipListMap;

public final class InputDevice {
  public static final int SOURCE_KEYBOARD = 0x101;
  public static final int SOURCE_TOUCHSCREEN = 0x1002;
  public static final int SOURCE_MOUSE = 0x2002;
  public static final int SOURCE_MOUSE_RELATIVE = 0x20004;

  private static final Map<Integer, InputDevice> plugged = new ConcurrentSkipListMap<>();

  public static final InputDevice HOST_TOUCH_SCREEN = hostPlug(1, "Touch screen", SOURCE_TOUCHSCREEN);
  public static final InputDevice HOST_KEYBOARD = hostPlug(2, "Keyboard", SOURCE_KEYBOARD);
  public static final InputDevice HOST_MOUSE = hostPlug(3, "Mouse", SOURCE_MOUSE);

  private final int id;
  private final String name;
  private final int sources;

  private InputDevice(int id, String name, int sources) {
    this.id = id;
    this.name = name;
    this.sources = sources;
  }

  public static InputDevice hostPlug(int id, String name, int sources) {
    InputDevice device = new InputDevice(id, name, sources);
    plugged.put(id, device);
    return device;
  }

  public static int[] getDeviceIds() {
    return plugged.keySet().stream().mapToInt(Integer::intValue).toArray();
  }

  public static InputDevice getDevice(int id) {
    return plugged.get(id);
  }

  public int getId() {
    return id;
  }

  public String getName() {
    return name;
  }

  public boolean supportsSource(int source) {
    return (sources & source) == source;
  }
}
