package android.hardware.usb;

import android.app.PendingIntent;
import java.util.HashMap;
import org.kiv.host.UsbPort;

public class UsbManager {
  public static final String ACTION_USB_DEVICE_ATTACHED = "android.hardware.usb.action.USB_DEVICE_ATTACHED";
  public static final String ACTION_USB_DEVICE_DETACHED = "android.hardware.usb.action.USB_DEVICE_DETACHED";

  public HashMap<String, UsbDevice> getDeviceList() {
    HashMap<String, UsbDevice> devices = new HashMap<>();
    UsbDevice device = UsbPort.device();
    if (device != null) {
      devices.put(device.getDeviceName(), device);
    }
    return devices;
  }

  public boolean hasPermission(UsbDevice device) {
    return device.hostAttached && device.hostPermitted;
  }

  public void requestPermission(UsbDevice device, PendingIntent answer) {
    UsbPort.askForPermission(answer);
  }

  public UsbDeviceConnection openDevice(UsbDevice device) {
    return hasPermission(device) ? new UsbDeviceConnection(device) : null;
  }
}
