package org.kiv.android;

import android.app.PendingIntent;
import android.content.BroadcastReceiver;
import android.content.Context;
import android.content.Intent;
import android.content.IntentFilter;
import android.hardware.usb.UsbDevice;
import android.hardware.usb.UsbManager;
import android.os.Build;
import android.os.Looper;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.Map;
import java.util.Set;
import java.util.UUID;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * The library's way to HID devices on USB; each interface is a device of its own. Bluetooth is left to the system.
 *
 * <p>Any thread may call. The lock of this object is not held during transfers, and no reader thread takes it.
 */
final class HIDDeviceManager {
  private static final String EXTRA_ID = "id";

  /** Ids are never used twice, so a handle that has outlived its device reaches no other. */
  private static final AtomicInteger lastId = new AtomicInteger();

  /** The library's HID layer may stay started from one activity to the next, and then does not ask again. */
  private static volatile boolean wanted;

  private final Context context;
  private final UsbManager usb;

  /** Older systems export every receiver, so the action is one that no other application can guess. */
  private final String permissionAction = "org.kiv.USB_PERMISSION." + UUID.randomUUID();

  private final BroadcastReceiver receiver = new BroadcastReceiver() {
    @Override
    public void onReceive(Context context, Intent intent) {
      if (permissionAction.equals(intent.getAction())) {
        onPermissionAnswered(intent.getIntExtra(EXTRA_ID, 0));
      } else {
        scan();
      }
    }
  };

  private final Map<Integer, HIDUsbInterface> devices = new HashMap<>();
  private final Set<Integer> awaitingPermission = new HashSet<>();
  private boolean listening;
  private boolean closing;

  HIDDeviceManager(Context context) {
    this.context = context;
    usb = (UsbManager) context.getSystemService(Context.USB_SERVICE);
    HIDDeviceRegisterCallback();
    initialize(wanted, false);
  }

  /** Refuses the opens that wait for the user, and asks no more. */
  synchronized void refuseRequests() {
    closing = true;
    for (int id : awaitingPermission) {
      HIDDeviceOpenResult(id, false);
    }
    awaitingPermission.clear();
  }

  synchronized void close() {
    refuseRequests();
    if (listening) {
      context.unregisterReceiver(receiver);
    }
    listening = false;
    for (int id : new ArrayList<>(devices.keySet())) {
      disconnect(id);
    }
    HIDDeviceReleaseCallback();
  }

  synchronized boolean initialize(boolean withUsb, boolean withBluetooth) {
    if (!withUsb || usb == null || listening || closing) {
      return listening;
    }
    IntentFilter filter = new IntentFilter(permissionAction);
    filter.addAction(UsbManager.ACTION_USB_DEVICE_ATTACHED);
    filter.addAction(UsbManager.ACTION_USB_DEVICE_DETACHED);
    if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.TIRAMISU) {
      context.registerReceiver(receiver, filter, Context.RECEIVER_NOT_EXPORTED);
    } else {
      context.registerReceiver(receiver, filter);
    }
    wanted = true;
    listening = true;
    scan();
    return true;
  }

  /** Compares with what the system lists now, so that a missed or late broadcast does no harm. */
  private synchronized void scan() {
    if (!listening) {
      return;
    }
    Map<String, UsbDevice> attached = usb.getDeviceList();
    Set<String> known = new HashSet<>();
    for (HIDUsbInterface device : new ArrayList<>(devices.values())) {
      String name = device.usbDevice.getDeviceName();
      if (attached.containsKey(name)) {
        known.add(name);
      } else {
        disconnect(device.id);
      }
    }
    for (UsbDevice device : attached.values()) {
      if (!known.contains(device.getDeviceName())) {
        connect(device);
      }
    }
  }

  private void connect(UsbDevice usbDevice) {
    for (int index = 0; index < usbDevice.getInterfaceCount(); ++index) {
      if (!HIDUsbInterface.isSupported(usbDevice.getInterface(index))) {
        continue;
      }
      HIDUsbInterface device =
          new HIDUsbInterface(this, lastId.incrementAndGet(), usbDevice, usbDevice.getInterface(index));
      devices.put(device.id, device);
      device.announce();
    }
  }

  private void disconnect(int id) {
    closeDevice(id);
    devices.remove(id);
    HIDDeviceDisconnected(id);
  }

  /** When the user must be asked first, the result follows later. */
  synchronized boolean openDevice(int id) {
    HIDUsbInterface device = devices.get(id);
    if (device == null) {
      return false;
    }
    if (usb.hasPermission(device.usbDevice)) {
      return device.open(usb);
    }
    // The answer comes on the main thread, which therefore cannot wait for it.
    if (closing || Looper.myLooper() == Looper.getMainLooper()) {
      return false;
    }
    Intent answer = new Intent(permissionAction).setPackage(context.getPackageName()).putExtra(EXTRA_ID, id);
    int flags = Build.VERSION.SDK_INT >= Build.VERSION_CODES.M ? PendingIntent.FLAG_IMMUTABLE : 0;
    usb.requestPermission(device.usbDevice, PendingIntent.getBroadcast(context, id, answer, flags));
    awaitingPermission.add(id);
    HIDDeviceOpenPending(id);
    return false;
  }

  /** The broadcast only says when to look: what the user has decided is asked of the system. */
  private synchronized void onPermissionAnswered(int id) {
    if (!awaitingPermission.remove(id)) {
      return;
    }
    HIDUsbInterface device = devices.get(id);
    HIDDeviceOpenResult(id, usb.hasPermission(device.usbDevice) && device.open(usb));
  }

  synchronized void closeDevice(int id) {
    awaitingPermission.remove(id);
    HIDUsbInterface device = devices.get(id);
    if (device != null) {
      device.close();
    }
  }

  int sendOutputReport(int id, byte[] report) {
    HIDUsbInterface device = find(id);
    return device == null ? -1 : device.sendOutputReport(report);
  }

  int sendFeatureReport(int id, byte[] report) {
    HIDUsbInterface device = find(id);
    return device == null ? -1 : device.sendFeatureReport(report);
  }

  boolean getFeatureReport(int id, byte[] request) {
    HIDUsbInterface device = find(id);
    byte[] reply = device == null ? null : device.getFeatureReport(request);
    if (reply != null) {
      HIDDeviceFeatureReport(id, reply);
    }
    return reply != null;
  }

  private synchronized HIDUsbInterface find(int id) {
    return devices.get(id);
  }

  native void HIDDeviceRegisterCallback();
  native void HIDDeviceReleaseCallback();
  native void HIDDeviceConnected(int id, String identifier, int vendorId, int productId, String serial, int release,
      String manufacturer, String product, int interfaceNumber, int interfaceClass, int interfaceSubclass,
      int interfaceProtocol);
  native void HIDDeviceDisconnected(int id);
  native void HIDDeviceOpenPending(int id);
  native void HIDDeviceOpenResult(int id, boolean opened);
  native void HIDDeviceInputReport(int id, byte[] report);
  native void HIDDeviceFeatureReport(int id, byte[] report);
}
