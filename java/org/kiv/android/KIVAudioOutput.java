package org.kiv.android;

import android.media.AudioFormat;
import android.media.AudioManager;
import android.media.AudioTrack;
import android.os.Build;

/** Plays through an AudioTrack. */
final class KIVAudioOutput extends KIVAudioStream {
  /** By the number of channels. */
  private static final int[] CHANNEL_MASKS = {
      AudioFormat.CHANNEL_INVALID,
      AudioFormat.CHANNEL_OUT_MONO,
      AudioFormat.CHANNEL_OUT_STEREO,
      AudioFormat.CHANNEL_OUT_STEREO | AudioFormat.CHANNEL_OUT_FRONT_CENTER,
      AudioFormat.CHANNEL_OUT_QUAD,
      AudioFormat.CHANNEL_OUT_QUAD | AudioFormat.CHANNEL_OUT_FRONT_CENTER,
      AudioFormat.CHANNEL_OUT_5POINT1,
      AudioFormat.CHANNEL_OUT_5POINT1 | AudioFormat.CHANNEL_OUT_BACK_CENTER,
      AudioFormat.CHANNEL_OUT_7POINT1_SURROUND,
  };

  private AudioTrack track;

  /** Throws when the track takes no more, which makes the library report the device lost. */
  void writeAll(Object samples, int length) {
    for (int offset = 0; offset < length;) {
      int written = transferSome(samples, offset, length - offset);
      if (written <= 0) {
        throw new IllegalStateException("AudioTrack.write returned " + written);
      }
      offset += written;
    }
  }

  @Override
  boolean supportsEncoding(int encoding) {
    return true;
  }

  @Override
  int channelMask(int channels) {
    int most = Build.VERSION.SDK_INT >= Build.VERSION_CODES.M ? 8 : 7;
    return channels <= most ? CHANNEL_MASKS[channels] : AudioFormat.CHANNEL_INVALID;
  }

  @Override
  int minBufferBytes(int rate, int mask, int encoding) {
    return AudioTrack.getMinBufferSize(rate, mask, encoding);
  }

  @Override
  @SuppressWarnings("deprecation")
  boolean start(int rate, int mask, int encoding, int bufferBytes, int deviceId) {
    track = new AudioTrack(AudioManager.STREAM_MUSIC, rate, mask, encoding, bufferBytes, AudioTrack.MODE_STREAM);
    if (track.getState() != AudioTrack.STATE_INITIALIZED) {
      return false;
    }
    if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.M) {
      track.setPreferredDevice(KIVAudioManager.findDevice(false, deviceId));
    }
    track.play();
    return true;
  }

  @Override
  int transfer(Object samples, int offset, int count) {
    if (samples instanceof short[]) {
      return track.write((short[]) samples, offset, count);
    }
    if (samples instanceof byte[]) {
      return track.write((byte[]) samples, offset, count);
    }
    return track.write((float[]) samples, offset, count, AudioTrack.WRITE_BLOCKING);
  }

  @Override
  void close() {
    if (track != null) {
      track.release();
    }
  }
}
