package org.kiv.android;

import android.media.AudioFormat;
import android.os.SystemClock;
import android.util.Log;

/** What playing and recording have in common. Samples are in a byte, short or float array, by the encoding. */
abstract class KIVAudioStream {
  private static final int SAFE_RATE = 48000;
  private static final int MAX_IDLE_MILLIS = 1000;

  /** Returns the rate, encoding, channels and frames that were settled on, or null. Close the stream either way. */
  final int[] open(int rate, int encoding, int channels, int frames, int deviceId) {
    if (!supportsEncoding(encoding)) {
      encoding = AudioFormat.ENCODING_PCM_16BIT;
    }
    if (channelMask(channels) == AudioFormat.CHANNEL_INVALID) {
      channels = 2;
    }
    int mask = channelMask(channels);
    if (minBufferBytes(rate, mask, encoding) <= 0) {
      rate = SAFE_RATE;
    }

    // The system works on one buffer while the library has the other.
    int bytes = Math.max(2 * frames * channels * sampleBytes(encoding), minBufferBytes(rate, mask, encoding));
    try {
      return start(rate, mask, encoding, bytes, deviceId) ? new int[] {rate, encoding, channels, frames} : null;
    } catch (IllegalArgumentException | IllegalStateException | SecurityException e) {
      Log.e("KIV", "Could not open an audio device: " + e);
      return null;
    }
  }

  /** Moves at least one sample and returns how many; less than 1 means that the device is lost. */
  final int transferSome(Object samples, int offset, int count) {
    int moved = transfer(samples, offset, count);
    // Even a blocking call comes back empty-handed while the system reroutes the stream.
    for (int idle = 0; moved == 0 && idle < MAX_IDLE_MILLIS; idle++) {
      SystemClock.sleep(1);
      moved = transfer(samples, offset, count);
    }
    return moved;
  }

  private static int sampleBytes(int encoding) {
    return encoding == AudioFormat.ENCODING_PCM_8BIT ? 1 : encoding == AudioFormat.ENCODING_PCM_16BIT ? 2 : 4;
  }

  abstract boolean supportsEncoding(int encoding);

  /** CHANNEL_INVALID for a number of channels that this device cannot have. */
  abstract int channelMask(int channels);

  /** Not positive for a format that the system refuses. */
  abstract int minBufferBytes(int rate, int mask, int encoding);

  abstract boolean start(int rate, int mask, int encoding, int bufferBytes, int deviceId);

  /** One blocking write or read. */
  abstract int transfer(Object samples, int offset, int count);

  abstract void close();
}
