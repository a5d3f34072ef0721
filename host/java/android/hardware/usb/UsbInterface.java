package android.hardware.usb;

public class UsbInterface {
  private final int id;
  private final int type;
  private final int endpointCount;

  private UsbInterface(int id, int type, int endpointCount) {
    this.id = id;
    this.type = type;
    this.endpointCount = endpointCount;
  }

  /** The type is class, subclass and protocol, as 0xCCSSPP. The first endpoint is for input, the second for output. */
  public static UsbInterface hostCreate(int id, int type, int endpointCount) {
    return new UsbInterface(id, type, endpointCount);
  }

  public int getId() {
    return id;
  }

  public int getAlternateSetting() {
    return 0;
  }

  public int getInterfaceClass() {
    return type >> 16;
  }

  public int getInterfaceSubclass() {
    return type >> 8 & 0xFF;
  }

  public int getInterfaceProtocol() {
    return type & 0xFF;
  }

  public int getEndpointCount() {
    return endpointCount;
  }

  public UsbEndpoint getEndpoint(int index) {
    return new UsbEndpoint(index == 0 ? UsbConstants.USB_DIR_IN : UsbConstants.USB_DIR_OUT);
  }
}
