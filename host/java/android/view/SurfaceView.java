package android.view;

import android.content.Context;

public class SurfaceView extends View {
  private static final int RGB_565 = 4;

  private SurfaceHolder.Callback callback;
  private Surface surface;

  private final SurfaceHolder holder = new SurfaceHolder() {
    @Override
    public void addCallback(Callback added) {
      callback = added;
    }

    @Override
    public Surface getSurface() {
      return surface;
    }
  };

  public SurfaceView(Context context) {
    super(context);
  }

  public SurfaceHolder getHolder() {
    return holder;
  }

  /** Gives the view this size, and a surface if it has none. */
  public void hostShow(int width, int height) {
    layout(0, 0, width, height);
    boolean created = surface == null;
    if (created) {
      surface = new Surface();
    }
    surface.resize(width, height);
    if (created) {
      callback.surfaceCreated(holder);
    }
    callback.surfaceChanged(holder, RGB_565, width, height);
  }

  public void hostHide() {
    if (surface == null) {
      return;
    }
    callback.surfaceDestroyed(holder);
    surface.release();
    surface = null;
  }
}
