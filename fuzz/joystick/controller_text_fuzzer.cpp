// The same bytes serve as mapping file, mapping lines, device list and slot file, and then drive a controller.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "KIV.h"
#include "base/support/text.h"
#include "joystick/identity.h"
#include "joystick/virtual_gamepad_info.h"
#include "support/input.h"

using kiv::fuzz::require;

namespace {

constexpr int kAxes = 6;
constexpr int kButtons = 8;
constexpr int kMostLinesDriven = 8;

// Keeps one file in memory for the life of the process and returns the same path each time.
// Emptying it first keeps the end of a longer input from showing up behind a shorter one.
std::string pathOfFileWith(std::string_view contents) {
  static const int file = memfd_create("input", 0);
  require(ftruncate(file, 0) == 0 && pwrite(file, contents.data(), contents.size(), 0) == std::ssize(contents),
          "the input can be stored");
  return "/proc/self/fd/" + std::to_string(file);
}

// Takes over a string from the library, frees it and returns a copy. Null becomes an empty string,
// so a missing mapping can be compared like any other.
std::string adopt(char* text) {
  std::string copy = text ? text : "";
  KIV_free(text);
  return copy;
}

// Adds a line as a mapping and compares the state before and after. The text before the first
// comma names the GUID, or the whole line if it has no comma.
void addLine(const std::string& line) {
  const KIV_JoystickGUID guid = KIV_GUIDFromString(line.substr(0, line.find(',')).c_str());
  const std::string old_mapping = adopt(KIV_GameControllerMappingForGUID(guid));
  const int old_count = KIV_GameControllerNumMappings();
  const int result = KIV_GameControllerAddMapping(line.c_str());
  const int added = KIV_GameControllerNumMappings() - old_count;
  // A line that replaces a mapping, or is refused, must leave the count alone.
  require(added == 0 || (added == 1 && result == 1), "only a new mapping is counted");
  require(result >= 0 || adopt(KIV_GameControllerMappingForGUID(guid)) == old_mapping, "a refusal changes nothing");
}

// Gives the controller the line's name and elements, and moves every input from end to end.
void drive(KIV_GameController* controller, std::string_view line) {
  KIV_Joystick* joystick = KIV_GameControllerGetJoystick(controller);
  char guid[33];
  KIV_JoystickGetGUIDString(KIV_JoystickGetGUID(joystick), guid, sizeof guid);
  // Puts this controller's GUID in place of the line's own, as the mapping would otherwise belong
  // to another device.
  KIV_GameControllerAddMapping((guid + std::string(kiv::tail(line, line.find(',')))).c_str());
  // Ends with 0, so the next line starts with the inputs at rest.
  for (const int16_t value : {-32768, 32767, 0}) {
    for (int axis = 0; axis < kAxes; ++axis) KIV_JoystickSetVirtualAxis(joystick, axis, value);
    for (int button = 0; button < kButtons; ++button) KIV_JoystickSetVirtualButton(joystick, button, value > 0);
    // The low four bits are all set in 32767 and clear in the other two values, so the hat goes
    // from centred to all directions and back.
    KIV_JoystickSetVirtualHat(joystick, 0, value & 0xF);
    KIV_JoystickUpdate();
    for (int button = 0; button < KIV_CONTROLLERBUTTON_COUNT; ++button) KIV_GameControllerGetButton(controller, button);
    for (int axis = 0; axis < KIV_CONTROLLERAXIS_COUNT; ++axis) {
      const int position = KIV_GameControllerGetAxis(controller, axis);
      // Relies on the triggers coming last among the axes.
      require(axis < KIV_CONTROLLERAXIS_LEFTTRIGGER || position >= 0, "a trigger is never negative");
    }
  }
  // This must hold even if the line was refused above.
  require(adopt(KIV_GameControllerMapping(controller)).starts_with(guid), "an open controller has a mapping");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(data, data + size);
  const std::string path = pathOfFileWith(text);
  // The hints come before KIV_Init, so that starting up has to cope with whatever the files say.
  KIV_SetHint("KIV_GAMECONTROLLERCONFIG_FILE", path.c_str());
  KIV_SetHint("KIV_JOYSTICK_WHEEL_DEVICES", ("@" + path).c_str());
  KIV_SetHint("KIV_GAMECONTROLLERTYPE", text.c_str());
  KIV_SetHint("SteamVirtualGamepadInfo", path.c_str());
  require(KIV_Init(KIV_INIT_GAMECONTROLLER) == 0, "no file keeps controllers from starting");
  require(!KIV_VirtualGamepadInfoForSlot(-1), "no slot is negative");
  KIV_free(KIV_MakeJoystickName(1, 2, nullptr, text.substr(0, 256).c_str()));

  const int index = KIV_JoystickAttachVirtual(KIV_JOYSTICKTYPE_GAMECONTROLLER, kAxes, kButtons, 1);
  KIV_GameController* controller = KIV_GameControllerOpen(index);
  require(controller, "a virtual controller opens");
  int lines = 0;
  for (std::string_view rest = text; !rest.empty();) {
    const std::string line(kiv::takeUntil(rest, '\n'));
    addLine(line);
    // Each line is added, but only the first eight are driven, which bounds the work for an input
    // of many short lines.
    if (++lines <= kMostLinesDriven) drive(controller, line);
  }
  KIV_JoystickDetachVirtual(index);
  KIV_Quit();
  return 0;
}
