package org.kiv.android;

import android.content.Context;

/** The library's way to the platform's Java audio classes. */
final class KIVAudioManager {
  private KIVAudioManager() {}

  /** Called on the main thread when an activity is created, before the application starts. */
  static void setUp(Context context) {
    nativeSetupJNI();
  }

  /** Called on the main thread when the application has ended. */
  static void tearDown() {}

  static int[] getAudioOutputDevices() {
    return new int[0];
  }
  static int[] getAudioInputDevices() {
    return new int[0];
  }
  static int[] audioOpen(int rate, int encoding, int channels, int frames, int deviceId) {
    return null;
  }
  static int[] captureOpen(int rate, int encoding, int channels, int frames, int deviceId) {
    return null;
  }
  static void audioWriteByteBuffer(byte[] samples) {}
  static void audioWriteShortBuffer(short[] samples) {}
  static void audioWriteFloatBuffer(float[] samples) {}
  static int captureReadByteBuffer(byte[] samples, boolean blocking) {
    return -1;
  }
  static int captureReadShortBuffer(short[] samples, boolean blocking) {
    return -1;
  }
  static int captureReadFloatBuffer(float[] samples, boolean blocking) {
    return -1;
  }
  static void audioClose() {}
  static void captureClose() {}
  static void audioSetThreadPriority(boolean capture, int deviceId) {}

  static native int nativeSetupJNI();
  static native void addAudioDevice(boolean capture, int deviceId);
  static native void removeAudioDevice(boolean capture, int deviceId);
}
