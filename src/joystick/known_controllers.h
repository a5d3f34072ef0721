// The table of controllers that are known by their USB ids.
#pragma once

#include <span>

#include "joystick/controller_type.h"
#include "joystick/usb_ids.h"

namespace kiv::joystick {

struct KnownController {
  usb::DeviceId id;
  KIV_ControllerKind kind;
  const char* name = nullptr;  // Where the device's own is not fit to show.
};

// In the order of the ids.
std::span<const KnownController> knownControllers();

}  // namespace kiv::joystick
