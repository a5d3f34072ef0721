package android.view;

import android.content.Context;
import android.os.IBinder;
import android.view.inputmethod.EditorInfo;
import android.view.inputmethod.InputConnection;
import java.util.stream.Stream;
import org.kiv.host.Device;
import org.kiv.host.Journal;

public class View {
  public static final int VISIBLE = 0;
  public static final int GONE = 8;

  public static final int SYSTEM_UI_FLAG_VISIBLE = 0;
  public static final int SYSTEM_UI_FLAG_HIDE_NAVIGATION = 0x2;
  public static final int SYSTEM_UI_FLAG_FULLSCREEN = 0x4;
  public static final int SYSTEM_UI_FLAG_LAYOUT_STABLE = 0x100;
  public static final int SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION = 0x200;
  public static final int SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN = 0x400;
  public static final int SYSTEM_UI_FLAG_IMMERSIVE_STICKY = 0x1000;

  public interface OnClickListener {
    void onClick(View view);
  }

  public static View hostFocused;
  public static boolean hostWindowFocused;
  public static boolean hostPointerCaptured;

  private ViewGroup.LayoutParams layoutParams;
  private OnClickListener onClick;
  private boolean focusable;
  private int visibility = VISIBLE;
  private int width;
  private int height;

  public View(Context context) {
    Device.requireMainThread();
  }

  /** This view and all below it. */
  public Stream<View> hostTree() {
    return Stream.of(this);
  }

  public void layout(int left, int top, int right, int bottom) {
    width = right - left;
    height = bottom - top;
  }

  public final int getWidth() {
    return width;
  }

  public final int getHeight() {
    return height;
  }

  public ViewGroup.LayoutParams getLayoutParams() {
    return layoutParams;
  }

  public void setLayoutParams(ViewGroup.LayoutParams layoutParams) {
    Device.requireMainThread();
    this.layoutParams = layoutParams;
  }

  public void setVisibility(int visibility) {
    Device.requireMainThread();
    this.visibility = visibility;
  }

  public void setFocusableInTouchMode(boolean focusable) {
    this.focusable = focusable;
  }

  public void setDefaultFocusHighlightEnabled(boolean enabled) {
    Device.requireLevel(26);
  }

  public final boolean requestFocus() {
    Device.requireMainThread();
    if (focusable && visibility == VISIBLE) {
      hostFocused = this;
    }
    return hostFocused == this;
  }

  public IBinder getWindowToken() {
    return null;
  }

  public void setPadding(int left, int top, int right, int bottom) {}

  public void setBackgroundColor(int color) {
    Journal.note("background", Integer.toHexString(color));
  }

  public void setOnClickListener(OnClickListener listener) {
    onClick = listener;
  }

  public boolean performClick() {
    if (onClick != null) {
      onClick.onClick(this);
    }
    return onClick != null;
  }

  public void setKeepScreenOn(boolean keep) {
    Device.requireMainThread();
    Journal.note("keep screen on", keep);
  }

  public void setSystemUiVisibility(int flags) {
    Device.requireMainThread();
    Journal.note("fullscreen", (flags & SYSTEM_UI_FLAG_FULLSCREEN) != 0);
  }

  public void setPointerIcon(PointerIcon icon) {
    Device.requireMainThread();
    Journal.note("pointer", icon);
  }

  public void requestPointerCapture() {
    Device.requireLevel(26);
    hostPointerCaptured = true;
  }

  public void releasePointerCapture() {
    Device.requireLevel(26);
    hostPointerCaptured = false;
  }

  public boolean onTouchEvent(MotionEvent event) {
    return false;
  }

  public boolean onGenericMotionEvent(MotionEvent event) {
    return false;
  }

  public boolean onCapturedPointerEvent(MotionEvent event) {
    return false;
  }

  public boolean onKeyPreIme(int keyCode, KeyEvent event) {
    return false;
  }

  public boolean onCheckIsTextEditor() {
    return false;
  }

  public InputConnection onCreateInputConnection(EditorInfo editor) {
    return null;
  }
}
