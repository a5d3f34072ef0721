// The connected devices, oldest first. A look-up gives the first match, which stays alive while the reference does.
#pragma once

#include <cstdint>

#include "hid/android/device.h"

namespace kiv::hid {

using DeviceRef = hid_device_ref<CHIDDevice>;

// Without memory the device stays unknown.
void addDevice(int device_id, InfoList info);

// Returns the device that it took off the list, if any.
DeviceRef removeDevice(int device_id);

DeviceRef FindDevice(int device_id);
DeviceRef findDeviceAt(const char* path);
DeviceRef findOwnerOf(const hid_device_handle* handle);

// The devices that match and are not to be ignored, newest first. An id of 0 matches all.
InfoList describeDevices(uint16_t vendor_id, uint16_t product_id);

}  // namespace kiv::hid
