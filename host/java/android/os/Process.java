package android.os;

public class Process {
  public static final int THREAD_PRIORITY_AUDIO = -16;

  public static volatile int hostLatestPriority;

  public static void setThreadPriority(int priority) {
    hostLatestPriority = priority;
  }
}
