/*
 * Lists the Xbox pads, wired, wireless and over Bluetooth, with their reports and expected inputs.
 * The samples share a few strings of stick and trigger bytes, each placed after the header that
 * its kind of report needs. The stick positions are the same for all of them, though the encodings
 * differ, so the expected axes are shared too.
 */
#include "joystick/hidapi/rig/samples.h"

namespace kiv::test {

std::vector<Sample> xboxSamples() {
  // Sticks are signed and low byte first, with y inverted: CC CC is -0x3334 and BB BB becomes
  // ~0xBBBB, 0x4444. A trigger byte is spread over the whole range, so 0x40 gives 64 * 257 - 32768
  // = -16320.
  const std::vector<int> axes360 = {0x1111, ~0x2222, -0x3334, 0x4444, -16320, 16576};
  // Here triggers have ten bits: 0x0101 gives 257 * 64 - 32768 = -16320. The top reading, 0x03FF,
  // must reach 32767, although the same sum gives 32704.
  const std::vector<int> axes_one = {0x1111, ~0x2222, -0x3334, 0x4444, -16320, 32767};
  const std::string sticks = " 11 11 22 22 CC CC BB BB";
  // Follows a header of four bytes, the last of which is the number of bytes after it: 0x0E for
  // these 14. The leading space keeps the strings apart when they are joined.
  const std::string usb_state = " 14 11 01 01 FF 03" + sticks;
  // Sticks are unsigned around 0x8000 here and y isn't inverted: 0x9111 is 0x1111 and 0x5DDD is
  // ~0x2222. The last byte is the hat, whose 02 gives both buttons 11 and 14.
  const std::string bluetooth_state = "01 11 91 DD 5D CC 4C 44 C4 01 01 FF 03 02";
  const std::string bluetooth_rest = "01 00 80 00 80 00 80 00 80";
  // In usb_state 0x14 sets bits 2 and 4, buttons 6 and 0, and 0x11 sets bits 0 and 4, buttons 11
  // and 9. Button 5 isn't in these bytes: the Xbox One sample gets it from a separate 07 report.
  const std::vector<ButtonByte> usb_buttons = {{4, "- - 6 4 0 1 2 3"}, {5, "11 12 13 14 9 10 7 8"}};
  // A length in other_layouts is one at which a cut report is still fed to the driver, but its
  // effect on the inputs isn't compared.
  return {
      {.label = "Xbox360",
       .script = {.id = 0x045e'028e},
       .name = "Xbox 360 Controller",
       .type = KIV_GAMECONTROLLERTYPE_XBOX360,
       .button_count = 15,
       .resting = {hex("00 14", 20)},
       .active = {hex("00 14 11 81 40 C0" + sticks, 20)},
       .inputs = {{3, 6, 9, 11}, axes360, KIV_JOYSTICKPOWER_WIRED},
       .button_bytes = {{2, "11 12 13 14 6 4 7 8"}, {3, "9 10 5 - 0 1 2 3"}}},
      {.label = "Xbox360Wireless",
       .script = {.id = 0x045e'0719, .greeting = {hex("08 80")}},
       .name = "Xbox 360 Wireless Controller",
       .type = KIV_GAMECONTROLLERTYPE_XBOX360,
       .button_count = 15,
       .resting = {hex("00 01 00 F0 00 13", 29), hex("00 00 00 13 FF", 29)},
       .active = {hex("00 01 00 F0 00 13 11 81 40 C0" + sticks, 29), hex("00 0F 00 F0 @17 80", 29), hex("08 80")},
       .inputs = {{3, 6, 9, 11}, axes360, KIV_JOYSTICKPOWER_MEDIUM},
       .button_bytes = {{6, "11 12 13 14 6 4 7 8"}, {7, "9 10 5 - 0 1 2 3"}}},
      {.label = "XboxOne",
       .script = {.id = 0x045e'02ea, .greeting = {hex("02 20 01 1C", 32), hex("03 20 02 04", 8)}},
       .name = "Xbox One S Controller",
       .type = KIV_GAMECONTROLLERTYPE_XBOXONE,
       .button_count = 15,
       .resting = {hex("20 00 01 0E", 18), hex("07 20 01 02 00 5B")},
       .active = {hex("20 00 02 0E" + usb_state), hex("07 30 02 02 01 5B")},
       .inputs = {{0, 5, 6, 9, 11}, axes_one, KIV_JOYSTICKPOWER_WIRED},
       .button_bytes = usb_buttons},
      {.label = "XboxSeries",
       .script = {.id = 0x045e'0b12},
       .name = "Xbox Series X Controller",
       .type = KIV_GAMECONTROLLERTYPE_XBOXONE,
       .button_count = 16,
       .resting = {hex("20 00 01 2C", 48)},
       .active = {hex("20 00 02 2C" + usb_state + " 01 @22 01", 48)},
       .inputs = {{0, 6, 9, 11, 15}, axes_one, KIV_JOYSTICKPOWER_WIRED},
       .button_bytes = {{18, "-"}, {22, "15"}}},
      {.label = "XboxElite",
       .script = {.id = 0x045e'0b00},
       .name = "Xbox One Elite 2 Controller",
       .type = KIV_GAMECONTROLLERTYPE_XBOXONE,
       .button_count = 19,
       .resting = {hex("20 00 01 22", 38), hex("0C 00 01 11", 21), hex("20 00 01 22", 38)},
       .active = {hex("20 00 02 22" + usb_state + " 09", 38), hex("0C 00 02 11" + usb_state + " 09", 21)},
       .inputs = {{0, 6, 9, 11, 15, 18}, axes_one, KIV_JOYSTICKPOWER_WIRED},
       .button_bytes = {{18, "15 16 17 18"}},
       .other_layouts = {33}},
      {.label = "XboxOneBluetooth",
       .script = {.id = 0x045e'02e0},
       .name = "Xbox One S Controller",
       .type = KIV_GAMECONTROLLERTYPE_XBOXONE,
       .button_count = 15,
       .resting = {hex(bluetooth_rest, 16), hex("02 00"), hex("04 07")},
       .active = {hex(bluetooth_state + " 81 02"), hex("02 01"), hex("04 05")},
       .inputs = {{0, 5, 6, 8, 11, 14}, axes_one, KIV_JOYSTICKPOWER_MEDIUM},
       .button_bytes = {{14, "0 1 2 3 9 10 4 6"}, {15, "7 8"}}},
      {.label = "XboxSeriesBluetooth",
       .script = {.id = 0x045e'0b13},
       .name = "Xbox Series X Controller",
       .type = KIV_GAMECONTROLLERTYPE_XBOXONE,
       .button_count = 16,
       .resting = {hex(bluetooth_rest, 17)},
       .active = {hex(bluetooth_state + " 81 14 01")},
       .inputs = {{0, 4, 5, 10, 11, 14, 15}, axes_one},
       .button_bytes = {{14, "0 1 - 2 3 - 9 10"}, {15, "- - 4 6 5 7 8 -"}, {16, "15"}},
       .other_layouts = {16}},
  };
}

}  // namespace kiv::test
