package android.media;

public final class AudioFormat {
  public static final int ENCODING_PCM_16BIT = 2;
  public static final int ENCODING_PCM_8BIT = 3;
  public static final int ENCODING_PCM_FLOAT = 4;

  public static final int CHANNEL_INVALID = 0;
  public static final int CHANNEL_IN_MONO = 0x10;
  public static final int CHANNEL_IN_STEREO = 0xC;
  public static final int CHANNEL_OUT_FRONT_CENTER = 0x10;
  public static final int CHANNEL_OUT_BACK_CENTER = 0x400;
  public static final int CHANNEL_OUT_MONO = 0x4;
  public static final int CHANNEL_OUT_STEREO = 0xC;
  public static final int CHANNEL_OUT_QUAD = 0xCC;
  public static final int CHANNEL_OUT_5POINT1 = 0xFC;
  public static final int CHANNEL_OUT_7POINT1_SURROUND = 0x18FC;
}
