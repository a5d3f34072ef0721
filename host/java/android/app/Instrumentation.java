package android.app;

import android.content.Intent;
import android.os.Bundle;

/** The system's way to an activity's protected methods. */
public class Instrumentation {
  public void callActivityOnCreate(Activity activity, Bundle state) {
    activity.onCreate(state);
  }

  public void callActivityOnNewIntent(Activity activity, Intent intent) {
    activity.onNewIntent(intent);
  }

  public void callActivityOnResume(Activity activity) {
    activity.onResume();
  }

  public void callActivityOnPause(Activity activity) {
    activity.onPause();
  }

  public void callActivityOnDestroy(Activity activity) {
    activity.onDestroy();
  }
}
