package org.kiv.android;

import android.media.AudioFormat;
import android.media.AudioRecord;
import android.media.MediaRecorder;
import android.os.Build;

/** Records through an AudioRecord. */
final class KIVAudioInput extends KIVAudioStream {
  private AudioRecord record;

  /** Returns the number of samples read, or a negative error. An old Android cannot read without blocking. */
  int read(Object samples, int length, boolean blocking) {
    if (blocking) {
      return transferSome(samples, 0, length);
    }
    if (Build.VERSION.SDK_INT < Build.VERSION_CODES.M) {
      return 0;
    }
    if (samples instanceof short[]) {
      return record.read((short[]) samples, 0, length, AudioRecord.READ_NON_BLOCKING);
    }
    if (samples instanceof byte[]) {
      return record.read((byte[]) samples, 0, length, AudioRecord.READ_NON_BLOCKING);
    }
    return record.read((float[]) samples, 0, length, AudioRecord.READ_NON_BLOCKING);
  }

  @Override
  boolean supportsEncoding(int encoding) {
    return encoding == AudioFormat.ENCODING_PCM_16BIT || Build.VERSION.SDK_INT >= Build.VERSION_CODES.M;
  }

  @Override
  int channelMask(int channels) {
    if (channels > 2) {
      return AudioFormat.CHANNEL_INVALID;
    }
    return channels == 1 ? AudioFormat.CHANNEL_IN_MONO : AudioFormat.CHANNEL_IN_STEREO;
  }

  @Override
  int minBufferBytes(int rate, int mask, int encoding) {
    return AudioRecord.getMinBufferSize(rate, mask, encoding);
  }

  /** Fails unless the application has the permission to record. */
  @Override
  @SuppressWarnings("MissingPermission")
  boolean start(int rate, int mask, int encoding, int bufferBytes, int deviceId) {
    record = new AudioRecord(MediaRecorder.AudioSource.DEFAULT, rate, mask, encoding, bufferBytes);
    if (record.getState() != AudioRecord.STATE_INITIALIZED) {
      return false;
    }
    if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.M) {
      record.setPreferredDevice(KIVAudioManager.findDevice(true, deviceId));
    }
    record.startRecording();
    return true;
  }

  @Override
  int transfer(Object samples, int offset, int count) {
    if (samples instanceof short[]) {
      return record.read((short[]) samples, offset, count);
    }
    if (samples instanceof byte[]) {
      return record.read((byte[]) samples, offset, count);
    }
    return record.read((float[]) samples, offset, count, AudioRecord.READ_BLOCKING);
  }

  @Override
  void close() {
    if (record != null) {
      record.release();
    }
  }
}
