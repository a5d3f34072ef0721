// The HID back end, over the devices that Java announces.
#include "hid/backend.h"

#include "KIV_string.h"
#include "KIV_timer.h"
#include "hid/android/device_list.h"
#include "hid/android/manager.h"

using namespace kiv::hid;

namespace {

// Serves HID calls by finding the device behind a handle. Reads, writes, feature reports and
// string queries look it up by the handle's id at the start of the call, and give -1 when it is
// not found. A handle is shared: opening a device that is already open raises the handle's count,
// and the last close gives it up, even if the device has left the list by then.
constinit kiv::Mutex open_lock;  // Of the open counts and the freeing of handles. Taken before the list's lock.

// The device for an operation on a caller's buffer; none when either is missing.
DeviceRef deviceFor(const hid_device_handle* handle, const void* buffer, size_t length) {
  // A null buffer is accepted when the length is 0.
  return handle && (buffer || length == 0) ? FindDevice(handle->device_id) : DeviceRef();
}

// `string` picks the field of the device's info to copy. Text that exceeds the capacity is cut
// short.
int copyString(const hid_device_handle* handle, wchar_t* hid_device_info::*string, wchar_t* text, size_t capacity) {
  const DeviceRef device = deviceFor(handle, text, capacity);
  if (!device) return -1;
  KIV_wcslcpy(text, device->GetInfo().*string, capacity);
  return 0;
}

}  // namespace

int PLATFORM_hid_init() { return manager::start() ? 0 : -1; }

int PLATFORM_hid_exit() { return 0; }

hid_device_info* PLATFORM_hid_enumerate(uint16_t vendor_id, uint16_t product_id) {
  // The caller now owns the list and gives it back through PLATFORM_hid_free_enumeration.
  return describeDevices(vendor_id, product_id).release();
}

void PLATFORM_hid_free_enumeration(hid_device_info* devices) { KIV_hid_free_enumeration(devices); }

// Opening by vendor and product is not offered; a caller enumerates and then opens by path.
hid_device_handle* PLATFORM_hid_open(uint16_t, uint16_t, const wchar_t*) { return nullptr; }

hid_device_handle* PLATFORM_hid_open_path(const char* path, int /*exclusive*/) {
  const DeviceRef device = path ? findDeviceAt(path) : DeviceRef();
  if (!device) return nullptr;
  // Held through BOpen below, whereas open_lock is released before it. A second thread opening the
  // same device waits here, then finds the handle and shares it. Without the turn, both could find
  // no handle and both call BOpen.
  const kiv::ScopedLock turn(device->GetOpenTurn());
  {
    const kiv::ScopedLock lock(open_lock);
    if (findDeviceAt(path).get() != device.get()) return nullptr;  // It has left, and its handle may be freed.
    if (hid_device_handle* shared = device->GetHandle()) {
      ++shared->open_count;
      return shared;
    }
  }
  return device->BOpen() ? device->GetHandle() : nullptr;
}

void PLATFORM_hid_close(hid_device_handle* handle) {
  const kiv::ScopedLock lock(open_lock);
  // Other users still hold the handle while the count stays above 0.
  if (!handle || --handle->open_count > 0) return;
  // Not by its id, which may be another device's by now.
  if (const DeviceRef device = findOwnerOf(handle)) {
    device->Close(true);
  } else {
    // The device has gone, so no owner is left to free the handle.
    kiv::destroy(handle);
  }
}

int PLATFORM_hid_write(hid_device_handle* handle, const uint8_t* data, size_t length) {
  const DeviceRef device = deviceFor(handle, data, length);
  return device ? device->SendOutputReport(data, length) : -1;
}

int PLATFORM_hid_read_timeout(hid_device_handle* handle, uint8_t* data, size_t length, int milliseconds) {
  const DeviceRef device = deviceFor(handle, data, length);
  if (!device) return -1;
  int count = device->GetInput(data, length);
  // A timeout of 0 or less means a single try without waiting.
  if (count > 0 || milliseconds <= 0) return count;
  const uint64_t deadline = KIV_GetTicks64() + milliseconds;
  // Tries at least once more, pausing about a millisecond before each try. Only a count of 0 keeps
  // it waiting: a negative one ends the loop, and running out of time returns 0.
  do {
    KIV_Delay(1);
    count = device->GetInput(data, length);
  } while (count == 0 && KIV_GetTicks64() < deadline);
  return count;
}

int PLATFORM_hid_read(hid_device_handle* handle, uint8_t* data, size_t length) {
  return PLATFORM_hid_read_timeout(handle, data, length, 0);
}

// There is no mode to switch: PLATFORM_hid_read does not wait, and PLATFORM_hid_read_timeout takes
// its wait from the caller.
int PLATFORM_hid_set_nonblocking(hid_device_handle*, int) { return -1; }

int PLATFORM_hid_send_feature_report(hid_device_handle* handle, const uint8_t* data, size_t length) {
  const DeviceRef device = deviceFor(handle, data, length);
  return device ? device->SendFeatureReport(data, length) : -1;
}

int PLATFORM_hid_get_feature_report(hid_device_handle* handle, uint8_t* data, size_t length) {
  const DeviceRef device = deviceFor(handle, data, length);
  return device ? device->GetFeatureReport(data, length) : -1;
}

int PLATFORM_hid_get_manufacturer_string(hid_device_handle* handle, wchar_t* text, size_t capacity) {
  return copyString(handle, &hid_device_info::manufacturer_string, text, capacity);
}

int PLATFORM_hid_get_product_string(hid_device_handle* handle, wchar_t* text, size_t capacity) {
  return copyString(handle, &hid_device_info::product_string, text, capacity);
}

int PLATFORM_hid_get_serial_number_string(hid_device_handle* handle, wchar_t* text, size_t capacity) {
  return copyString(handle, &hid_device_info::serial_number, text, capacity);
}

int PLATFORM_hid_get_indexed_string(hid_device_handle*, int, wchar_t*, size_t) { return -1; }

const wchar_t* PLATFORM_hid_error(hid_device_handle*) { return nullptr; }
