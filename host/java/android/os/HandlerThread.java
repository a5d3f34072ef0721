package android.os;

public class HandlerThread {
  private final Looper looper;

  public HandlerThread(String name) {
    looper = new Looper(name);
  }

  public void start() {
    looper.thread.start();
  }

  public Looper getLooper() {
    return looper;
  }

  public boolean quit() {
    looper.thread.interrupt();
    return true;
  }
}
