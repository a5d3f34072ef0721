package android.hardware.usb;

import android.os.Build;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

public class UsbDevice {
  /** The feature reports that it answers with, by their value in a request. */
  public final Map<Integer, byte[]> hostFeatures = new ConcurrentHashMap<>();

  /** What it reports, again and again; null for nothing. */
  public volatile byte[] hostReport;

  public volatile boolean hostAttached = true;
  public volatile boolean hostPermitted;

  private final String name;
  private final int vendor;
  private final int product;
  private final List<UsbInterface> interfaces;

  private UsbDevice(String name, int vendor, int product, List<UsbInterface> interfaces) {
    this.name = name;
    this.vendor = vendor;
    this.product = product;
    this.interfaces = interfaces;
  }

  public static UsbDevice hostCreate(String name, int vendor, int product, List<UsbInterface> interfaces) {
    return new UsbDevice(name, vendor, product, interfaces);
  }

  public String getDeviceName() {
    return name;
  }

  public int getVendorId() {
    return vendor;
  }

  public int getProductId() {
    return product;
  }

  public String getManufacturerName() {
    return "Maker";
  }

  public String getProductName() {
    return "Pad";
  }

  public String getSerialNumber() {
    if (Build.VERSION.SDK_INT >= 29 && !hostPermitted) {
      throw new SecurityException("User has not given permission to access device " + name);
    }
    return "1234";
  }

  public int getInterfaceCount() {
    return interfaces.size();
  }

  public UsbInterface getInterface(int index) {
    return interfaces.get(index);
  }
}
