/*
 * Offers the public HID calls on top of the PLATFORM_ back end. Opening wraps a back-end handle in
 * a KIV_hid_device and lists it; forward looks the device up there for each operation, so a closed
 * one is refused. Start-up is counted, and happens by itself on the first enumeration, opening or
 * change count. When an operation fails, the back end's message is converted to UTF-8 and becomes
 * this library's error.
 */
#include <cwchar>

#include "KIV_hid.h"
#include "KIV_iconv.h"
#include "base/support/failure.h"
#include "base/support/lock.h"
#include "base/support/open_list.h"
#include "base/timer/deadline.h"
#include "hid/backend.h"
#include "hid/device_info.h"

static_assert(sizeof(hid_device_info) == 80);

struct KIV_hid_device {
  hid_device_handle* handle;
  KIV_hid_device* next = nullptr;
};

namespace {

constexpr uint32_t kRescanIntervalMs = 3000;

// The back end cannot tell when devices change, so the count simply moves on at a steady pace.
struct ChangeCounter {
  // Never left at 0, as that is what KIV_hid_device_change_count gives on failure.
  uint32_t value = 1;
  kiv::RateLimit<kRescanIntervalMs> pace;
};

struct State {
  int init_count = 0;
  ChangeCounter changes;
  kiv::Mutex devices_lock;  // Never held across a call to the back end.
  kiv::OpenList<KIV_hid_device> devices;
};

constinit State state;

// The reference that this takes is dropped only by the application's next KIV_hid_exit.
bool ensureStarted() { return state.init_count > 0 || KIV_hid_init() == 0; }

KIV_hid_device* adopt(hid_device_handle* handle) {
  if (!handle) return nullptr;
  auto device = kiv::make<KIV_hid_device>(handle);
  if (!device) {
    // Nobody else knows the handle, so it would stay open for good.
    PLATFORM_hid_close(handle);
    return kiv::outOfMemory();
  }
  const kiv::ScopedLock lock(state.devices_lock);
  return state.devices.add(std::move(device));
}

hid_device_handle* handleOf(const KIV_hid_device* device) {
  const kiv::ScopedLock lock(state.devices_lock);
  // The pointer is followed only after the list is found to hold it.
  return state.devices.contains(device) ? device->handle : nullptr;
}

kiv::Owned<KIV_hid_device> withdraw(KIV_hid_device* device) {
  const kiv::ScopedLock lock(state.devices_lock);
  // Test and removal share one lock, so of two closes at once only one gets the device.
  return state.devices.contains(device) ? state.devices.remove(*device) : nullptr;
}

kiv::Failure invalidDevice() { return kiv::fail("Invalid device"); }

void takeOverError(hid_device_handle* handle) {
  const wchar_t* wide = PLATFORM_hid_error(handle);
  if (!wide) return;
  // Counts the terminator too, so the converted text ends with one: 5 characters of 4 bytes give
  // 24.
  const size_t size = (std::wcslen(wide) + 1) * sizeof(wchar_t);
  const kiv::Buffer<char> text(KIV_iconv_string("UTF-8", "WCHAR_T", reinterpret_cast<const char*>(wide), size));
  // Passed through %s, so that a percent sign in the message is not taken for a format.
  if (text) kiv::fail("%s", text.get());
}

// Arguments is deduced from the operation and from the values, so their types must agree exactly.
template <class... Arguments>
int forward(KIV_hid_device* device, int (*operation)(hid_device_handle*, Arguments...), Arguments... arguments) {
  hid_device_handle* handle = handleOf(device);
  if (!handle) return invalidDevice();
  const int result = operation(handle, arguments...);
  if (result < 0) takeOverError(handle);
  return result;
}

}  // namespace

int KIV_hid_init() {
  // The count rises only on success, so a failed start can be tried again.
  if (state.init_count == 0 && PLATFORM_hid_init() != 0) return kiv::failed();
  ++state.init_count;
  return 0;
}

int KIV_hid_exit() {
  // After two starts the first exit leaves 1 and gives 0; the second reaches the back end. Surplus
  // exits do nothing.
  if (state.init_count == 0 || --state.init_count > 0) return 0;
  state.changes = {};
  return PLATFORM_hid_exit();
}

