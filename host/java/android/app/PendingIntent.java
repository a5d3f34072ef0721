package android.app;

import android.content.Context;
import android.content.Intent;
import android.os.Build;

public final class PendingIntent {
  public static final int FLAG_IMMUTABLE = 1 << 26;

  private final Intent intent;

  private PendingIntent(Intent intent) {
    this.intent = intent;
  }

  public static PendingIntent getBroadcast(Context context, int requestCode, Intent intent, int flags) {
    if (Build.VERSION.SDK_INT >= 31 && (flags & FLAG_IMMUTABLE) == 0) {
      throw new IllegalArgumentException("The mutability must be stated");
    }
    return new PendingIntent(intent);
  }

  public void send() {
    Context.hostBroadcast(intent, true);
  }

  public Intent hostIntent() {
    return intent;
  }
}
