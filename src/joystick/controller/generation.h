// Mappings for devices that the database does not know.
#pragma once

#include <optional>

#include "KIV_types.h"
#include "joystick/driver.h"

namespace kiv::controller {

// A line that is built without allocating; what does not fit is cut.
class MappingLine {
 public:
  void append(const char* format, ...) KIV_PRINTF(2, 3);
  const char* text() const { return text_; }

 private:
  char text_[1024] = "";
};

// From what a GUID tells of its driver and its device, where that is enough.
std::optional<MappingLine> generateMapping(const KIV_JoystickGUID& guid);

// From a driver's own description of a device.
MappingLine describeMapping(const char* name, const KIV_GamepadMapping& mapping);

}  // namespace kiv::controller
