package org.kiv.android;

import android.view.InputDevice;
import android.view.KeyEvent;

/** Passes keys, and the text that they type, on to the library. */
final class KIVKeys {
  private KIVKeys() {}

  /** Returns false for a key that the system should handle. */
  static boolean handle(KeyEvent event) {
    int keyCode = event.getKeyCode();
    if (isVolumeKey(keyCode)) {
      return false;
    }
    if (KIVControllerManager.handleKeyEvent(event)) {
      return true;
    }
    // The system repeats a mouse's side buttons as the back and forward keys.
    if (event.isFromSource(InputDevice.SOURCE_MOUSE) && isNavigationKey(keyCode)) {
      return true;
    }

    if (event.getAction() == KeyEvent.ACTION_UP) {
      KIVActivity.onNativeKeyUp(keyCode);
      return true;
    }
    KIVActivity.onNativeKeyDown(keyCode);
    int character = event.getUnicodeChar(); // Negative for a dead key.
    if (character > 0 && !Character.isISOControl(character) && !event.isCtrlPressed()) {
      KIVInputConnection.nativeCommitText(new String(Character.toChars(character)), 1);
    }
    return true;
  }

  static void tap(int keyCode) {
    KIVActivity.onNativeKeyDown(keyCode);
    KIVActivity.onNativeKeyUp(keyCode);
  }

  private static boolean isVolumeKey(int keyCode) {
    return keyCode == KeyEvent.KEYCODE_VOLUME_UP || keyCode == KeyEvent.KEYCODE_VOLUME_DOWN
        || keyCode == KeyEvent.KEYCODE_VOLUME_MUTE;
  }

  private static boolean isNavigationKey(int keyCode) {
    return keyCode == KeyEvent.KEYCODE_BACK || keyCode == KeyEvent.KEYCODE_FORWARD;
  }
}
