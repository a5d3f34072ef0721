package android.hardware.usb;

import java.util.HexFormat;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.locks.LockSupport;
import org.kiv.host.Journal;

/** What is sent goes into the journal. A transfer on a connection that is closed, or being closed, is fatal. */
public class UsbDeviceConnection {
  public static final AtomicInteger hostOpenCount = new AtomicInteger();

  private static final long POLL_INTERVAL_NANOS = 250_000;

  private final UsbDevice device;
  private volatile boolean claimed;
  private volatile boolean closed;

  UsbDeviceConnection(UsbDevice device) {
    this.device = device;
    hostOpenCount.incrementAndGet();
  }

  /** The system's own driver has every interface, so it takes force. */
  public boolean claimInterface(UsbInterface usbInterface, boolean force) {
    claimed = force && device.hostAttached;
    return claimed;
  }

  public boolean releaseInterface(UsbInterface usbInterface) {
    claimed = false;
    return true;
  }

  public void close() {
    requireOpen();
    closed = true;
    hostOpenCount.decrementAndGet();
  }

  public int bulkTransfer(UsbEndpoint endpoint, byte[] buffer, int offset, int length, int timeoutMillis) {
    if (endpoint.getDirection() == UsbConstants.USB_DIR_OUT) {
      return send("usb out", buffer, offset, length);
    }
    long deadline = System.nanoTime() + timeoutMillis * 1_000_000L;
    do {
      LockSupport.parkNanos(POLL_INTERVAL_NANOS);
    } while (isUsable() && device.hostReport == null && System.nanoTime() < deadline);
    return receive(device.hostReport, buffer, offset, length);
  }

  public int controlTransfer(
      int requestType, int request, int value, int index, byte[] buffer, int offset, int length, int timeoutMillis) {
    if (requestType == 0xA1 && request == 1) { // A HID interface's "get report".
      return receive(device.hostFeatures.get(value), buffer, offset, length);
    }
    return send(
        String.format("usb control %02x %02x %04x %d:", requestType, request, value, index), buffer, offset, length);
  }

  private int send(String what, byte[] buffer, int offset, int length) {
    if (!isUsable()) {
      return -1;
    }
    Journal.note(what, HexFormat.ofDelimiter(" ").formatHex(buffer, offset, offset + length));
    return length;
  }

  private int receive(byte[] data, byte[] buffer, int offset, int length) {
    if (!isUsable() || data == null) {
      return -1;
    }
    int size = Math.min(data.length, length);
    System.arraycopy(data, 0, buffer, offset, size);
    return size;
  }

  private boolean isUsable() {
    requireOpen();
    return claimed && device.hostAttached;
  }

  private void requireOpen() {
    if (closed) {
      throw new IllegalStateException("The connection is closed");
    }
  }
}
