package org.kiv.android;

import android.hardware.usb.UsbConstants;
import android.hardware.usb.UsbDevice;
import android.hardware.usb.UsbDeviceConnection;
import android.hardware.usb.UsbEndpoint;
import android.hardware.usb.UsbInterface;
import android.hardware.usb.UsbManager;
import java.util.Arrays;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.locks.LockSupport;
import java.util.concurrent.locks.ReadWriteLock;
import java.util.concurrent.locks.ReentrantReadWriteLock;

/** One interface of a USB device, with a thread that reads its reports while it is open. */
final class HIDUsbInterface {
  private static final int XBOX_360_SUBCLASS = 0x5D;
  private static final int XBOX_360_WIRED_PROTOCOL = 0x01;
  private static final int XBOX_360_WIRELESS_PROTOCOL = 0x81;
  private static final int XBOX_ONE_SUBCLASS = 0x47;
  private static final int XBOX_ONE_PROTOCOL = 0xD0;

  private static final int CLASS_REQUEST_TO_INTERFACE = 0x21;
  private static final int GET_REPORT = 0x01;
  private static final int SET_REPORT = 0x09;
  private static final int OUTPUT_REPORT = 2;
  private static final int FEATURE_REPORT = 3;

  private static final int TRANSFER_TIMEOUT_MILLIS = 1000;
  private static final int READ_TIMEOUT_MILLIS = 250;
  private static final long RETRY_PAUSE_NANOS = TimeUnit.MILLISECONDS.toNanos(2);

  final int id;
  final UsbDevice usbDevice;
  private final HIDDeviceManager manager;
  private final UsbInterface usbInterface;
  private final UsbEndpoint input;
  private final UsbEndpoint output;

  /** Every transfer holds this for reading, since a connection must not be closed under one. */
  private final ReadWriteLock inUse = new ReentrantReadWriteLock();

  /** Null while closed. Only the manager changes it, under its lock. */
  private volatile UsbDeviceConnection connection;

  HIDUsbInterface(HIDDeviceManager manager, int id, UsbDevice usbDevice, UsbInterface usbInterface) {
    this.manager = manager;
    this.id = id;
    this.usbDevice = usbDevice;
    this.usbInterface = usbInterface;
    input = findEndpoint(usbInterface, UsbConstants.USB_DIR_IN);
    output = findEndpoint(usbInterface, UsbConstants.USB_DIR_OUT);
  }

  static boolean isSupported(UsbInterface candidate) {
    return candidate.getAlternateSetting() == 0 && findEndpoint(candidate, UsbConstants.USB_DIR_IN) != null
        && (candidate.getInterfaceClass() == UsbConstants.USB_CLASS_HID || isXboxPad(candidate));
  }

  /** These are not HID devices, but the library's drivers speak to them as if they were. */
  private static boolean isXboxPad(UsbInterface candidate) {
    if (candidate.getInterfaceClass() != UsbConstants.USB_CLASS_VENDOR_SPEC) {
      return false;
    }
    int protocol = candidate.getInterfaceProtocol();
    if (candidate.getInterfaceSubclass() == XBOX_360_SUBCLASS) {
      return protocol == XBOX_360_WIRED_PROTOCOL || protocol == XBOX_360_WIRELESS_PROTOCOL;
    }
    return candidate.getInterfaceSubclass() == XBOX_ONE_SUBCLASS && protocol == XBOX_ONE_PROTOCOL
        && candidate.getId() == 0;
  }

  private static UsbEndpoint findEndpoint(UsbInterface usbInterface, int direction) {
    for (int index = 0; index < usbInterface.getEndpointCount(); ++index) {
      if (usbInterface.getEndpoint(index).getDirection() == direction) {
        return usbInterface.getEndpoint(index);
      }
    }
    return null;
  }

  /** The release is given as 0: without the permission, Android has it only as a text whose meaning has changed. */
  void announce() {
    manager.HIDDeviceConnected(id, usbDevice.getDeviceName() + ":" + usbInterface.getId(), usbDevice.getVendorId(),
        usbDevice.getProductId(), serialNumber(), 0, usbDevice.getManufacturerName(), usbDevice.getProductName(),
        usbInterface.getId(), usbInterface.getInterfaceClass(), usbInterface.getInterfaceSubclass(),
        usbInterface.getInterfaceProtocol());
  }

