package org.kiv.android;

import android.app.Activity;
import android.content.ActivityNotFoundException;
import android.content.Context;
import android.content.Intent;
import android.content.res.Configuration;
import android.net.Uri;
import android.os.Build;
import android.os.Bundle;
import android.os.Handler;
import android.os.Looper;
import android.util.DisplayMetrics;
import android.util.Log;
import android.view.KeyEvent;
import android.view.Surface;
import android.widget.FrameLayout;
import android.widget.Toast;
import java.util.Locale;

/**
 * The activity of a KIV application. It loads the native libraries, runs the application's entry function on a thread
 * of its own and passes the surface, input and lifecycle on to the library.
 *
 * <p>Name it in the manifest as it is, or extend it and override the protected methods.
 *
 * <p>The static methods are called by the library, from any thread and often under a lock that the main thread takes
 * too, so none of them waits for the main thread.
 */
public class KIVActivity extends Activity {
  static final String TAG = "KIV";

  /** The lowest command of {@code KIV_AndroidSendMessage}; the ones below are the library's own. */
  protected static final int COMMAND_USER = 0x8000;

  private static final int COMMAND_HIDE_KEYBOARD = 3;
  private static final int COMMAND_KEEP_SCREEN_ON = 5;

  /** The activity that the library serves. The library's state is process-wide, so there is one at a time. */
  private static volatile KIVActivity current;

  private final Handler mainThread = new Handler(Looper.getMainLooper());
  private KIVApplicationThread application;
  private KIVSurfaceView surfaceView;
  private KIVTextInputView textInput;
  private KIVAccelerometer accelerometer;
  private KIVClipboard clipboard;
  private KIVCursors cursors;
  private KIVPermissions permissions;
  private KIVMessageBoxes messageBoxes;
  private HIDDeviceManager hidDevices;
  private Locale locale;
  private boolean fullscreen;

  /** The native libraries to load, in order. The last one holds the entry function. */
  protected String[] getLibraries() {
    return new String[] {"kiv", "main"};
  }

  /** The file that holds the entry function. */
  protected String getMainLibrary() {
    String[] libraries = getLibraries();
    return getApplicationInfo().nativeLibraryDir + "/" + System.mapLibraryName(libraries[libraries.length - 1]);
  }

  /** The name of the entry function, an {@code int (int argc, char** argv)} with C linkage. */
  protected String getMainFunction() {
    return "main";
  }

  /** The entry function's arguments, from {@code argv[1]} on. */
  protected String[] getArguments() {
    return new String[0];
  }

  /** Receives {@code KIV_AndroidSendMessage}, on the sender's thread. Returns whether the command is known. */
  protected boolean onUserMessage(int command, int parameter) {
    return false;
  }

  @Override
  protected void onCreate(Bundle savedInstanceState) {
    super.onCreate(savedInstanceState);
    if (!loadLibraries()) {
      finish();
      return;
    }
    // The system may create an activity before it has destroyed the one that went before.
    KIVActivity previous = current;
    if (previous != null) {
      previous.shutDown();
      previous.finish();
    }
    createParts();
    current = this;
    nativeSetupJNI();
    KIVAudioManager.setUp(this);
    KIVControllerManager.setUp(this);
    hidDevices = new HIDDeviceManager(this);
  }

  private boolean loadLibraries() {
    try {
      for (String library : getLibraries()) {
        System.loadLibrary(library);
      }
      return true;
    } catch (UnsatisfiedLinkError error) {
      Log.e(TAG, "Couldn't load the native libraries: " + error.getMessage());
      return false;
    }
  }