uint32_t KIV_hid_device_change_count() {
  if (!ensureStarted()) return 0;
  ChangeCounter& changes = state.changes;
  // After 4,294,967,295 the count wraps to 0, which is skipped.
  if (changes.pace.pass() && ++changes.value == 0) changes.value = 1;
  return changes.value;
}

hid_device_info* KIV_hid_enumerate(uint16_t vendor_id, uint16_t product_id) {
  if (!ensureStarted()) return nullptr;
  // Released by the back end's own function, while the application frees its copies with
  // KIV_hid_free_enumeration.
  const kiv::Handle<hid_device_info, PLATFORM_hid_free_enumeration> found(
      PLATFORM_hid_enumerate(vendor_id, product_id));
  hid_device_info* copies = nullptr;
  // Points at the null that ends the list, so records are added at the end and keep the back end's
  // order.
  hid_device_info** link = &copies;
  for (const hid_device_info* info = found.get(); info; info = info->next) {
    *link = kiv::hid::copyInfo(*info).release();
    if (!*link) {
      KIV_hid_free_enumeration(copies);
      return kiv::outOfMemory();
    }
    link = &(*link)->next;
  }
  return copies;
}

KIV_hid_device* KIV_hid_open(uint16_t vendor_id, uint16_t product_id, const wchar_t* serial_number) {
  return ensureStarted() ? adopt(PLATFORM_hid_open(vendor_id, product_id, serial_number)) : nullptr;
}

KIV_hid_device* KIV_hid_open_path(const char* path, int exclusive) {
  // Checked first, so a null path does not start the back end.
  if (!path) return kiv::invalidParameter("path");
  return ensureStarted() ? adopt(PLATFORM_hid_open_path(path, exclusive)) : nullptr;
}

void KIV_hid_close(KIV_hid_device* device) {
  if (const auto closing = withdraw(device)) {
    PLATFORM_hid_close(closing->handle);
  } else {
    invalidDevice();
  }
}

int KIV_hid_write(KIV_hid_device* device, const uint8_t* data, size_t length) {
  return forward(device, PLATFORM_hid_write, data, length);
}

int KIV_hid_read_timeout(KIV_hid_device* device, uint8_t* data, size_t length, int milliseconds) {
  return forward(device, PLATFORM_hid_read_timeout, data, length, milliseconds);
}

int KIV_hid_read(KIV_hid_device* device, uint8_t* data, size_t length) {
  return forward(device, PLATFORM_hid_read, data, length);
}

int KIV_hid_set_nonblocking(KIV_hid_device* device, int nonblocking) {
  return forward(device, PLATFORM_hid_set_nonblocking, nonblocking);
}

int KIV_hid_send_feature_report(KIV_hid_device* device, const uint8_t* data, size_t length) {
  return forward(device, PLATFORM_hid_send_feature_report, data, length);
}

int KIV_hid_get_feature_report(KIV_hid_device* device, uint8_t* data, size_t length) {
  return forward(device, PLATFORM_hid_get_feature_report, data, length);
}

int KIV_hid_get_manufacturer_string(KIV_hid_device* device, wchar_t* text, size_t capacity) {
  return forward(device, PLATFORM_hid_get_manufacturer_string, text, capacity);
}

int KIV_hid_get_product_string(KIV_hid_device* device, wchar_t* text, size_t capacity) {
  return forward(device, PLATFORM_hid_get_product_string, text, capacity);
}

int KIV_hid_get_serial_number_string(KIV_hid_device* device, wchar_t* text, size_t capacity) {
  return forward(device, PLATFORM_hid_get_serial_number_string, text, capacity);
}

int KIV_hid_get_indexed_string(KIV_hid_device* device, int string_index, wchar_t* text, size_t capacity) {
  return forward(device, PLATFORM_hid_get_indexed_string, string_index, text, capacity);
}

// Has no effect, whatever the argument.
void KIV_hid_ble_scan(KIV_Bool /*active*/) {}
