package org.kiv.android;

import android.view.KeyEvent;
import android.view.View;
import android.view.inputmethod.BaseInputConnection;

/**
 * Turns the soft keyboard's edits into key presses and text. The application owns the text and can only be typed at, so
 * a word that the keyboard revises while composing it is corrected with backspaces.
 */
final class KIVInputConnection extends BaseInputConnection {
  private static final char LAST_ASCII = 0x7F;

  /** What has been typed of the word that the keyboard may still replace. */
  private String composing = "";

  /** What has been typed before that word, as far as it is sure to be still there. */
  private final StringBuilder committed = new StringBuilder();

  KIVInputConnection(View view) {
    super(view, true);
  }

  @Override
  public boolean setComposingText(CharSequence text, int newCursorPosition) {
    String revised = text.toString();
    int kept = commonPrefixLength(composing, revised);
    erase(composing.codePointCount(kept, composing.length()));
    type(revised.substring(kept));
    composing = revised;
    return true;
  }

  @Override
  public boolean finishComposingText() {
    committed.append(composing);
    composing = "";
    return true;
  }

  @Override
  public boolean commitText(CharSequence text, int newCursorPosition) {
    return setComposingText(text, newCursorPosition) && finishComposingText();
  }

  /** The keyboard counts UTF-16 units, of which an emoji has two, whereas a backspace erases a whole character. */
  @Override
  public boolean deleteSurroundingText(int beforeLength, int afterLength) {
    int known = Math.max(0, Math.min(beforeLength, committed.length()));
    int start = committed.length() - known;
    erase(committed.codePointCount(start, committed.length()) + beforeLength - known);
    committed.setLength(start);
    return true;
  }

  @Override
  public boolean deleteSurroundingTextInCodePoints(int beforeLength, int afterLength) {
    erase(beforeLength);
    committed.setLength(0);
    return true;
  }

  @Override
  public boolean sendKeyEvent(KeyEvent event) {
    committed.setLength(0); // A key may do anything to the text.
    if (event.getKeyCode() != KeyEvent.KEYCODE_ENTER) {
      return super.sendKeyEvent(event);
    }
    if (event.getAction() == KeyEvent.ACTION_DOWN) {
      pressReturn();
    }
    return true;
  }

  private static int commonPrefixLength(String a, String b) {
    int length = 0;
    while (length < a.length() && length < b.length() && a.codePointAt(length) == b.codePointAt(length)) {
      length += Character.charCount(a.codePointAt(length));
    }
    return length;
  }

  private static void erase(int count) {
    for (int i = 0; i < count; i++) {
      KIVKeys.tap(KeyEvent.KEYCODE_DEL);
    }
  }

  private static void type(String text) {
    String[] lines = text.split("\n", -1);
    for (int i = 0; i < lines.length; i++) {
      if (i > 0) {
        pressReturn();
      }
      for (char character : lines[i].toCharArray()) {
        if (character <= LAST_ASCII) {
          nativeGenerateScancodeForUnichar(character);
        }
      }
      if (!lines[i].isEmpty()) {
        nativeCommitText(lines[i], 1);
      }
    }
  }

  private static void pressReturn() {
    if (!KIVActivity.onNativeSoftReturnKey()) {
      KIVKeys.tap(KeyEvent.KEYCODE_ENTER);
    }
  }

  static native void nativeCommitText(String text, int newCursorPosition);
  static native void nativeGenerateScancodeForUnichar(char character);
}