  private void createParts() {
    application = new KIVApplicationThread(this);
    surfaceView = new KIVSurfaceView(this, application);
    textInput = new KIVTextInputView(this, surfaceView);
    accelerometer = new KIVAccelerometer(this);
    clipboard = new KIVClipboard(this);
    cursors = new KIVCursors(this, surfaceView);
    permissions = new KIVPermissions(this);
    messageBoxes = new KIVMessageBoxes(this);
    locale = Locale.getDefault();

    FrameLayout layout = new FrameLayout(this);
    layout.addView(surfaceView);
    layout.addView(textInput, new FrameLayout.LayoutParams(1, 1));
    setContentView(layout);
    if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.O) {
      // The system would veil the focused view in grey from the first press of a key or a controller's button.
      surfaceView.setDefaultFocusHighlightEnabled(false);
      textInput.setDefaultFocusHighlightEnabled(false);
    }
    surfaceView.requestFocus();
  }

  /** A file that the running application is asked to open reaches it as a drop. */
  @Override
  protected void onNewIntent(Intent intent) {
    super.onNewIntent(intent);
    Uri data = intent.getData();
    if (current != this || data == null) {
      return;
    }
    onNativeDropFile("file".equals(data.getScheme()) ? data.getPath() : data.toString());
  }

  @Override
  protected void onResume() {
    super.onResume();
    if (current != this) {
      return;
    }
    accelerometer.start();
    application.setResumed(true);
  }

  @Override
  protected void onPause() {
    super.onPause();
    if (current != this) {
      return;
    }
    accelerometer.stop();
    application.setResumed(false);
  }

  @Override
  protected void onDestroy() {
    if (current == this) {
      shutDown();
    }
    super.onDestroy();
  }

  private void shutDown() {
    // The application cannot end while it waits for an answer from the user.
    permissions.close();
    messageBoxes.close();
    hidDevices.refuseRequests();
    application.quit();
    accelerometer.stop();
    clipboard.close();
    hidDevices.close();
    KIVControllerManager.tearDown();
    KIVAudioManager.tearDown();
    nativeQuit();
    current = null;
  }

  boolean isCurrent() {
    return current == this;
  }

  @Override
  public void onWindowFocusChanged(boolean hasFocus) {
    super.onWindowFocusChanged(hasFocus);
    if (current != this) {
      return;
    }
    if (hasFocus) {
      restoreFocusedState();
    }
    nativeFocusChanged(hasFocus);
  }

  /** A window without the focus loses these three, and its requests for them are ignored. */
  private void restoreFocusedState() {
    cursors.restoreCapture();
    if (fullscreen) {
      setFullscreen(true);
    }
    post(textInput::restoreKeyboard); // The input method hears of the focus only after the activity has.
  }

  private void setFullscreen(boolean fullscreen) {
    this.fullscreen = fullscreen;
    KIVScreen.setFullscreen(this, fullscreen);
  }

  @Override
  public void onLowMemory() {
    super.onLowMemory();
    if (current == this) {
      nativeLowMemory();
    }
  }

  /** From level 34 on the system no longer calls {@link #onLowMemory}. */
  @Override
  public void onTrimMemory(int level) {
    super.onTrimMemory(level);
    if (current == this && level >= TRIM_MEMORY_BACKGROUND) {
      nativeLowMemory();
    }
  }

  @Override
  public void onConfigurationChanged(Configuration configuration) {
    super.onConfigurationChanged(configuration);
    if (current != this || Locale.getDefault().equals(locale)) {
      return;
    }
    locale = Locale.getDefault();
    onNativeLocaleChanged();
  }

  @Override
  public void onRequestPermissionsResult(int requestCode, String[] names, int[] results) {
    if (current == this) {
      permissions.onResult(requestCode, results);
    }
  }

  @Override
  public boolean onKeyDown(int keyCode, KeyEvent event) {
    return (current == this && KIVKeys.handle(event)) || super.onKeyDown(keyCode, event);
  }

  @Override
  public boolean onKeyUp(int keyCode, KeyEvent event) {
    return (current == this && KIVKeys.handle(event)) || super.onKeyUp(keyCode, event);
  }

  /** Shows a message box and blocks until it is closed. Returns the pressed button's id, or -1. */
  public int messageboxShowMessageBox(
      int flags, String title, String message, int[] buttonFlags, int[] buttonIds, String[] buttonTexts, int[] colors) {
    return messageBoxes.show(title, message, buttonFlags, buttonIds, buttonTexts, colors);
  }

  /** Runs an action on the main thread, later, unless the activity has ended by then. */
  void post(Runnable action) {
    mainThread.post(() -> {
      if (current == this) {
        action.run();
      }
    });
  }

  private interface Action {
    void runOn(KIVActivity activity);
  }

  /** Like {@link #post}, for the current activity. False when there is none. */
  private static boolean postToCurrent(Action action) {
    KIVActivity activity = current;
    if (activity != null) {
      activity.post(() -> action.runOn(activity));
    }
    return activity != null;
  }

  /** The running activity, or null. */
  public static Context getContext() {
    return current;
  }

  static Surface getNativeSurface() {
    KIVActivity activity = current;
    return activity == null ? null : activity.surfaceView.surface();
  }

  static DisplayMetrics getDisplayDPI() {
    KIVActivity activity = current;
    return activity == null ? null : activity.getResources().getDisplayMetrics();
  }

  static String clipboardGetText() {
    KIVActivity activity = current;
    return activity == null ? null : activity.clipboard.getText();
  }

  static boolean clipboardHasText() {
    String text = clipboardGetText();
    return text != null && !text.isEmpty();
  }

  static void clipboardSetText(String text) {
    KIVActivity activity = current;
    if (activity != null) {
      activity.clipboard.setText(text);
    }
  }

  static int createCustomCursor(int[] pixels, int width, int height, int hotX, int hotY) {
    KIVActivity activity = current;
    return activity == null ? 0 : activity.cursors.create(pixels, width, height, hotX, hotY);
  }

  static void destroyCustomCursor(int id) {
    KIVActivity activity = current;
    if (activity != null) {
      activity.cursors.destroy(id);
    }
  }

  static boolean setCustomCursor(int id) {
    KIVActivity activity = current;
    return activity != null && activity.cursors.showCustom(id);
  }

  static boolean setSystemCursor(int id) {
    KIVActivity activity = current;
    return activity != null && activity.cursors.showSystem(id);
  }

  static boolean supportsRelativeMouse() {
    return KIVCursors.canCapture();
  }

  static boolean setRelativeMouseEnabled(boolean enabled) {
    KIVActivity activity = current;
    return activity != null && activity.cursors.setCaptured(enabled);
  }

  static boolean showTextInput(int x, int y, int width, int height) {
    return postToCurrent(activity -> activity.textInput.showKeyboard(x, y, width, height));
  }

  static boolean isScreenKeyboardShown() {
    KIVActivity activity = current;
    return activity != null && activity.textInput.isKeyboardShown();
  }

  static boolean sendMessage(int command, int parameter) {
    switch (command) {
      case COMMAND_HIDE_KEYBOARD:
        return postToCurrent(activity -> activity.textInput.hideKeyboard());
      case COMMAND_KEEP_SCREEN_ON:
        return postToCurrent(activity -> activity.surfaceView.setKeepScreenOn(parameter != 0));
      default:
        KIVActivity activity = current;
        return activity != null && command >= COMMAND_USER && activity.onUserMessage(command, parameter);
    }
  }

  static boolean setActivityTitle(String title) {
    return postToCurrent(activity -> activity.setTitle(title));
  }

  static void setWindowStyle(boolean fullscreen) {
    postToCurrent(activity -> activity.setFullscreen(fullscreen));
  }

  static void setOrientation(int width, int height, boolean resizable, String hint) {
    int orientation = KIVScreen.chooseOrientation(width, height, resizable, hint);
    postToCurrent(activity -> activity.setRequestedOrientation(orientation));
  }

  static void minimizeWindow() {
    postToCurrent(activity -> activity.moveTaskToBack(true));
  }

  /** Never: the notification shade or any dialog takes the focus, and the system itself decides what is in front. */
  static boolean shouldMinimizeOnFocusLoss() {
    return false;
  }

  @SuppressWarnings("deprecation")
  static void manualBackButton() {
    postToCurrent(KIVActivity::onBackPressed);
  }

  static boolean isAndroidTV() {
    KIVActivity activity = current;
    return activity != null && KIVDevice.isTelevision(activity);
  }

  static boolean isChromebook() {
    KIVActivity activity = current;
    return activity != null && KIVDevice.isChromebook(activity);
  }

  static boolean isDeXMode() {
    KIVActivity activity = current;
    return activity != null && KIVDevice.isInDesktopMode(activity);
  }

  static boolean isTablet() {
    KIVActivity activity = current;
    return activity != null && KIVDevice.isTablet(activity);
  }

  static int openURL(String url) {
    KIVActivity activity = current;
    if (activity == null) {
      return -1;
    }
    try {
      activity.startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(url)));
      return 0;
    } catch (ActivityNotFoundException noViewer) {
      return -1;
    }
  }

  static int showToast(String message, int duration, int gravity, int xOffset, int yOffset) {
    boolean posted = message != null && postToCurrent(activity -> {
      Toast toast = Toast.makeText(activity, message, duration);
      if (gravity >= 0) {
        toast.setGravity(gravity, xOffset, yOffset);
      }
      toast.show();
    });
    return posted ? 0 : -1;
  }

  static void requestPermission(String permission, int requestCode) {
    KIVActivity activity = current;
    if (activity == null) {
      nativePermissionResult(requestCode, false);
    } else {
      activity.permissions.request(permission, requestCode);
    }
  }

  static boolean getManifestEnvironmentVariables() {
    KIVActivity activity = current;
    if (activity != null) {
      KIVManifest.publishVariables(activity);
    }
    return activity != null;
  }

  static void initTouch() {
    KIVTouch.announceDevices();
  }

  /** The library's version, as in "2.1.0". */
  public static native String nativeGetVersion();

  /** The value of a configuration hint, or null when it is not set. */
  public static native String nativeGetHint(String name);

  /** The value of a configuration hint as a switch. */
  public static native boolean nativeGetHintBoolean(String name, boolean defaultValue);

  /** Sets an environment variable of the process. */
  public static native void nativeSetenv(String name, String value);

  static native int nativeSetupJNI();
  static native int nativeRunMain(String library, String function, Object arguments);
  static native void nativePause();
  static native void nativeResume();
  static native void nativeSendQuit();
  static native void nativeQuit();
  static native void nativeLowMemory();
  static native void nativeFocusChanged(boolean hasFocus);
  static native void nativePermissionResult(int requestCode, boolean granted);
  static native void nativeSetScreenResolution(
      int surfaceWidth, int surfaceHeight, int deviceWidth, int deviceHeight, float rate);
  static native void nativeAddTouch(int touchDevice, String name);
  static native void onNativeResize();
  static native void onNativeOrientationChanged(int orientation);
  static native void onNativeSurfaceCreated();
  static native void onNativeSurfaceChanged();
  static native void onNativeSurfaceDestroyed();
  static native void onNativeKeyDown(int keyCode);
  static native void onNativeKeyUp(int keyCode);
  static native boolean onNativeSoftReturnKey();
  static native void onNativeKeyboardFocusLost();
  static native void onNativeTouch(int touchDevice, int pointer, int action, float x, float y, float pressure);
  static native void onNativeMouse(int buttons, int action, float x, float y, boolean relative);
  static native void onNativeAccel(float x, float y, float z);
  static native void onNativeDropFile(String path);
  static native void onNativeClipboardChanged();
  static native void onNativeLocaleChanged();
}
