package android.hardware.usb;

public final class UsbConstants {
  public static final int USB_DIR_OUT = 0x00;
  public static final int USB_DIR_IN = 0x80;

  public static final int USB_CLASS_AUDIO = 1;
  public static final int USB_CLASS_HID = 3;
  public static final int USB_CLASS_VENDOR_SPEC = 0xFF;

  private UsbConstants() {}
}
