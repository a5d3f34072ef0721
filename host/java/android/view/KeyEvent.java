package android.view;

/** A key of a keyboard on which only the letters type text. */
public class KeyEvent extends InputEvent {
  public static final int ACTION_DOWN = 0;
  public static final int ACTION_UP = 1;

  public static final int KEYCODE_BACK = 4;
  public static final int KEYCODE_DPAD_UP = 19;
  public static final int KEYCODE_DPAD_DOWN = 20;
  public static final int KEYCODE_DPAD_LEFT = 21;
  public static final int KEYCODE_DPAD_RIGHT = 22;
  public static final int KEYCODE_DPAD_CENTER = 23;
  public static final int KEYCODE_VOLUME_UP = 24;
  public static final int KEYCODE_VOLUME_DOWN = 25;
  public static final int KEYCODE_A = 29;
  public static final int KEYCODE_Z = 54;
  public static final int KEYCODE_ENTER = 66;
  public static final int KEYCODE_DEL = 67;
  public static final int KEYCODE_MENU = 82;
  public static final int KEYCODE_BUTTON_A = 96;
  public static final int KEYCODE_BUTTON_B = 97;
  public static final int KEYCODE_BUTTON_C = 98;
  public static final int KEYCODE_BUTTON_X = 99;
  public static final int KEYCODE_BUTTON_Y = 100;
  public static final int KEYCODE_BUTTON_Z = 101;
  public static final int KEYCODE_BUTTON_L1 = 102;
  public static final int KEYCODE_BUTTON_R1 = 103;
  public static final int KEYCODE_BUTTON_L2 = 104;
  public static final int KEYCODE_BUTTON_R2 = 105;
  public static final int KEYCODE_BUTTON_THUMBL = 106;
  public static final int KEYCODE_BUTTON_THUMBR = 107;
  public static final int KEYCODE_BUTTON_START = 108;
  public static final int KEYCODE_BUTTON_SELECT = 109;
  public static final int KEYCODE_BUTTON_MODE = 110;
  public static final int KEYCODE_ESCAPE = 111;
  public static final int KEYCODE_FORWARD = 125;
  public static final int KEYCODE_VOLUME_MUTE = 164;
  public static final int KEYCODE_BUTTON_1 = 188;
  public static final int KEYCODE_BUTTON_16 = 203;

  public static final int META_CTRL_ON = 0x1000;

  private final int action;
  private final int keyCode;
  private final int metaState;

  public KeyEvent(long downTime, long eventTime, int action, int keyCode, int repeat, int metaState, int deviceId,
      int scanCode, int flags, int source) {
    super(deviceId, source);
    this.action = action;
    this.keyCode = keyCode;
    this.metaState = metaState;
  }

  public final int getAction() {
    return action;
  }

  public final int getKeyCode() {
    return keyCode;
  }

  public final boolean isCtrlPressed() {
    return (metaState & META_CTRL_ON) != 0;
  }

  public int getUnicodeChar() {
    if (keyCode == KEYCODE_ENTER) {
      return '\n';
    }
    return keyCode >= KEYCODE_A && keyCode <= KEYCODE_Z ? 'a' + keyCode - KEYCODE_A : 0;
  }
}
