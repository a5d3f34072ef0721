// Simulated pads that hold up their end of a conversation.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>

#include "joystick/hidapi/rig/fake_hid.h"

namespace kiv::test {

struct SwitchModel {
  uint32_t id = 0x057e'2009;
  uint8_t type = 3;  // Its address is 0a-0b-0c-0d-0e-TYPE.
  bool bluetooth = false;
  int interface_number = 0;

  // Texts for hex(), by address; the rest is erased. As it comes, the sticks start with a travel of 700 each way about
  // 0x800, and the sensors have no offsets.
  std::map<uint32_t, std::string> flash;
  int ignored_subcommand = -1;
  std::optional<uint32_t> unreadable_address;
};

PadScript switchPad(SwitchModel model);

inline const SwitchModel kLeftJoyCon = {.id = 0x057e'2006, .type = 1, .bluetooth = true};
inline const SwitchModel kRightJoyCon = {.id = 0x057e'2007, .type = 2, .bluetooth = true};

// Full reports. In use, the sticks are at 350, 175, -350 and -525, the battery is half full, and the newest sample is
// 1000, 2000, 3000 for the accelerometer and a tenth of that for the gyroscope.
Bytes switchAtRest();
Bytes switchInUse(std::string_view buttons);

// A reading in the units of a pad without offsets.
std::array<float, 3> switchAcceleration(float x, float y, float z);
std::array<float, 3> switchRotation(float x, float y, float z);

struct WiiModel {
  std::optional<uint16_t> extension;  // Its identifier.
  bool motion_plus = false;
  uint8_t motion_plus_mode = 0;
};

inline constexpr uint16_t kNunchuk = 0x0000;
inline constexpr uint16_t kClassic = 0x0101;
inline constexpr uint16_t kWiiUPro = 0x0120;

// It serves its registers, but leaves status requests for the test to answer.
PadScript wiiRemote(WiiModel model);

// A message to or from a Steam Controller, in segments.
std::vector<Bytes> steamSegments(const Bytes& message);

}  // namespace kiv::test
