package android.view;

import android.os.Vibrator;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.concurrent.ConcurrentSkipListMap;

public final class InputDevice {
  public static final int SOURCE_KEYBOARD = 0x101;
  public static final int SOURCE_DPAD = 0x201;
  public static final int SOURCE_GAMEPAD = 0x401;
  public static final int SOURCE_TOUCHSCREEN = 0x1002;
  public static final int SOURCE_MOUSE = 0x2002;
  public static final int SOURCE_MOUSE_RELATIVE = 0x20004;
  public static final int SOURCE_JOYSTICK = 0x1000010;

  public static final int KEYBOARD_TYPE_NON_ALPHABETIC = 1;
  public static final int KEYBOARD_TYPE_ALPHABETIC = 2;

  /** An axis of a joystick. */
  public static final class MotionRange {
    private final int axis;
    private final float min;

    private MotionRange(int axis) {
      this.axis = axis;
      min = ONE_SIDED_AXES.contains(axis) ? 0 : -1;
    }

    public int getAxis() {
      return axis;
    }

    public float getMin() {
      return min;
    }

    public float getRange() {
      return 1 - min;
    }

    public boolean isFromSource(int source) {
      return (SOURCE_JOYSTICK & source) == source;
    }
  }

  /** What there is to a device beside its name. */
  public record HostParts(int vendor, int product, List<Integer> keys, List<Integer> axes, boolean vibrates) {
    static HostParts ofKeys(Integer... keys) {
      return new HostParts(0, 0, List.of(keys), List.of(), false);
    }
  }

  private static final Set<Integer> ONE_SIDED_AXES =
      Set.of(MotionEvent.AXIS_LTRIGGER, MotionEvent.AXIS_RTRIGGER, MotionEvent.AXIS_GAS, MotionEvent.AXIS_BRAKE);

  private static final Map<Integer, InputDevice> plugged = new ConcurrentSkipListMap<>();

  public static final InputDevice HOST_TOUCH_SCREEN =
      hostPlug(1, "Touch screen", SOURCE_TOUCHSCREEN, HostParts.ofKeys());
  public static final InputDevice HOST_KEYBOARD =
      hostPlug(2, "Keyboard", SOURCE_KEYBOARD | SOURCE_DPAD, HostParts.ofKeys(KeyEvent.KEYCODE_A));
  public static final InputDevice HOST_MOUSE = hostPlug(3, "Mouse", SOURCE_MOUSE, HostParts.ofKeys());

  private final int id;
  private final String name;
  private final int sources;
  private final HostParts parts;

  private InputDevice(int id, String name, int sources, HostParts parts) {
    this.id = id;
    this.name = name;
    this.sources = sources;
    this.parts = parts;
  }

  public static InputDevice hostPlug(int id, String name, int sources, HostParts parts) {
    InputDevice device = new InputDevice(id, name, sources, parts);
    plugged.put(id, device);
    return device;
  }

  public static void hostUnplug(int id) {
    plugged.remove(id);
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

  public boolean isVirtual() {
    return id < 0;
  }

  public String getName() {
    return name;
  }

  public String getDescriptor() {
    return "descriptor of " + name;
  }

  public int getVendorId() {
    return parts.vendor();
  }

  public int getProductId() {
    return parts.product();
  }

  public boolean supportsSource(int source) {
    return (sources & source) == source;
  }

  public int getKeyboardType() {
    return parts.keys().contains(KeyEvent.KEYCODE_A) ? KEYBOARD_TYPE_ALPHABETIC : KEYBOARD_TYPE_NON_ALPHABETIC;
  }

  public boolean[] hasKeys(int... keyCodes) {
    boolean[] present = new boolean[keyCodes.length];
    for (int i = 0; i < keyCodes.length; ++i) {
      present[i] = parts.keys().contains(keyCodes[i]);
    }
    return present;
  }

  public List<MotionRange> getMotionRanges() {
    return parts.axes().stream().map(MotionRange::new).toList();
  }

  public Vibrator getVibrator() {
    return Vibrator.hostCreate(parts.vibrates() ? name : null);
  }
}
