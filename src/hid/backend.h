// What the HID access layer needs of the platform's transport. Each function means what its KIV_hid_ namesake does.
#pragma once

#include "KIV_hid.h"

// The transport's own handle.
struct hid_device_handle;

extern "C" {
// Gives 0 on success; further KIV_hid_init calls are then just counted until PLATFORM_hid_exit.
KIV_API int PLATFORM_hid_init();
// Runs when the last counted start has been undone.
KIV_API int PLATFORM_hid_exit();
// The list belongs to the caller until it goes to PLATFORM_hid_free_enumeration; applications get
// copies of it.
KIV_API hid_device_info* PLATFORM_hid_enumerate(uint16_t vendor_id, uint16_t product_id);
KIV_API void PLATFORM_hid_free_enumeration(hid_device_info* devices);
// Null on failure. A handle from either open needs one PLATFORM_hid_close, even when the caller
// cannot make a device around it.
KIV_API hid_device_handle* PLATFORM_hid_open(uint16_t vendor_id, uint16_t product_id, const wchar_t* serial_number);
KIV_API hid_device_handle* PLATFORM_hid_open_path(const char* path, int exclusive);
// A result below 0, here as in the other calls that forward runs, makes the caller ask
// PLATFORM_hid_error at once.
KIV_API int PLATFORM_hid_write(hid_device_handle* handle, const uint8_t* data, size_t length);
KIV_API int PLATFORM_hid_read_timeout(hid_device_handle* handle, uint8_t* data, size_t length, int milliseconds);
KIV_API int PLATFORM_hid_read(hid_device_handle* handle, uint8_t* data, size_t length);
KIV_API int PLATFORM_hid_set_nonblocking(hid_device_handle* handle, int nonblocking);
KIV_API int PLATFORM_hid_send_feature_report(hid_device_handle* handle, const uint8_t* data, size_t length);
KIV_API int PLATFORM_hid_get_feature_report(hid_device_handle* handle, uint8_t* data, size_t length);
// KIV_hid_close takes its device off the list before this, so no new call reaches the handle
// through it.
KIV_API void PLATFORM_hid_close(hid_device_handle* handle);
KIV_API int PLATFORM_hid_get_manufacturer_string(hid_device_handle* handle, wchar_t* text, size_t capacity);
KIV_API int PLATFORM_hid_get_product_string(hid_device_handle* handle, wchar_t* text, size_t capacity);
KIV_API int PLATFORM_hid_get_serial_number_string(hid_device_handle* handle, wchar_t* text, size_t capacity);
KIV_API int PLATFORM_hid_get_indexed_string(hid_device_handle* handle, int string_index, wchar_t* text,
                                            size_t capacity);
// Why the last call on the handle failed, or null.
KIV_API const wchar_t* PLATFORM_hid_error(hid_device_handle* handle);
}
