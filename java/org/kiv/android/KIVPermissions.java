package org.kiv.android;

import android.content.pm.PackageManager;
import android.os.Build;
import android.os.Looper;

/** The library's permission requests. It makes one at a time and waits, so each must get exactly one answer. */
final class KIVPermissions {
  /** Added to the library's request codes, to tell them from those of a subclass of the activity. */
  private static final int CODE_OFFSET = 0x4B00;

  private final KIVActivity activity;
  private Integer pendingCode;
  private boolean closed;

  KIVPermissions(KIVActivity activity) {
    this.activity = activity;
  }

  synchronized void request(String permission, int requestCode) {
    boolean granted = activity.checkCallingOrSelfPermission(permission) == PackageManager.PERMISSION_GRANTED;
    // The answer comes on the main thread, which therefore cannot wait for it.
    boolean canWait = !closed && Looper.myLooper() != Looper.getMainLooper();
    if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.M && !granted && canWait) {
      pendingCode = requestCode;
      activity.post(() -> activity.requestPermissions(new String[] {permission}, requestCode + CODE_OFFSET));
    } else {
      KIVActivity.nativePermissionResult(requestCode, granted);
    }
  }

  /** The results are empty when the request was interrupted. */
  synchronized void onResult(int requestCode, int[] results) {
    if (pendingCode == null || requestCode != pendingCode + CODE_OFFSET) {
      return;
    }
    answer(results.length > 0 && results[0] == PackageManager.PERMISSION_GRANTED);
  }

  /** Refuses the open request and all later ones. */
  synchronized void close() {
    closed = true;
    if (pendingCode != null) {
      answer(false);
    }
  }

  private void answer(boolean granted) {
    KIVActivity.nativePermissionResult(pendingCode, granted);
    pendingCode = null;
  }
}
