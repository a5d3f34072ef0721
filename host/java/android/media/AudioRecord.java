package android.media;

import android.os.Build;
import org.kiv.host.AudioStream;
import org.kiv.host.Device;

public class AudioRecord {
  public static final int STATE_UNINITIALIZED = 0;
  public static final int STATE_INITIALIZED = 1;
  public static final int READ_BLOCKING = 0;
  public static final int READ_NON_BLOCKING = 1;

  private final AudioStream stream;

  public AudioRecord(int source, int rate, int mask, int encoding, int bufferBytes) {
    boolean allowed = Device.isGranted("android.permission.RECORD_AUDIO");
    stream = new AudioStream(true, allowed, rate, mask, encoding, bufferBytes);
  }

  public static int getMinBufferSize(int rate, int mask, int encoding) {
    return AudioStream.minBufferBytes(true, rate, mask, encoding);
  }

  public int getState() {
    return stream.isOpen() ? STATE_INITIALIZED : STATE_UNINITIALIZED;
  }

  public boolean setPreferredDevice(AudioDeviceInfo device) {
    return stream.prefer(device);
  }

  public void startRecording() {
    stream.start();
  }

  public int read(byte[] samples, int offset, int count) {
    return stream.transfer(AudioFormat.ENCODING_PCM_8BIT, samples, offset, count, true);
  }

  public int read(short[] samples, int offset, int count) {
    return stream.transfer(AudioFormat.ENCODING_PCM_16BIT, samples, offset, count, true);
  }

  public int read(byte[] samples, int offset, int count, int mode) {
    return readInMode(AudioFormat.ENCODING_PCM_8BIT, samples, offset, count, mode);
  }

  public int read(short[] samples, int offset, int count, int mode) {
    return readInMode(AudioFormat.ENCODING_PCM_16BIT, samples, offset, count, mode);
  }

  public int read(float[] samples, int offset, int count, int mode) {
    return readInMode(AudioFormat.ENCODING_PCM_FLOAT, samples, offset, count, mode);
  }

  private int readInMode(int encoding, Object samples, int offset, int count, int mode) {
    Device.requireLevel(Build.VERSION_CODES.M);
    return stream.transfer(encoding, samples, offset, count, mode == READ_BLOCKING);
  }

  public void release() {
    stream.close();
  }
}
