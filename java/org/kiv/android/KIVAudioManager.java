package org.kiv.android;

import android.content.Context;
import android.media.AudioDeviceInfo;
import android.os.Build;
import android.os.Process;
import android.util.Log;

/**
 * The library's way to the platform's Java audio classes. It has at most one output and one capture device open, and
 * never uses one of them from two threads at once.
 */
final class KIVAudioManager {
  private static volatile KIVAudioDevices devices; // Null where Android does not tell devices apart.
  private static volatile KIVAudioOutput output;
  private static volatile KIVAudioInput input;

  private KIVAudioManager() {}

  /** Called on the main thread when an activity is created, before the application starts. */
  static void setUp(Context context) {
    nativeSetupJNI();
    if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.M) {
      devices = new KIVAudioDevices(context);
    }
  }

  /** Called on the main thread when the application has ended. */
  static void tearDown() {
    if (devices != null) {
      devices.close();
    }
    devices = null;
  }

  static int[] getAudioOutputDevices() {
    return listDevices(false);
  }

  static int[] getAudioInputDevices() {
    return listDevices(true);
  }

  private static int[] listDevices(boolean capture) {
    KIVAudioDevices known = devices;
    return known == null ? new int[0] : known.ids(capture);
  }

  /** Null, which leaves the choice to the system, when there is no such device. */
  static AudioDeviceInfo findDevice(boolean capture, int deviceId) {
    KIVAudioDevices known = devices;
    return known == null ? null : known.find(capture, deviceId);
  }

  /** Returns the rate, encoding, channels and frames of the buffers to write, or null. */
  static int[] audioOpen(int rate, int encoding, int channels, int frames, int deviceId) {
    output = new KIVAudioOutput();
    return output.open(rate, encoding, channels, frames, deviceId);
  }

  /** Returns the rate, encoding, channels and frames of the buffers to read, or null. */
  static int[] captureOpen(int rate, int encoding, int channels, int frames, int deviceId) {
    input = new KIVAudioInput();
    return input.open(rate, encoding, channels, frames, deviceId);
  }

  static void audioWriteByteBuffer(byte[] samples) {
    output.writeAll(samples, samples.length);
  }

  static void audioWriteShortBuffer(short[] samples) {
    output.writeAll(samples, samples.length);
  }

  static void audioWriteFloatBuffer(float[] samples) {
    output.writeAll(samples, samples.length);
  }

  static int captureReadByteBuffer(byte[] samples, boolean blocking) {
    return input.read(samples, samples.length, blocking);
  }

  static int captureReadShortBuffer(short[] samples, boolean blocking) {
    return input.read(samples, samples.length, blocking);
  }

  static int captureReadFloatBuffer(float[] samples, boolean blocking) {
    return input.read(samples, samples.length, blocking);
  }

  static void audioClose() {
    if (output != null) {
      output.close();
    }
    output = null;
  }

  static void captureClose() {
    if (input != null) {
      input.close();
    }
    input = null;
  }

  /** Called by every audio device's thread, whichever driver runs. */
  static void audioSetThreadPriority(boolean capture, int deviceId) {
    try {
      Process.setThreadPriority(Process.THREAD_PRIORITY_AUDIO);
    } catch (IllegalArgumentException | SecurityException e) {
      Log.e("KIV", "Audio device " + deviceId + " runs at normal priority: " + e);
    }
  }

  static native int nativeSetupJNI();
  static native void addAudioDevice(boolean capture, int deviceId);
  static native void removeAudioDevice(boolean capture, int deviceId);
}
