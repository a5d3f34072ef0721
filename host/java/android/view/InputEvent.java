package android.view;

public abstract class InputEvent {
  private final int deviceId;
  private final int source;

  InputEvent(int deviceId, int source) {
    this.deviceId = deviceId;
    this.source = source;
  }

  public int getDeviceId() {
    return deviceId;
  }

  public boolean isFromSource(int source) {
    return (this.source & source) == source;
  }
}
