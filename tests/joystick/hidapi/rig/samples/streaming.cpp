// The controllers of the streaming services and boxes: Stadia, Luna and SHIELD.
#include "joystick/hidapi/rig/samples.h"

namespace kiv::test {

// The active states show how the layouts differ. In the first sample, 0x40 and 0xC0 are expected
// as -16513 and 16512 on a stick but as -16320 and 16576 on a trigger, so the two are scaled
// differently. The Bluetooth sample has triggers of ten bits with unrelated bits set above them:
// 0xFD01 must count as 0x101, or 257 of 1023, which gives -16304. Its button 5 and its battery
// level come in reports 02 and 04, so all three active reports are needed to reach the expected
// inputs.
std::vector<Sample> streamingSamples() {
  // Four little-endian values centred on 0x8000: the first is 0x9111, which gives 0x1111, and the
  // second 0x5DDD, which gives -0x2223. High and low bytes differ, so a swapped pair shows.
  const std::string shield_sticks = " 11 91 DD 5D CC 4C 44 C4";
  // The last two are the triggers, which follow the sticks in both layouts, though not directly in
  // the second: 0x4001 - 0x8000 is -16383.
  const std::vector<int> shield_axes = {0x1111, -0x2223, -0x3334, 0x4444, -16383, 32767};
  return {
      {.label = "Stadia",
       .script = {.id = 0x18d1'9400},
       .name = "Google Stadia Controller",
       .type = KIV_GAMECONTROLLERTYPE_GOOGLESTADIA,
       .button_count = 17,
       .resting = {hex("03 08 00 00 80 80 80 80 00 00")},
       .active = {hex("03 01 22 40 00 FF 40 C0 40 C0")},
       .inputs = {{0, 6, 11, 14, 16}, {-32768, 32767, -16513, 16512, -16320, 16576}, KIV_JOYSTICKPOWER_WIRED},
       .button_bytes = {{2, "15 16 - - 5 6 4 8"}, {3, "7 10 9 3 2 1 0 -"}}},
      {.label = "Luna",
       .script = {.id = 0x1949'0419},
       .name = "Amazon Luna Controller",
       .type = KIV_GAMECONTROLLERTYPE_AMAZONLUNA,
       .button_count = 16,
       .resting = {hex("01 00 00 0F 7F 7F 7F 7F 00 00")},
       .active = {hex("01 81 02 05 10 FF 40 C0 40 C0")},
       .inputs = {{0, 6, 12, 13, 15}, {-28656, 32767, -16320, 16576, -16320, 16576}, KIV_JOYSTICKPOWER_FULL},
       .button_bytes = {{1, "0 1 2 3 9 10 4 6"}, {2, "5 15 7 8 -"}}},
      {.label = "LunaBluetooth",
       .script = {.id = 0x0171'0419},
       .name = "Amazon Luna Controller",
       .type = KIV_GAMECONTROLLERTYPE_AMAZONLUNA,
       .button_count = 16,
       .resting = {hex("01 00 7F 00 7F 00 7F 00 7F", 17), hex("02 00"), hex("04 FF")},
       .active = {hex("01 00 10 00 FF 00 40 00 C0 01 FD FF 03 06 01 08 02"), hex("02 01"), hex("04 80")},
       .inputs = {{0, 5, 6, 12, 13, 15}, {-28656, 32767, -16320, 16576, -16304, 32767}, KIV_JOYSTICKPOWER_MEDIUM},
       .button_bytes = {{14, "0 1 - 2 3 - 9 10"}, {15, "- - - 6 - 7 8 -"}, {16, "4 15 -"}},
       .other_layouts = {10}},
      {.label = "ShieldWithTouchpad",
       .script = {.id = 0x0955'7210},
       .name = "NVIDIA SHIELD Controller",
       .type = KIV_GAMECONTROLLERTYPE_NVIDIASHIELD,
       .button_count = 19,
       .resting = {hex("01 00 00 08 00 80 00 80 00 80 00 80", 16), hex("02 80", 5)},
       .active = {hex("01 01 0A 02" + shield_sticks + " 01 40 FF FF"), hex("02 01 84 00 47")},
       .inputs = {{0, 6, 14, 16, 18}, shield_axes, KIV_JOYSTICKPOWER_WIRED, {{0.25f, 1.0f / 3}}},
       .button_bytes = {{1, "0 1 2 3 9 10 7 8"}, {2, "- 6 - 18 17 5 4 15"}}},
      {.label = "Shield",
       .script = {.id = 0x0955'7214},
       .name = "NVIDIA SHIELD Controller",
       .type = KIV_GAMECONTROLLERTYPE_NVIDIASHIELD,
       .button_count = 16,
       .resting = {hex("01 00 08 @9 00 80 00 80 00 80 00 80", 23), hex("03 3A 00 00"), hex("03 07 @5 05")},
       .active = {hex("01 00 02 01 01 @9" + shield_sticks + " 01 00 01 40 FF FF"), hex("03 07 @5 03")},
       .inputs = {{0, 6, 14, 15}, shield_axes, KIV_JOYSTICKPOWER_MEDIUM},
       .button_bytes = {{3, "0 1 2 3 9 10 7 8"}, {4, "6 -"}, {17, "15 4 5 -"}},
       .other_layouts = {16}},
  };
}

}  // namespace kiv::test
