// What other joystick drivers may ask of the HIDAPI driver. Its calls for the joystick core are in joystick/driver.h.
#pragma once

#include <cstdint>

// Whether a HID driver has taken this controller, so that it should not become a second joystick. Starts the driver
// and scans if need be, which lets go of the joystick lock while a device opens. `name` may be null.
bool HIDAPI_HandlesDevice(uint16_t vendor, uint16_t product, uint16_t version, const char* name);
