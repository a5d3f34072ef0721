package org.kiv.android;

/**
 * The thread that runs the application's entry function, and the one place that decides whether the application is
 * paused: it runs while the activity is resumed and has a surface. Used on the main thread only.
 */
final class KIVApplicationThread {
  private static final long QUIT_REMINDER_MILLIS = 2000;

  /** What a main() gets elsewhere. Android's threads have an eighth of it. */
  private static final long STACK_BYTES = 8 << 20;

  private final KIVActivity activity;
  private Thread thread;
  private boolean resumed;
  private boolean hasSurface;
  private boolean running;
  private volatile boolean returned;

  KIVApplicationThread(KIVActivity activity) {
    this.activity = activity;
  }

  void setResumed(boolean resumed) {
    this.resumed = resumed;
    update();
  }

  void setHasSurface(boolean hasSurface) {
    this.hasSurface = hasSurface;
    update();
  }

  /** The library counts pauses against resumes, so the two must strictly alternate. */
  private void update() {
    if (running == (resumed && hasSurface)) {
      return;
    }
    running = !running;
    if (thread == null) {
      start();
    } else if (running) {
      KIVActivity.nativeResume();
    } else {
      KIVActivity.nativePause();
    }
  }

  private void start() {
    String library = activity.getMainLibrary();
    String function = activity.getMainFunction();
    String[] arguments = activity.getArguments();
    Runnable main = () -> {
      KIVActivity.nativeRunMain(library, function, arguments);
      returned = true;
      activity.post(activity::finish);
    };
    thread = new Thread(null, main, "KIVApplication", STACK_BYTES);
    thread.start();
  }

  /** Asks the application to quit and waits until it has. */
  void quit() {
    boolean interrupted = false;
    while (thread != null && thread.isAlive()) {
      // Asked again and again, because an application that is still starting has no event queue to hold the request.
      if (!returned) {
        KIVActivity.nativeSendQuit();
      }
      try {
        thread.join(QUIT_REMINDER_MILLIS);
      } catch (InterruptedException e) {
        interrupted = true;
      }
    }
    if (interrupted) {
      Thread.currentThread().interrupt();
    }
  }
}
