package android.os;

import java.util.concurrent.TimeUnit;
import java.util.concurrent.locks.LockSupport;

public final class SystemClock {
  private SystemClock() {}

  public static void sleep(long milliseconds) {
    LockSupport.parkNanos(TimeUnit.MILLISECONDS.toNanos(milliseconds));
  }
}
