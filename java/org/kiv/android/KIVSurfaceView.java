package org.kiv.android;

import android.view.InputDevice;
import android.view.MotionEvent;
import android.view.Surface;
import android.view.SurfaceHolder;
import android.view.SurfaceView;

/** The view that the application draws into and that receives touch, mouse and controller motion. */
final class KIVSurfaceView extends SurfaceView implements SurfaceHolder.Callback {
  private final KIVActivity activity;
  private final KIVApplicationThread application;
  private final KIVMouse mouse = new KIVMouse();
  private volatile Surface surface;

  KIVSurfaceView(KIVActivity activity, KIVApplicationThread application) {
    super(activity);
    this.activity = activity;
    this.application = application;
    setFocusableInTouchMode(true);
    getHolder().addCallback(this);
  }

  /** The surface, or null while there is none. Any thread may ask. */
  Surface surface() {
    return surface;
  }

  @Override
  public void surfaceCreated(SurfaceHolder holder) {
    surface = holder.getSurface();
    if (activity.isCurrent()) {
      KIVActivity.onNativeSurfaceCreated();
    }
  }

  @Override
  public void surfaceChanged(SurfaceHolder holder, int format, int width, int height) {
    if (!activity.isCurrent()) {
      return;
    }
    KIVScreen.report(activity, width, height);
    KIVActivity.onNativeResize();
    KIVActivity.onNativeSurfaceChanged();
    application.setHasSurface(true);
  }

  @Override
  public void surfaceDestroyed(SurfaceHolder holder) {
    if (!activity.isCurrent()) {
      return;
    }
    application.setHasSurface(false);
    surface = null;
    KIVActivity.onNativeSurfaceDestroyed();
  }

  @Override
  public boolean onTouchEvent(MotionEvent event) {
    // A touchpad is a mouse whose tool is a finger; some desktop modes make a mouse the tool of a touch screen.
    if (event.isFromSource(InputDevice.SOURCE_MOUSE) || event.getToolType(0) == MotionEvent.TOOL_TYPE_MOUSE) {
      mouse.handle(event, false);
    } else {
      KIVTouch.handle(event, getWidth(), getHeight());
    }
    return true;
  }

  @Override
  public boolean onGenericMotionEvent(MotionEvent event) {
    if (!event.isFromSource(InputDevice.SOURCE_MOUSE)) {
      return KIVControllerManager.handleMotionEvent(event);
    }
    mouse.handle(event, false);
    return true;
  }

  @Override
  public boolean onCapturedPointerEvent(MotionEvent event) {
    // A captured touchpad reports fingers, not distances.
    if (!event.isFromSource(InputDevice.SOURCE_MOUSE_RELATIVE)) {
      return false;
    }
    mouse.handle(event, true);
    return true;
  }
}
