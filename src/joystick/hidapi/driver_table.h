// Which driver a device gets, and the hints that have a say in it. Needs the joystick lock.
#pragma once

#include "KIV_hints.h"
#include "joystick/hidapi/device_driver.h"

// The family of a device, going by its USB interface where that tells more than its ids.
KIV_GameControllerType HIDAPI_GuessControllerType(const char* name, const kiv::hidapi::DeviceIds& ids);

// The driver for the device, or null.
const HIDAPI_DeviceDriver* HIDAPI_FindDeviceDriver(HIDAPI_Device& device);

namespace kiv::hidapi {

// Visits every hint that switches a driver, once each.
void forEachDriverKey(void (*visit)(const char* key, void* context), void* context);

// Reads those hints. The answers below hold until the next time.
void evaluateDriverKeys();
bool anyDriverEnabled();
bool isEnabled(const HIDAPI_DeviceDriver& driver);

// The first enabled driver that wants the candidate, or null.
const HIDAPI_DeviceDriver* firstDriverFor(const Candidate& candidate);

}  // namespace kiv::hidapi
