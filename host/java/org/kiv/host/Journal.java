package org.kiv.host;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.stream.Collectors;

/** What the application has asked of the system that a person would see, one line for each request. */
public final class Journal {
  private static final List<String> lines = new ArrayList<>();

  private Journal() {}

  public static synchronized void note(Object... words) {
    lines.add(Arrays.stream(words).map(String::valueOf).collect(Collectors.joining(" ")));
  }

  /** Returns the lines since the last call, once the main thread has done all that was posted to it. */
  public static String take() {
    Task.settle();
    synchronized (Journal.class) {
      String taken = String.join("\n", lines);
      lines.clear();
      return taken;
    }
  }
}
