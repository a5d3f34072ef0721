package android.view.inputmethod;

import android.view.KeyEvent;

public interface InputConnection {
  boolean setComposingText(CharSequence text, int newCursorPosition);

  boolean finishComposingText();

  boolean commitText(CharSequence text, int newCursorPosition);

  boolean deleteSurroundingText(int beforeLength, int afterLength);

  boolean deleteSurroundingTextInCodePoints(int beforeLength, int afterLength);

  boolean sendKeyEvent(KeyEvent event);
}
