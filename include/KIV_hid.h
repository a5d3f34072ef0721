/**
 * @file
 * Raw access to USB and Bluetooth HID devices.
 *
 * Different handles may be used from different threads; calls on one handle must not overlap with its close. The
 * functions that take no handle share state with the joystick drivers: while those run, call them under
 * KIV_LockJoysticks. A handle that is not open sets the error text and gives -1. The first byte of a report is its id,
 * 0 on devices that use none.
 */
#ifndef KIV_HID_H
#define KIV_HID_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** An open HID device. */
typedef struct KIV_hid_device KIV_hid_device;

/** One device of an enumeration. Any of its texts may be NULL. */
typedef struct hid_device_info {
  char* path;                   /**< What KIV_hid_open_path takes; UTF-8. */
  uint16_t vendor_id;           /**< USB vendor id. */
  uint16_t product_id;          /**< USB product id. */
  wchar_t* serial_number;       /**< The serial number. */
  uint16_t release_number;      /**< The device's release, in binary-coded decimal. */
  wchar_t* manufacturer_string; /**< Who made it. */
  wchar_t* product_string;      /**< What it calls itself. */
  uint16_t usage_page;          /**< The HID usage page, or 0. */
  uint16_t usage;               /**< The HID usage, or 0. */
  int interface_number;         /**< The USB interface. */
  int interface_class;          /**< That interface's class. */
  int interface_subclass;       /**< Its subclass. */
  int interface_protocol;       /**< Its protocol. */
  struct hid_device_info* next; /**< The next device, or NULL. */
} hid_device_info;

/** Starts HID access, or adds a reference to it. Functions that need it start it themselves. Returns 0 or -1. */
KIV_API int KIV_hid_init(void);

/** Drops one reference; the last one stops HID access. Returns 0 or -1. */
KIV_API int KIV_hid_exit(void);

/** Returns a number that changes whenever it is worth enumerating again, at most every three seconds; 0 on failure. */
KIV_API uint32_t KIV_hid_device_change_count(void);

/** Lists the devices with these ids, 0 meaning any, for KIV_hid_free_enumeration. Returns NULL for none and on failure.
 */
KIV_API hid_device_info* KIV_hid_enumerate(uint16_t vendor_id, uint16_t product_id);

/** Frees a list that KIV_hid_enumerate returned. */
KIV_API void KIV_hid_free_enumeration(hid_device_info* devices);

/** Opens the first device with these ids and this serial number (NULL for any), or returns NULL, as Android always
 * does. */
KIV_API KIV_hid_device* KIV_hid_open(uint16_t vendor_id, uint16_t product_id, const wchar_t* serial_number);

/** Opens an enumerated device, which may wait for the user's consent. Returns NULL on failure; see KIV_hid_close. */
KIV_API KIV_hid_device* KIV_hid_open_path(const char* path, int exclusive);

/** Closes a device and frees its handle. */
KIV_API void KIV_hid_close(KIV_hid_device* device);

/** Sends an output report. Returns the bytes sent, or -1. */
KIV_API int KIV_hid_write(KIV_hid_device* device, const uint8_t* data, size_t length);

/** Takes the next input report, waiting up to `milliseconds`. Returns its length, 0 when none came, or -1. */
KIV_API int KIV_hid_read_timeout(KIV_hid_device* device, uint8_t* data, size_t length, int milliseconds);

/** Takes the next input report; on Android this never waits. Returns its length, 0 when there is none, or -1. */
KIV_API int KIV_hid_read(KIV_hid_device* device, uint8_t* data, size_t length);

/** Chooses whether KIV_hid_read waits. Returns 0, or -1 where there is no choice, as on Android. */
KIV_API int KIV_hid_set_nonblocking(KIV_hid_device* device, int nonblocking);

/** Sends a feature report. Returns the bytes sent, or -1. */
KIV_API int KIV_hid_send_feature_report(KIV_hid_device* device, const uint8_t* data, size_t length);

/** Fetches the feature report whose id is in `data[0]`. Returns its length, or -1. */
KIV_API int KIV_hid_get_feature_report(KIV_hid_device* device, uint8_t* data, size_t length);

/** Copies the maker's name into `capacity` characters, the terminator included. Returns 0 or -1. */
KIV_API int KIV_hid_get_manufacturer_string(KIV_hid_device* device, wchar_t* text, size_t capacity);

/** Copies the product's name into `capacity` characters, the terminator included. Returns 0 or -1. */
KIV_API int KIV_hid_get_product_string(KIV_hid_device* device, wchar_t* text, size_t capacity);

/** Copies the serial number into `capacity` characters, the terminator included. Returns 0 or -1. */
KIV_API int KIV_hid_get_serial_number_string(KIV_hid_device* device, wchar_t* text, size_t capacity);

/** Copies a USB string descriptor into `capacity` characters, the terminator included. Returns 0 or -1. */
KIV_API int KIV_hid_get_indexed_string(KIV_hid_device* device, int string_index, wchar_t* text, size_t capacity);

/** Does nothing: Android finds Bluetooth devices without being asked to scan. */
KIV_API void KIV_hid_ble_scan(KIV_Bool active);

KIV_END_DECLS

#endif
