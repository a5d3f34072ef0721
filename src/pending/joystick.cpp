// Back ends that report no devices.
#include <sys/system_properties.h>

#include <cstdlib>

#include "haptic/backend.h"
#include "hid/backend.h"
#include "joystick/driver.h"
#include "joystick/outside_calls.h"
#include "sensor/driver.h"

#define WEAK [[gnu::weak]]

// With a count of 0 there is no valid device index, so the members left null here have no device
// to be called for.
constexpr KIV_JoystickDriver kNoJoysticks = {
    .Init = [] { return 0; }, .GetCount = [] { return 0; }, .Detect = [] {}, .Quit = [] {}};

// A const object at namespace scope has internal linkage by default. The extern gives it external
// linkage, which a weak symbol needs so that a strong one can replace it.
WEAK extern const KIV_JoystickDriver Android_JoystickDriver = kNoJoysticks;
// Same pattern as kNoJoysticks: Init succeeds, the count is 0, and the remaining members are null.
constexpr KIV_SensorDriver kNoSensors = {
    .Init = [] { return 0; }, .GetCount = [] { return 0; }, .Detect = [] {}, .Quit = [] {}};
WEAK extern const KIV_SensorDriver Android_SensorDriver = kNoSensors;

// In these functions an empty pair of braces gives the zero of the return type: 0, false or a null
// pointer. Here it means that start-up succeeds.
WEAK int KIV_SYS_HapticInit() { return {}; }
WEAK void KIV_SYS_HapticQuit() {}
// No haptic devices, so there is no valid index to name or open.
WEAK int KIV_SYS_NumHaptics() { return {}; }
WEAK const char* KIV_SYS_HapticName(int index) { return {}; }
// Here 0 would be a valid device index, so -1 says that the mouse has no haptics.
WEAK int KIV_SYS_HapticMouse() { return -1; }
WEAK int KIV_SYS_HapticOpen(KIV_Haptic* haptic) { return {}; }
WEAK void KIV_SYS_HapticClose(KIV_Haptic* haptic) {}
// Zero means no, so a joystick is not offered as a haptic device.
WEAK int KIV_SYS_JoystickIsHaptic(KIV_Joystick* joystick) { return {}; }
WEAK int KIV_SYS_HapticOpenFromJoystick(KIV_Haptic* haptic, KIV_Joystick* joystick) { return {}; }
WEAK bool KIV_SYS_JoystickSameHaptic(KIV_Haptic* haptic, KIV_Joystick* joystick) { return {}; }
// Leaves the slot and the effect untouched. The haptic calls from here on return 0 and do no work.
WEAK int KIV_SYS_HapticNewEffect(KIV_Haptic* haptic, KIV_HapticEffectSlot* slot, const KIV_HapticEffect* effect) {
  return {};
}
WEAK int KIV_SYS_HapticUpdateEffect(KIV_Haptic* haptic, KIV_HapticEffectSlot* slot, const KIV_HapticEffect* effect) {
  return {};
}
WEAK int KIV_SYS_HapticRunEffect(KIV_Haptic* haptic, KIV_HapticEffectSlot* slot, uint32_t iterations) { return {}; }
WEAK int KIV_SYS_HapticStopEffect(KIV_Haptic* haptic, KIV_HapticEffectSlot* slot) { return {}; }
WEAK void KIV_SYS_HapticDestroyEffect(KIV_Haptic* haptic, KIV_HapticEffectSlot* slot) {}
WEAK int KIV_SYS_HapticGetEffectStatus(KIV_Haptic* haptic, KIV_HapticEffectSlot* slot) { return {}; }
WEAK int KIV_SYS_HapticSetGain(KIV_Haptic* haptic, int gain) { return {}; }
WEAK int KIV_SYS_HapticSetAutocenter(KIV_Haptic* haptic, int autocenter) { return {}; }
WEAK int KIV_SYS_HapticPause(KIV_Haptic* haptic) { return {}; }
WEAK int KIV_SYS_HapticUnpause(KIV_Haptic* haptic) { return {}; }
WEAK int KIV_SYS_HapticStopAll(KIV_Haptic* haptic) { return {}; }

// Start-up succeeds, so the absence of devices shows up as an empty enumeration and not as an
// error.
WEAK int PLATFORM_hid_init() { return {}; }
WEAK int PLATFORM_hid_exit() { return {}; }
// A null list is an empty one, which leaves the matching free call nothing to release.
WEAK hid_device_info* PLATFORM_hid_enumerate(uint16_t vendor_id, uint16_t product_id) { return {}; }
WEAK void PLATFORM_hid_free_enumeration(hid_device_info* devices) {}
// Null is the failed open. No handle is ever made here, so the calls below that take one have no
// state to work on.
WEAK hid_device_handle* PLATFORM_hid_open(uint16_t vendor_id, uint16_t product_id, const wchar_t* serial_number) {
  return {};
}
WEAK hid_device_handle* PLATFORM_hid_open_path(const char* path, int exclusive) { return {}; }
WEAK int PLATFORM_hid_write(hid_device_handle* handle, const uint8_t* data, size_t length) { return {}; }
// Returns at once and does not wait for the timeout. Zero is the count of bytes read.
WEAK int PLATFORM_hid_read_timeout(hid_device_handle* handle, uint8_t* data, size_t length, int milliseconds) {
  return {};
}
WEAK int PLATFORM_hid_read(hid_device_handle* handle, uint8_t* data, size_t length) { return {}; }
WEAK int PLATFORM_hid_set_nonblocking(hid_device_handle* handle, int nonblocking) { return {}; }
WEAK int PLATFORM_hid_send_feature_report(hid_device_handle* handle, const uint8_t* data, size_t length) { return {}; }
WEAK int PLATFORM_hid_get_feature_report(hid_device_handle* handle, uint8_t* data, size_t length) { return {}; }
WEAK void PLATFORM_hid_close(hid_device_handle* handle) {}
// The text calls return 0 and leave the caller's buffer unwritten.
WEAK int PLATFORM_hid_get_manufacturer_string(hid_device_handle* handle, wchar_t* text, size_t capacity) { return {}; }
WEAK int PLATFORM_hid_get_product_string(hid_device_handle* handle, wchar_t* text, size_t capacity) { return {}; }
WEAK int PLATFORM_hid_get_serial_number_string(hid_device_handle* handle, wchar_t* text, size_t capacity) { return {}; }
WEAK int PLATFORM_hid_get_indexed_string(hid_device_handle* handle, int string_index, wchar_t* text, size_t capacity) {
  return {};
}
// Null stands for no error text.
WEAK const wchar_t* PLATFORM_hid_error(hid_device_handle* handle) { return {}; }
