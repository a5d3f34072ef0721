package android.os;

import java.util.concurrent.BlockingQueue;
import java.util.concurrent.LinkedBlockingQueue;

/** A thread that runs what is posted to it, in order. */
public final class Looper {
  private static final ThreadLocal<Looper> own = new ThreadLocal<>();
  private static final Looper main = new Looper("main");

  static {
    main.thread.start();
  }

  private final BlockingQueue<Runnable> queue = new LinkedBlockingQueue<>();
  private final Thread thread;

  Looper(String name) {
    thread = new Thread(this::run, name);
    thread.setDaemon(true);
  }

  public static Looper getMainLooper() {
    return main;
  }

  public static Looper myLooper() {
    return own.get();
  }

  boolean enqueue(Runnable action) {
    return queue.add(action);
  }

  private void run() {
    own.set(this);
    try {
      while (true) {
        queue.take().run();
      }
    } catch (InterruptedException quit) {
      own.remove();
    }
  }
}
