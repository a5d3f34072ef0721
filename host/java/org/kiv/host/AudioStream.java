package org.kiv.host;

import android.media.AudioDeviceInfo;
import android.media.AudioFormat;
import android.os.Build;
import java.lang.reflect.Array;

/** A stream of the sound card, under an AudioTrack or an AudioRecord. See kiv_host/audio_control.h. */
public final class AudioStream {
  private static final int ERROR_BAD_VALUE = -2;
  private static final int ERROR_INVALID_OPERATION = -3;
  private static final int ERROR_DEAD_OBJECT = -6;

  static {
    System.loadLibrary("host_audio");
  }

  private final int encoding;
  private long handle;
  private int deviceId;

  /** A stream that is not allowed, or that the card refuses, is made all the same, and is not open. */
  public AudioStream(boolean capture, boolean allowed, int rate, int mask, int encoding, int bufferBytes) {
    int frameBytes = Integer.bitCount(mask) * sampleBytes(encoding);
    if (minBufferBytes(capture, rate, mask, encoding) < 0 || bufferBytes <= 0 || bufferBytes % frameBytes != 0) {
      throw new IllegalArgumentException("Unsupported audio format or buffer size");
    }
    this.encoding = encoding;
    handle = allowed ? open(capture, rate, Integer.bitCount(mask), mask, sampleBytes(encoding), bufferBytes) : 0;
  }

  public static int minBufferBytes(boolean capture, int rate, int mask, int encoding) {
    boolean tooNew = capture ? encoding == AudioFormat.ENCODING_PCM_FLOAT : Integer.bitCount(mask) == 8;
    if (!acceptsRate(rate) || mask == 0 || tooNew && Build.VERSION.SDK_INT < Build.VERSION_CODES.M) {
      return ERROR_BAD_VALUE;
    }
    return rate / 50 * Integer.bitCount(mask) * sampleBytes(encoding);
  }

  private static int sampleBytes(int encoding) {
    switch (encoding) {
      case AudioFormat.ENCODING_PCM_8BIT:
        return Byte.BYTES;
      case AudioFormat.ENCODING_PCM_16BIT:
        return Short.BYTES;
      case AudioFormat.ENCODING_PCM_FLOAT:
        return Float.BYTES;
      default:
        throw new IllegalArgumentException("Unsupported encoding");
    }
  }

  public boolean isOpen() {
    return handle != 0;
  }

  public boolean prefer(AudioDeviceInfo device) {
    Device.requireLevel(Build.VERSION_CODES.M);
    deviceId = device == null ? 0 : device.getId();
    return true;
  }

  public void start() {
    if (!isOpen()) {
      throw new IllegalStateException("The stream is not initialized");
    }
    start(handle, deviceId);
  }

  /** Returns the number of samples moved, or an error. */
  public int transfer(int arrayEncoding, Object samples, int offset, int count, boolean blocking) {
    if (!isOpen() || arrayEncoding != encoding) {
      return ERROR_INVALID_OPERATION;
    }
    if (offset < 0 || count < 0 || count > Array.getLength(samples) - offset) {
      return ERROR_BAD_VALUE;
    }
    int moved = transfer(handle, samples, offset, count, blocking);
    return moved < 0 ? ERROR_DEAD_OBJECT : moved;
  }

  public void close() {
    if (isOpen()) {
      close(handle);
    }
    handle = 0;
  }

  private static native boolean acceptsRate(int rate);
  private static native long open(boolean capture, int rate, int channels, int mask, int sampleBytes, int bufferBytes);
  private static native void start(long handle, int deviceId);
  private static native int transfer(long handle, Object samples, int offset, int count, boolean blocking);
  private static native void close(long handle);
}
