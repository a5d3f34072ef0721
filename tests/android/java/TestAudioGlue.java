package org.kiv.android;

import java.util.Arrays;
import java.util.stream.IntStream;

/** Takes the place of KIVAudioManager, and gives answers that the real one would not. */
final class TestAudioGlue {
  private static volatile int[] answer;

  private TestAudioGlue() {}

  static void answerOpensWith(int length, int encoding, int frames) {
    answer = length < 0 ? null : Arrays.copyOf(new int[] {8000, encoding, 1, frames}, length);
  }

  static int latestThreadPriority() {
    return android.os.Process.hostLatestPriority;
  }

  static int[] getAudioOutputDevices() {
    return IntStream.range(0, 150).toArray();
  }

  static int[] getAudioInputDevices() {
    return null;
  }

  static int[] audioOpen(int rate, int encoding, int channels, int frames, int deviceId) {
    return answer;
  }

  static int[] captureOpen(int rate, int encoding, int channels, int frames, int deviceId) {
    return answer;
  }

  /** Numbers the samples from 0, and claims to have read more than fit. */
  static int captureReadShortBuffer(short[] samples, boolean blocking) {
    for (short i = 0; i < samples.length; i++) {
      samples[i] = i;
    }
    return samples.length + 1000;
  }
}
