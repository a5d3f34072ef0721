/*
 * Describes two devices that deliver the same inputs through different layouts. The first sends
 * its resting state whenever a write starts with 0x13; the second answers no writes.
 */
#include "joystick/hidapi/rig/samples.h"

namespace kiv::test {

// The second layout holds the vertical axes upside down and swaps the right stick's pair: its 0x37
// counts as 255 - 55 = 200, the first one's 0xC8.
std::vector<Sample> gameCubeSamples() {
  // The lambda captures this by copy because the script outlives the function.
  const Bytes one_pad = hex("21 14 00 00 80 80 80 80 28 28", 37);
  return {
      {.label = "GameCube",
       .script = {.id = 0x057e'0337,
                  .on_write =
                      [=](FakePad& pad, const Bytes& report) {
                        if (report[0] == 0x13) pad.send(one_pad);
                      }},
       .name = "Nintendo GameCube Controller",
       .type = KIV_GAMECONTROLLERTYPE_UNKNOWN,
       .button_count = 12,
       .resting = {one_pad},
       .active = {hex("21 14 81 09 3C C8 54 AC FF 80", 37)},
       .inputs = {{0, 7, 8, 11}, {-25320, 26809, -16384, 16383, 32767, 0}, KIV_JOYSTICKPOWER_WIRED},
       .button_bytes = {{2, "0 2 1 3 4 5 6 7"}, {3, "8 9 10 11 -"}}},
      {.label = "GameCubePcMode",
       .script = {.id = 0x0079'1846},
       .name = "Nintendo GameCube Controller",
       .type = KIV_GAMECONTROLLERTYPE_UNKNOWN,
       .button_count = 12,
       .resting = {hex("04 00 00 80 7F 7F 80 28 28", 10)},
       .active = {hex("04 12 12 3C 37 53 54 FF 80", 10)},
       .inputs = {{0, 7, 8, 11}, {-25320, 26809, -16384, 16383, 32767, 0}, KIV_JOYSTICKPOWER_WIRED},
       .button_bytes = {{1, "1 0 2 3 11 10 - 9"}, {2, "- 8 - - 7 5 6 4"}}},
  };
}

}  // namespace kiv::test
