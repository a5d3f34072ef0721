package org.kiv.android;

/** Takes the place of HIDDeviceManager, and lets the running case answer each call. */
final class TestHidManager {
  private static final int THROW = Integer.MIN_VALUE;

  private static int call(String method, int id, byte[] report) {
    int result = answer(method, id, report);
    if (result == THROW) {
      throw new IllegalStateException(method.equals("closeDevice") ? null : "no " + method);
    }
    return result;
  }

  boolean initialize(boolean usb, boolean bluetooth) {
    return call("initialize", (usb ? 10 : 0) + (bluetooth ? 1 : 0), null) != 0;
  }

  boolean openDevice(int id) {
    return call("openDevice", id, null) != 0;
  }

  int sendOutputReport(int id, byte[] report) {
    return call("sendOutputReport", id, report);
  }

  int sendFeatureReport(int id, byte[] report) {
    return call("sendFeatureReport", id, report);
  }

  boolean getFeatureReport(int id, byte[] request) {
    return call("getFeatureReport", id, request) != 0;
  }

  void closeDevice(int id) {
    call("closeDevice", id, null);
  }

  private static native int answer(String method, int id, byte[] report);
}