  private String serialNumber() {
    try {
      return usbDevice.getSerialNumber();
    } catch (SecurityException notPermittedYet) {
      return null;
    }
  }

  /** Takes the interface from the system's own driver. */
  boolean open(UsbManager usb) {
    if (connection != null) {
      return true;
    }
    UsbDeviceConnection opened = usb.openDevice(usbDevice);
    if (opened == null) {
      return false;
    }
    if (!opened.claimInterface(usbInterface, true)) {
      opened.close();
      return false;
    }
    connection = opened;
    new Thread(() -> readReports(opened), "KIVHIDReader").start();
    return true;
  }

  /** No report is delivered after this. */
  void close() {
    UsbDeviceConnection closing = connection;
    if (closing == null) {
      return;
    }
    connection = null;
    closing.releaseInterface(usbInterface); // Ends the read that is waiting.
    inUse.writeLock().lock();
    try {
      closing.close();
    } finally {
      inUse.writeLock().unlock();
    }
  }

  private interface Transfer {
    int runOn(UsbDeviceConnection open);
  }

  /** The transfer's result, or -1 while the interface is closed. */
  private int run(Transfer transfer) {
    inUse.readLock().lock();
    try {
      UsbDeviceConnection open = connection;
      return open == null ? -1 : transfer.runOn(open);
    } finally {
      inUse.readLock().unlock();
    }
  }

  private void readReports(UsbDeviceConnection own) {
    byte[] packet = new byte[input.getMaxPacketSize()];
    Transfer readOne = open -> {
      int size = open == own ? open.bulkTransfer(input, packet, 0, packet.length, READ_TIMEOUT_MILLIS) : -1;
      if (size >= 0) {
        manager.HIDDeviceInputReport(id, size == packet.length ? packet : Arrays.copyOf(packet, size));
      }
      return size;
    };
    while (connection == own) {
      // A time-out looks like a device that has been pulled, whose reads fail at once until the system tells.
      if (run(readOne) < 0) {
        LockSupport.parkNanos(RETRY_PAUSE_NANOS);
      }
    }
  }

  int sendOutputReport(byte[] report) {
    if (output == null) {
      return exchange(UsbConstants.USB_DIR_OUT, SET_REPORT, OUTPUT_REPORT, report);
    }
    int skipped = bytesNotSent(report);
    int sent =
        run(open -> open.bulkTransfer(output, report, skipped, report.length - skipped, TRANSFER_TIMEOUT_MILLIS));
    return sent < 0 ? -1 : skipped + sent;
  }

  int sendFeatureReport(byte[] report) {
    return exchange(UsbConstants.USB_DIR_OUT, SET_REPORT, FEATURE_REPORT, report);
  }

  /** The request has the report's id in front and room for the reply. Null on failure. */
  byte[] getFeatureReport(byte[] request) {
    int size = exchange(UsbConstants.USB_DIR_IN, GET_REPORT, FEATURE_REPORT, request);
    return size < 0 ? null : Arrays.copyOf(request, size);
  }

  /** Moves a report over the control endpoint. Returns its size with the id, or -1. */
  private int exchange(int direction, int request, int reportType, byte[] report) {
    if (report.length == 0) {
      return -1;
    }
    int skipped = bytesNotSent(report);
    int value = reportType << 8 | report[0] & 0xFF;
    Transfer transfer = open -> {
      return open.controlTransfer(direction | CLASS_REQUEST_TO_INTERFACE, request, value, usbInterface.getId(), report,
          skipped, report.length - skipped, TRANSFER_TIMEOUT_MILLIS);
    };
    int moved = run(transfer);
    return moved < 0 ? -1 : skipped + moved;
  }

  /** The id 0 stands for a report that has none. An Xbox pad knows no ids, and its packets may well start with 0. */
  private int bytesNotSent(byte[] report) {
    boolean hasIds = usbInterface.getInterfaceClass() == UsbConstants.USB_CLASS_HID;
    return hasIds && report.length > 0 && report[0] == 0 ? 1 : 0;
  }
}
