package android.media;

public final class AudioDeviceInfo {
  private final int id;
  private final boolean source;

  AudioDeviceInfo(int id, boolean source) {
    this.id = id;
    this.source = source;
  }

  public int getId() {
    return id;
  }

  public boolean isSource() {
    return source;
  }
}
