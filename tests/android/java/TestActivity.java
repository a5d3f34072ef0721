package org.kiv.android;

import org.kiv.host.Journal;

/** The activity of the tests, whose application is the running case. */
public class TestActivity extends KIVActivity {
  private static final int KNOWN_COMMAND = COMMAND_USER + 1;

  private static volatile String[] libraries = {"kiv", "test_application"};
  private static volatile String[] arguments = {};

  static void setApplicationLibrary(String name) {
    libraries[1] = name;
  }

  static void setArguments(String first, String second) {
    arguments = new String[] {first, second};
  }

  @Override
  protected String[] getLibraries() {
    return libraries;
  }

  @Override
  protected String[] getArguments() {
    return arguments;
  }

  @Override
  protected boolean onUserMessage(int command, int parameter) {
    Journal.note("message", command, parameter);
    return command == KNOWN_COMMAND;
  }
}
