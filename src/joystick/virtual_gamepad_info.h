// The slot file, through which a launcher tells what real controller is behind each of its virtual gamepads:
//
//   [slot 0]
//   name=Steam Virtual Gamepad 1
//   VID=0x28de
//   PID=0x11ff
//   type=xboxone
//   handle=0x1234
//
// Everything here needs the joystick lock. A record lives until the file is loaded again.
#pragma once

#include <cstdint>

#include "KIV_gamecontroller.h"
#include "base/support/string.h"
#include "joystick/identity.h"

struct KIV_VirtualGamepadInfo {
  int slot = -1;
  uint64_t handle = 0;
  kiv::String name = {};
  uint16_t vendor = 0;
  uint16_t product = 0;
  KIV_GameControllerType type = KIV_GAMECONTROLLERTYPE_UNKNOWN;
};

void KIV_VirtualGamepadInfoStartup();
void KIV_VirtualGamepadInfoShutdown();

// Looks at the file at most every few seconds; true when it had changed and was loaded.
bool KIV_ReloadVirtualGamepadInfo();

const KIV_VirtualGamepadInfo* KIV_VirtualGamepadInfoForSlot(int slot);
const KIV_VirtualGamepadInfo* KIV_VirtualGamepadInfoForInstance(KIV_JoystickID instance_id);

namespace kiv::joystick {

// What the application is told about a device: its slot's record where there is one, else the device's own word.
const char* shownName(KIV_JoystickID instance_id, const char* own_name);
GuidInfo shownIds(KIV_JoystickID instance_id, const KIV_JoystickGUID& guid);
uint64_t steamHandleOf(KIV_JoystickID instance_id);

}  // namespace kiv::joystick
