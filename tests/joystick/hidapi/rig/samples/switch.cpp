/*
 * Builds scripted Switch pads, the reports they send and what a driver must make of them. A pad's
 * script answers the driver's writes from its model: subcommands, flash reads and, on USB, 0x80
 * commands. The report builders give a pad at rest and one in use, and switchSamples pairs these
 * with the expected buttons, axes, power and sensor values. Those values are worked out from the
 * report bytes, so the two must change together.
 */
#include <numbers>

#include "base/support/bytes.h"
#include "joystick/hidapi/rig/models.h"
#include "joystick/hidapi/rig/samples.h"

namespace kiv::test {
namespace {

// The 49-byte reply repeats the subcommand's number, byte 10 of the request, in its byte 14.
// Silence is a case of its own: a read of the unreadable address returns early, and the ignored
// subcommand has its reply built but not sent.
void answerSubcommand(FakePad& pad, const SwitchModel& model, const Bytes& packet) {
  Bytes reply = hex("21 @13 80", 49);
  reply[14] = packet[10];
  if (packet[10] == 0x02) {
    reply = patched(reply, "@19 0A 0B 0C 0D 0E");
    // The type ends the six bytes at 19 to 24. The 0x81 reply in switchPad gives the same six in
    // reverse order.
    reply[17] = reply[24] = model.type;
  } else if (packet[10] == 0x10) {
    const auto address = loadLE<uint32_t>(&packet[11]);
    if (address == model.unreadable_address) return;
    // The request's address and length fill bytes 15 to 19, and copy_n returns the place after
    // them, byte 20, where the data starts. Flash that the model doesn't list thus reads as 0xFF.
    // The length may be 29 at most, or the fill leaves the reply.
    std::fill_n(std::copy_n(&packet[11], 5, &reply[15]), packet[15], 0xFF);
    if (model.flash.contains(address)) reply = patched(reply, "@20 " + model.flash.at(address));
  }
  if (packet[10] != model.ignored_subcommand) pad.send(reply);
}

}  // namespace

// A block that the model already has at one of these addresses stays, as emplace doesn't replace
// it. Both blocks must be in before the lambda copies the model.
PadScript switchPad(SwitchModel model) {
  // Two 12-bit values share three bytes: E8 83 3E is 0x3E8 twice, 1000, and 00 08 80 is 0x800
  // twice, 2048. The sticks thus have their centre at 2048 and a range of 1000.
  model.flash.emplace(0x603D, "E8 83 3E 00 08 80 E8 83 3E  00 08 80 E8 83 3E E8 83 3E");
  // The offset counts from the start of the reply, where the block begins at byte 20, so @32 is
  // the block's byte 12. Its bytes 6 to 11 keep the 0xFF fill.
  model.flash.emplace(0x6020, "00 00 00 00 00 00 @32 00 00 00 00 00 00");
  const auto answer = [model](FakePad& pad, const Bytes& packet) {
    if (packet[0] == 0x01) answerSubcommand(pad, model, packet);
    if (packet[0] == 0x80 && packet[1] != 4 && !model.bluetooth) {
      pad.send({0x81, packet[1], 0, model.type, model.type, 0x0E, 0x0D, 0x0C, 0x0B, 0x0A});
    }
  };
  return {.id = model.id, .interface_number = model.interface_number, .on_write = answer};
}

Bytes switchAtRest() { return hex("30 00 80 @6 00 08 80 00 08 80 @17 01", 49); }

Bytes switchInUse(std::string_view buttons) {
  // The left stick's 5E F9 8A unpacks to 0x95E and 0x8AF, 350 and 175 above the centre of 2048.
  // The expected 16383 and -8192 are a half and an inverted quarter, so full scale is reached at
  // 700. Motion starts at byte 13 with 1000, 2000, 3000 for acceleration and 100, 200, 300 for
  // rotation.
  const Bytes state = hex("30 00 40 @6 5E F9 8A A2 36 5F 00  E8 03 D0 07 B8 0B 64 00 C8 00 2C 01 @25 05 @37 07 @48 01");
  return patched(state, "@3 " + std::string(buttons));
}

std::array<float, 3> switchAcceleration(float x, float y, float z) {
  constexpr float kScale = 9.80665f / 4096;
  return {x * kScale, y * kScale, z * kScale};
}

std::array<float, 3> switchRotation(float x, float y, float z) {
  constexpr float kScale = 936.0f / 13371 * std::numbers::pi_v<float> / 180;
  return {x * kScale, y * kScale, z * kScale};
}

std::vector<Sample> switchSamples() {
  // One triple serves both sensors because the acceleration readings in switchInUse are ten times
  // the rotation readings.
  const auto sensors = [](float x, float y, float z) {
    return std::map<KIV_SensorType, std::array<float, 3>>{
        {KIV_SENSORTYPE_ACCELEROMETER, switchAcceleration(10 * x, 10 * y, 10 * z)},
        {KIV_SENSORTYPE_GYROSCOPE, switchRotation(x, y, z)}};
  };
  const std::vector<int> axes = {16383, -8192, -16384, 24575, 32767, -32768};
  // The words name the buttons from bit 0 upwards, with a dash for none. In "48 21 82", 0x48 has
  // bits 3 and 6 set, which gives buttons 0 and 10.
  const std::vector<ButtonByte> whole_buttons = {
      {3, "3 2 1 0 - - 10 -"}, {4, "4 6 8 7 5 15"}, {5, "12 11 14 13 - - 9 -"}};
  const auto classic = [&](const char* label, uint32_t id, uint8_t type, const char* name) {
    return Sample{.label = label,
                  .script = switchPad({.id = id, .type = type, .bluetooth = true}),
                  .name = name,
                  .type = KIV_GAMECONTROLLERTYPE_UNKNOWN,
                  .button_count = 20,
                  .resting = {switchAtRest()},
                  .active = {switchInUse("08 02 82")},
                  .inputs = {{0, 6, 11}, axes, KIV_JOYSTICKPOWER_MEDIUM}};
  };
  // Each Joy-Con's active report also sets all bits of the other half's button byte, which must
  // have no effect. Their sticks are expected turned, with the axes swapped.
  return {
      {.label = "SwitchPro",
       .script = switchPad({}),
       .name = "Nintendo Switch Pro Controller",
       .type = KIV_GAMECONTROLLERTYPE_SWITCHPRO,
       .button_count = 20,
       .resting = {switchAtRest()},
       .active = {patched(switchInUse("48 21 82"), "@2 41")},
       .inputs = {{0, 4, 10, 11, 15}, axes, KIV_JOYSTICKPOWER_WIRED, {}, sensors(-200, 300, -100)},
       .button_bytes = whole_buttons},
      {.label = "SwitchProBluetooth",
       .script = switchPad({.bluetooth = true}),
       .name = "Nintendo Switch Pro Controller",
       .type = KIV_GAMECONTROLLERTYPE_SWITCHPRO,
       .button_count = 20,
       .resting = {hex("3F 00 00 08 00 80 00 80 00 80 00 80")},
       .active = {hex("3F 42 21 03 01 A0 01 70 FF FF 01 10")},
       .inputs = {{0, 4, 12, 14, 15},
                  {16386, -8189, 32767, -32768, 32767, -32768},
                  KIV_JOYSTICKPOWER_UNKNOWN,
                  {},
                  sensors(0, 0, 0)},
       .button_bytes = {{1, "1 0 3 2 9 10 - -"}, {2, "4 6 7 8 5 15"}}},
      {.label = "SwitchInputOnly",
       .script = {.id = 0x0f0d'00c1},
       .name = "Maker Pad",
       .type = KIV_GAMECONTROLLERTYPE_SWITCHPRO,
       .button_count = 20,
       .resting = {hex("00 00 08 80 80 80 80")},
       .active = {hex("21 02 07 10 20 30 F0")},  // It starts like another pad's reply to a subcommand.
       .inputs = {{3, 6, 10, 11, 13}, {-28656, -24544, -20432, 28912, -32768, -32768}, KIV_JOYSTICKPOWER_WIRED},
       .button_bytes = {{0, "3 1 0 2 9 10 - -"}, {1, "4 6 7 8 5 15"}}},
      {.label = "JoyConLeft",
       .script = switchPad(kLeftJoyCon),
       .name = "Nintendo Switch Joy-Con (L)",
       .type = KIV_GAMECONTROLLERTYPE_JOYCONLEFT,
       .button_count = 20,
       .resting = {switchAtRest()},
       .active = {switchInUse("FF 01 81")},
       .inputs = {{0, 6, 19}, {-8192, -16384, 0, 0, 0, 0}, KIV_JOYSTICKPOWER_MEDIUM, {}, sensors(-100, 300, 200)},
       .button_bytes = {{4, "6 - - 7 - 5"}, {5, "0 3 2 1 10 9 17 19"}}},
      {.label = "JoyConRight",
       .script = switchPad(kRightJoyCon),
       .name = "Nintendo Switch Joy-Con (R)",
       .type = KIV_GAMECONTROLLERTYPE_JOYCONRIGHT,
       .button_count = 20,
       .resting = {switchAtRest()},
       .active = {switchInUse("82 02 FF")},
       .inputs = {{0, 6, 18}, {-24576, -16384, 0, 0, 0, 0}, KIV_JOYSTICKPOWER_MEDIUM, {}, sensors(100, -300, 200)},
       .button_bytes = {{3, "2 0 3 1 10 9 16 18"}, {4, "- 6 7 - 5 -"}}},
      classic("Nes", 0x057e'2007, 9, "Nintendo NES Controller (L)"),
      classic("Snes", 0x057e'2017, 11, "Nintendo SNES Controller"),
      classic("N64", 0x057e'2019, 3, "Nintendo N64 Controller"),
      classic("Genesis", 0x057e'201e, 13, "Nintendo SEGA Genesis Controller"),
  };
}

}  // namespace kiv::test
