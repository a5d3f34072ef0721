package android.hardware.usb;

public class UsbEndpoint {
  private final int direction;

  UsbEndpoint(int direction) {
    this.direction = direction;
  }

  public int getDirection() {
    return direction;
  }

  public int getMaxPacketSize() {
    return 64;
  }
}
