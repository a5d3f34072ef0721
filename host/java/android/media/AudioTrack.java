package android.media;

import org.kiv.host.AudioStream;

public class AudioTrack {
  public static final int MODE_STREAM = 1;
  public static final int STATE_UNINITIALIZED = 0;
  public static final int STATE_INITIALIZED = 1;
  public static final int WRITE_BLOCKING = 0;

  private final AudioStream stream;

  @Deprecated
  public AudioTrack(int streamType, int rate, int mask, int encoding, int bufferBytes, int mode) {
    stream = new AudioStream(false, true, rate, mask, encoding, bufferBytes);
  }

  public static int getMinBufferSize(int rate, int mask, int encoding) {
    return AudioStream.minBufferBytes(false, rate, mask, encoding);
  }

  public int getState() {
    return stream.isOpen() ? STATE_INITIALIZED : STATE_UNINITIALIZED;
  }

  public boolean setPreferredDevice(AudioDeviceInfo device) {
    return stream.prefer(device);
  }

  public void play() {
    stream.start();
  }

  public int write(byte[] samples, int offset, int count) {
    return stream.transfer(AudioFormat.ENCODING_PCM_8BIT, samples, offset, count, true);
  }

  public int write(short[] samples, int offset, int count) {
    return stream.transfer(AudioFormat.ENCODING_PCM_16BIT, samples, offset, count, true);
  }

  public int write(float[] samples, int offset, int count, int mode) {
    return stream.transfer(AudioFormat.ENCODING_PCM_FLOAT, samples, offset, count, mode == WRITE_BLOCKING);
  }

  public void release() {
    stream.close();
  }
}
