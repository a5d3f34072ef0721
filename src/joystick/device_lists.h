// The lists that sort devices into wheels, sticks and throttles, and that keep unwanted ones out. They need the
// joystick lock; identity.h has the questions that drivers put to them.
#pragma once

#include <cstdint>

#include "KIV_joystick.h"

// Whether the device must not become a controller.
bool KIV_ShouldIgnoreController(const char* name, KIV_JoystickGUID guid);

namespace kiv::joystick {

void watchDeviceLists();
void freeDeviceLists();

bool isZeroCentered(uint16_t vendor, uint16_t product);

}  // namespace kiv::joystick
