package org.kiv.host;

import android.app.PendingIntent;
import android.content.Context;
import android.content.Intent;
import android.hardware.usb.UsbConstants;
import android.hardware.usb.UsbDevice;
import android.hardware.usb.UsbDeviceConnection;
import android.hardware.usb.UsbInterface;
import android.hardware.usb.UsbManager;
import java.util.Arrays;
import java.util.HexFormat;
import java.util.List;

/**
 * The device's one USB port and what is plugged into it. Bytes are hexadecimal, apart by blanks. A call returns when
 * the application has had the broadcast.
 */
public final class UsbPort {
  private static final int FEATURE_REPORT = 0x300;

  private static volatile UsbDevice device;
  private static volatile PendingIntent permissionRequest;
  private static int plugCount;

  private UsbPort() {}

  /** Plugs in a device with this interface, as UsbInterface.hostCreate takes it, and one for sound beside it. */
  public static void plug(int vendor, int product, int interfaceType, int endpointCount, boolean permitted) {
    List<UsbInterface> interfaces = List.of(UsbInterface.hostCreate(0, interfaceType, endpointCount),
        UsbInterface.hostCreate(1, UsbConstants.USB_CLASS_AUDIO << 16, 2));
    UsbDevice plugged = UsbDevice.hostCreate("/dev/bus/usb/001/" + ++plugCount, vendor, product, interfaces);
    plugged.hostPermitted = permitted;
    device = plugged;
    broadcast(new Intent(UsbManager.ACTION_USB_DEVICE_ATTACHED));
  }

  public static void unplug() {
    device.hostAttached = false;
    device = null;
    permissionRequest = null;
    broadcast(new Intent(UsbManager.ACTION_USB_DEVICE_DETACHED));
  }

  /** Has the device send this report from now on, filled up with zeros. */
  public static void setReport(String bytes, int size) {
    device.hostReport = Arrays.copyOf(parse(bytes), size);
  }

  public static void setFeature(int id, String bytes) {
    device.hostFeatures.put(FEATURE_REPORT | id, parse(bytes));
  }

  public static UsbDevice device() {
    return device;
  }

  public static int connectionCount() {
    return UsbDeviceConnection.hostOpenCount.get();
  }

  public static void askForPermission(PendingIntent answer) {
    permissionRequest = answer;
  }

  public static boolean asksForPermission() {
    return permissionRequest != null;
  }

  public static void answerPermission(boolean granted) {
    PendingIntent answer = permissionRequest;
    permissionRequest = null;
    device.hostPermitted = granted;
    answer.send();
    Task.settle();
  }

  /** Another application has found out what the answer looks like, and claims that the user has agreed. */
  public static void forgePermission() {
    Context.hostBroadcast(permissionRequest.hostIntent().putExtra("permission", true), false);
    Task.settle();
  }

  private static void broadcast(Intent intent) {
    Context.hostBroadcast(intent, true);
    Task.settle();
  }

  private static byte[] parse(String bytes) {
    return HexFormat.ofDelimiter(" ").parseHex(bytes);
  }
}
