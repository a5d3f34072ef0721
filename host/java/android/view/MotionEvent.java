package android.view;

import java.util.List;
import java.util.Map;

/** An event without history. */
public final class MotionEvent extends InputEvent {
  public static final int ACTION_DOWN = 0;
  public static final int ACTION_UP = 1;
  public static final int ACTION_MOVE = 2;
  public static final int ACTION_CANCEL = 3;
  public static final int ACTION_POINTER_DOWN = 5;
  public static final int ACTION_POINTER_UP = 6;
  public static final int ACTION_HOVER_MOVE = 7;
  public static final int ACTION_SCROLL = 8;
  public static final int ACTION_MASK = 0xFF;
  public static final int ACTION_POINTER_INDEX_SHIFT = 8;

  public static final int AXIS_X = 0;
  public static final int AXIS_Y = 1;
  public static final int AXIS_PRESSURE = 2;
  public static final int AXIS_VSCROLL = 9;
  public static final int AXIS_HSCROLL = 10;
  public static final int AXIS_Z = 11;
  public static final int AXIS_RX = 12;
  public static final int AXIS_RY = 13;
  public static final int AXIS_RZ = 14;
  public static final int AXIS_HAT_X = 15;
  public static final int AXIS_HAT_Y = 16;
  public static final int AXIS_LTRIGGER = 17;
  public static final int AXIS_RTRIGGER = 18;
  public static final int AXIS_GAS = 22;
  public static final int AXIS_BRAKE = 23;

  public static final int TOOL_TYPE_FINGER = 1;
  public static final int TOOL_TYPE_MOUSE = 3;

  /** One pointer: its id, and its value on each axis that is not at 0. */
  public record HostPointer(int id, Map<Integer, Float> axes) {}

  private final int action;
  private final int buttonState;
  private final List<HostPointer> pointers;

  private MotionEvent(int deviceId, int source, int action, int buttonState, List<HostPointer> pointers) {
    super(deviceId, source);
    this.action = action;
    this.buttonState = buttonState;
    this.pointers = pointers;
  }

  public static MotionEvent hostCreate(int deviceId, int source, int action, int buttons, List<HostPointer> pointers) {
    return new MotionEvent(deviceId, source, action, buttons, List.copyOf(pointers));
  }

  public int getActionMasked() {
    return action & ACTION_MASK;
  }

  public int getActionIndex() {
    return action >> ACTION_POINTER_INDEX_SHIFT;
  }

  public int getButtonState() {
    return buttonState;
  }

  public int getToolType(int index) {
    return isFromSource(InputDevice.SOURCE_TOUCHSCREEN) ? TOOL_TYPE_FINGER : TOOL_TYPE_MOUSE;
  }

  public int getPointerCount() {
    return pointers.size();
  }

  public int getPointerId(int index) {
    return pointers.get(index).id();
  }

  public float getAxisValue(int axis) {
    return getAxisValue(axis, 0);
  }

  public float getAxisValue(int axis, int index) {
    return pointers.get(index).axes().getOrDefault(axis, 0f);
  }

  public float getX(int index) {
    return getAxisValue(AXIS_X, index);
  }

  public float getY(int index) {
    return getAxisValue(AXIS_Y, index);
  }

  public float getPressure(int index) {
    return getAxisValue(AXIS_PRESSURE, index);
  }

  public int getHistorySize() {
    return 0;
  }

  public float getHistoricalX(int index, int position) {
    throw new IllegalArgumentException("historyPos out of range");
  }

  public float getHistoricalY(int index, int position) {
    throw new IllegalArgumentException("historyPos out of range");
  }
}
