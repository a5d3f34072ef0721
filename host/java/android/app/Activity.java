package android.app;

import android.content.ActivityNotFoundException;
import android.content.Context;
import android.content.Intent;
import android.content.res.Configuration;
import android.os.Bundle;
import android.view.KeyEvent;
import android.view.View;
import android.view.Window;
import android.view.WindowManager;
import org.kiv.host.Device;
import org.kiv.host.Journal;
import org.kiv.host.Task;

public class Activity extends Context {
  public static final int TRIM_MEMORY_BACKGROUND = 40;

  private final Window window = new Window(this);

  protected void onCreate(Bundle savedInstanceState) {}
  protected void onNewIntent(Intent intent) {}
  protected void onResume() {}
  protected void onPause() {}
  protected void onDestroy() {}
  public void onWindowFocusChanged(boolean hasFocus) {}
  public void onLowMemory() {}
  public void onTrimMemory(int level) {}
  public void onConfigurationChanged(Configuration configuration) {}
  public void onRequestPermissionsResult(int requestCode, String[] permissions, int[] results) {}

  public boolean onKeyDown(int keyCode, KeyEvent event) {
    return false;
  }

  public boolean onKeyUp(int keyCode, KeyEvent event) {
    return false;
  }

  public void onBackPressed() {
    finish();
  }

  public void finish() {
    Task.finish(this);
  }

  public Window getWindow() {
    return window;
  }

  public WindowManager getWindowManager() {
    return () -> Device.DISPLAY;
  }

  public void setContentView(View view) {
    window.setContentView(view);
  }

  public void setTitle(CharSequence title) {
    Device.requireMainThread();
    Journal.note("title", title);
  }

  public void setRequestedOrientation(int orientation) {
    Journal.note("orientation", orientation);
  }

  public boolean moveTaskToBack(boolean nonRoot) {
    Journal.note("move to back");
    return true;
  }

  /** The device has a browser and nothing else. */
  public void startActivity(Intent intent) {
    if (!"https".equals(intent.getData().getScheme())) {
      throw new ActivityNotFoundException();
    }
    Journal.note("view", intent.getData());
  }

  public final void requestPermissions(String[] permissions, int requestCode) {
    Device.requireLevel(23);
    Task.askForPermission(permissions[0], requestCode);
  }
}
