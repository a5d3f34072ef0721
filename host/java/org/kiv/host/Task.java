package org.kiv.host;

import android.app.Activity;
import android.app.Instrumentation;
import android.content.Intent;
import android.content.pm.PackageManager;
import android.net.Uri;
import android.os.Handler;
import android.os.Looper;
import android.util.DisplayMetrics;
import android.view.Surface;
import android.view.SurfaceView;
import android.view.View;
import android.view.inputmethod.InputMethodManager;
import java.util.concurrent.Callable;
import java.util.concurrent.CompletableFuture;
import java.util.function.Consumer;

/**
 * Plays the system's part in the life of an activity. Any thread may call; the work is done on the main thread, and
 * the call returns when it is over.
 */
public final class Task {
  private static final Handler mainThread = new Handler(Looper.getMainLooper());
  private static final Instrumentation instrumentation = new Instrumentation();

  private record PermissionRequest(String permission, int code) {}

  private static volatile Activity activity;
  private static volatile PermissionRequest permissionRequest;
  private static boolean resumed;

  static {
    // As on a device, an exception that nobody catches ends the process.
    Thread.setDefaultUncaughtExceptionHandler((thread, error) -> {
      error.printStackTrace();
      Runtime.getRuntime().halt(1);
    });
  }

  private Task() {}

  /** Creates an activity and brings it to the front. The one before it, if any, is destroyed only after that. */
  public static void launch(String className) {
    onMainThread(() -> {
      Activity previous = activity;
      pause();
      activity = Class.forName(className).asSubclass(Activity.class).getConstructor().newInstance();
      instrumentation.callActivityOnCreate(activity, null);
      resume();
      if (previous != null) {
        tearDown(previous);
      }
      return null;
    });
  }

  public static boolean hasActivity() {
    return activity != null;
  }

  /** Covers the activity in part: it keeps its surface. */
  public static void pause() {
    withActivity(activity -> {
      if (!resumed) {
        return;
      }
      resumed = false;
      setFocus(false);
      instrumentation.callActivityOnPause(activity);
    });
  }

  /** Sends the activity to the background, where it loses its surface. */
  public static void stop() {
    withActivity(activity -> {
      pause();
      InputMethodManager.hostConnection = null;
      withSurfaceView(activity, SurfaceView::hostHide);
    });
  }

  /** Brings the activity back after either. */
  public static void resume() {
    withActivity(activity -> {
      if (resumed) {
        return;
      }
      resumed = true;
      instrumentation.callActivityOnResume(activity);
      if (surface() == null) {
        fillScreen(activity);
      }
      setFocus(true);
    });
  }

  /** Takes the focus from the activity's window, as the notification shade does, or gives it back. */
  public static void setFocus(boolean focused) {
    withActivity(activity -> {
      View.hostPointerCaptured = false;
      activity.onWindowFocusChanged(focused);
      View.hostWindowFocused = focused;
    });
  }

  public static void destroy() {
    withActivity(destroyed -> {
      pause();
      tearDown(destroyed);
      activity = null;
    });
  }

  /** Destroys this activity soon, if it is still there. */
  public static void finish(Activity finished) {
    mainThread.post(() -> {
      if (activity == finished) {
        destroy();
      }
    });
  }

  /** Turns or resizes the screen, and with it the surface if there is one. */
  public static void setScreen(int width, int height, int rotation) {
    Device.DISPLAY.hostSet(width, height, rotation);
    withActivity(activity -> {
      if (surface() != null) {
        fillScreen(activity);
      }
    });
  }

  public static void runLowOnMemory() {
    withActivity(Activity::onLowMemory);
  }

  public static void trimMemory(int level) {
    withActivity(activity -> activity.onTrimMemory(level));
  }

  public static void open(String uri) {
    Intent intent = new Intent(Intent.ACTION_VIEW, Uri.parse(uri));
    withActivity(activity -> instrumentation.callActivityOnNewIntent(activity, intent));
  }

  public static void askForPermission(String permission, int requestCode) {
    if (permissionRequest != null) {
      throw new IllegalStateException("Can request only one permission at a time");
    }
    permissionRequest = new PermissionRequest(permission, requestCode);
  }

  /** The permission that the user is being asked for, or null. */
  public static String askedPermission() {
    PermissionRequest request = permissionRequest;
    return request == null ? null : request.permission();
  }

  public static void answerPermission(boolean granted) {
    withActivity(activity -> {
      PermissionRequest request = permissionRequest;
      permissionRequest = null;
      if (granted) {
        Device.grant(request.permission());
      }
      int result = granted ? PackageManager.PERMISSION_GRANTED : PackageManager.PERMISSION_DENIED;
      activity.onRequestPermissionsResult(request.code(), new String[] {request.permission()}, new int[] {result});
    });
  }

  /** How many frames the present surface has shown. */
  public static int framesShown() {
    return onMainThread(() -> surface() == null ? 0 : surface().hostFramesShown());
  }

  /** The colour of a pixel of the latest frame, as 0xRRGGBB. */
  public static int pixel(int x, int y) {
    return onMainThread(() -> surface().hostCapture().getRGB(x, y) & 0xFFFFFF);
  }

  /** Returns when the main thread has done all that was posted to it before. */
  public static void settle() {
    onMainThread(() -> null);
  }

  static Surface surface() {
    SurfaceView view = activity == null ? null : surfaceViewOf(activity);
    return view == null ? null : view.getHolder().getSurface();
  }

  static SurfaceView surfaceViewOf(Activity activity) {
    View decor = activity.getWindow().getDecorView();
    return (SurfaceView) decor.hostTree().filter(SurfaceView.class ::isInstance).findFirst().orElse(null);
  }

  /** Runs an action on the main thread, if there is an activity. */
  static void withActivity(Consumer<Activity> action) {
    onMainThread(() -> {
      if (activity != null) {
        action.accept(activity);
      }
      return null;
    });
  }

  static <T> T onMainThread(Callable<T> action) {
    CompletableFuture<T> result = new CompletableFuture<>();
    Runnable run = () -> {
      try {
        result.complete(action.call());
      } catch (Exception e) {
        throw new IllegalStateException(e);
      }
    };
    if (Looper.myLooper() == Looper.getMainLooper()) {
      run.run();
    } else {
      mainThread.post(run);
    }
    return result.join();
  }

  private static void withSurfaceView(Activity activity, Consumer<SurfaceView> action) {
    SurfaceView view = surfaceViewOf(activity);
    if (view != null) {
      action.accept(view);
    }
  }

  private static void fillScreen(Activity activity) {
    DisplayMetrics screen = activity.getResources().getDisplayMetrics();
    withSurfaceView(activity, view -> view.hostShow(screen.widthPixels, screen.heightPixels));
  }

  private static void tearDown(Activity activity) {
    withSurfaceView(activity, SurfaceView::hostHide);
    permissionRequest = null;
    instrumentation.callActivityOnDestroy(activity);
  }
}
