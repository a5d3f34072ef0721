package org.kiv.android;

import android.content.Context;
import android.text.InputType;
import android.view.KeyEvent;
import android.view.MotionEvent;
import android.view.View;
import android.view.inputmethod.EditorInfo;
import android.view.inputmethod.InputConnection;
import android.view.inputmethod.InputMethodManager;
import android.widget.FrameLayout;

/** An invisible text field. The soft keyboard types into it, and the system keeps its place clear of the keyboard. */
final class KIVTextInputView extends View {
  private final View surfaceView;
  private final InputMethodManager inputMethods;
  private volatile boolean keyboardShown;

  KIVTextInputView(Context context, View surfaceView) {
    super(context);
    this.surfaceView = surfaceView;
    inputMethods = (InputMethodManager) context.getSystemService(Context.INPUT_METHOD_SERVICE);
    setFocusableInTouchMode(true);
    setVisibility(GONE);
  }

  void showKeyboard(int x, int y, int width, int height) {
    // A view without an area cannot take the focus.
    FrameLayout.LayoutParams place = new FrameLayout.LayoutParams(Math.max(width, 1), Math.max(height, 1));
    place.leftMargin = x;
    place.topMargin = y;
    setLayoutParams(place);
    setVisibility(VISIBLE);
    requestFocus();
    inputMethods.showSoftInput(this, 0);
    keyboardShown = true;
  }

  /** Repeats the request for the keyboard, if there is one. */
  void restoreKeyboard() {
    if (keyboardShown) {
      inputMethods.showSoftInput(this, 0);
    }
  }

  void hideKeyboard() {
    inputMethods.hideSoftInputFromWindow(getWindowToken(), 0);
    surfaceView.requestFocus();
    setVisibility(GONE);
    keyboardShown = false;
  }

  /** Any thread may ask. */
  boolean isKeyboardShown() {
    return keyboardShown;
  }

  @Override
  public boolean onCheckIsTextEditor() {
    return true;
  }

  @Override
  public InputConnection onCreateInputConnection(EditorInfo editor) {
    editor.inputType =
        InputType.TYPE_CLASS_TEXT | InputType.TYPE_TEXT_FLAG_MULTI_LINE | InputType.TYPE_TEXT_FLAG_NO_SUGGESTIONS;
    editor.imeOptions = EditorInfo.IME_FLAG_NO_EXTRACT_UI | EditorInfo.IME_FLAG_NO_FULLSCREEN;
    return new KIVInputConnection(this);
  }

  /** The back key closes the keyboard, and this is the only notice of it. */
  @Override
  public boolean onKeyPreIme(int keyCode, KeyEvent event) {
    if (keyCode == KeyEvent.KEYCODE_BACK && event.getAction() == KeyEvent.ACTION_UP && keyboardShown) {
      KIVActivity.onNativeKeyboardFocusLost();
    }
    return super.onKeyPreIme(keyCode, event);
  }

  /** Controllers and a captured mouse report to the focused view, which this one is while the keyboard is up. */
  @Override
  public boolean onGenericMotionEvent(MotionEvent event) {
    return KIVControllerManager.handleMotionEvent(event);
  }

  @Override
  public boolean onCapturedPointerEvent(MotionEvent event) {
    return surfaceView.onCapturedPointerEvent(event);
  }
}
