/*
 * Simulates a Wii remote with its extensions and lists the reports and expected inputs for each
 * combination. The script answers register writes and reads, and remembers between requests
 * whether the Motion Plus is active, since that decides which identifier a read finds. The samples
 * then feed raw reports whose expected sensor values follow from the packed bits.
 */
#include <numbers>
#include <utility>

#include "base/support/bytes.h"
#include "joystick/hidapi/rig/models.h"
#include "joystick/hidapi/rig/samples.h"

namespace kiv::test {
namespace {

// An active Motion Plus takes the extension's place at 0xA400FE and answers there with its mode in
// the high byte, so mode 5 reads as 0x0505. While inactive it answers 0x0005 at the other address
// instead. No value means that the read fails.
std::optional<uint16_t> identifierAt(const WiiModel& model, uint32_t address) {
  const bool active = model.motion_plus && model.motion_plus_mode != 0;
  if (address == 0xA400FE) return active ? model.motion_plus_mode << 8 | 0x05 : model.extension;
  return model.motion_plus && !active ? std::optional<uint16_t>(0x0005) : std::nullopt;
}

void serveRegisters(FakePad& pad, WiiModel& model, const Bytes& request) {
  // The mask drops the first of the four address bytes, which leaves a 24-bit address.
  const uint32_t address = ByteView(request).be<uint32_t>(1) & 0xFFFFFF;
  if (request[0] == 0x16) {
    // The acknowledgement goes out before any status report that the same write causes.
    pad.send(hex("22 00 00 16 00"));
    if (address == 0xA600FE) model.motion_plus_mode = request[6];
    // The exchange switches the Motion Plus off and tells whether it was on, so a repeated write
    // gets no second status report. Byte 3 of that report says whether an extension remains.
    if (address == 0xA400F0 && std::exchange(model.motion_plus_mode, 0)) {
      pad.send(hex(model.extension ? "20 00 00 02 @6 FF" : "20 @6 FF"));
    }
  } else if (request[0] == 0x17) {
    const auto identifier = identifierAt(model, address);
    // Byte 3 holds the length less one in its high half and the error in its low half: 0x10 is two
    // bytes without error, 0xF7 ends in error 7. The identifier follows at bytes 6 and 7, high
    // byte first.
    Bytes reply = hex(identifier ? "21 00 00 10 00 FE" : "21 00 00 F7 00 FE", 22);
    storeBE(&reply[6], identifier.value_or(0));
    pad.send(reply);
  }
}

std::array<float, 3> inG(float x, float y, float z) { return {x * 9.80665f, y * 9.80665f, z * 9.80665f}; }

std::array<float, 3> inDegrees(float x, float y, float z) {
  constexpr float kRadians = std::numbers::pi_v<float> / 180;
  return {x * kRadians, y * kRadians, z * kRadians};
}

}  // namespace

// The lambda owns its copy of the model and is mutable, so a mode set by one request is still
// there for the next.
PadScript wiiRemote(WiiModel model) {
  return {.id = 0x057e'0306,
          .on_write = [model](FakePad& pad, const Bytes& request) mutable { serveRegisters(pad, model, request); }};
}

std::vector<Sample> wiiSamples() {
  // A stick's first reading is only taken as its centre.
  const auto twice = [](const Bytes& report) { return std::vector<Bytes>{report, report}; };
  // Each reading has its high eight bits in a byte of its own and its low bits among the buttons:
  // 0x98 * 4 + 3 = 611, where the 3 is bits 5 and 6 of 0x71.
  const std::string remote_in_use = "35 71 68 98 4D B2";  // Left, plus and A; readings of 611, 310 and 714.
  // The readings are taken from 512 at 100 to the g, and the axes change places: 611 gives x =
  // -0.99, 714 gives y = 2.02 and 310 gives z = -2.02.
  const auto remote_reading = std::pair{KIV_SENSORTYPE_ACCELEROMETER, inG(-0.99f, 2.02f, -2.02f)};
  // These bits are clear while a button is held, so the bytes rest at 0xFF. In the classic sample
  // 0xFB has only bit 2 clear, which is button 6. The Wii U Pro uses the same two lists at bytes 9
  // and 10.
  const std::vector<ButtonByte> pad_buttons = {{7, "- 10 6 5 4 9 12 14"}, {8, "11 13 - 2 0 3 1 -"}};
  // In the Motion Plus sample the rotation readings have 14 bits and rest at 8192. The first is
  // 0x3080 = 12416, or 4224 above rest; its slow bit is set, so 8192 counts are 440 degrees a
  // second and it gives 226.875. The other two are fast, with 8192 counts for 2000 degrees: 4160
  // gives -984.375 and 10272 gives -507.8125.
  return {
      {.label = "WiiRemote",
       .script = wiiRemote({}),
       .name = "Nintendo Wii Remote",
       .type = KIV_GAMECONTROLLERTYPE_UNKNOWN,
       .button_count = 26,
       .resting = {hex("35 00 00 80 80 80", 22)},
       .active = {hex(remote_in_use, 22), hex("20 11 08 00 00 00 40")},
       .inputs = {{1, 6, 13, 15, 19, 24}, {0, 0, 0, 0, 0, 0}, KIV_JOYSTICKPOWER_MEDIUM, {}, {remote_reading}}},
      {.label = "WiiNunchuk",
       .script = wiiRemote({kNunchuk}),
       .name = "Nintendo Wii Remote with Nunchuk",
       .type = KIV_GAMECONTROLLERTYPE_UNKNOWN,
       .button_count = 26,
       .resting = twice(hex("35 00 00 80 80 80  80 80 80 80 80 03", 22)),
       .active = {hex(remote_in_use + " 4F D7 B2 4E 99 E4", 22)},
       .inputs = {{1, 6, 9, 13, 15, 19, 24},
                  {-16384, -32768, 0, 0, 32767, 0},
                  KIV_JOYSTICKPOWER_UNKNOWN,
                  {},
                  {remote_reading, {KIV_SENSORTYPE_ACCELEROMETER_LEFT, inG(-1.005f, 0.515f, -0.99f)}}},
       .button_bytes = {{11, "- 9"}}},
      {.label = "WiiMotionPlusNunchuk",
       .script = wiiRemote({kNunchuk, true}),
       .name = "Nintendo Wii Remote with Nunchuk",
       .type = KIV_GAMECONTROLLERTYPE_UNKNOWN,
       .button_count = 26,
       .resting = {hex("35 00 00 80 80 80  80 80 80 80 81 0C", 22), hex("35 00 00 80 80 80  80 80 80 80 81 0C", 22),
                   hex("35 00 00 80 80 80  00 00 00 83 83 82", 22)},
       .active = {hex(remote_in_use + " 4F D7 B2 4E 99 F0", 22), hex(remote_in_use + " 80 40 20 C2 41 A2", 22)},
       .inputs = {{1, 6, 9, 13, 15, 19, 24},
                  {-16384, -32768, 0, 0, 32767, 0},
                  KIV_JOYSTICKPOWER_UNKNOWN,
                  {},
                  {remote_reading,
                   {KIV_SENSORTYPE_GYROSCOPE, inDegrees(-507.8125f, 226.875f, -984.375f)},
                   {KIV_SENSORTYPE_ACCELEROMETER_LEFT, inG(-1.01f, 0.51f, -0.99f)}}},
       .button_bytes = {{11, "? ? - 9"}}},
      {.label = "WiiClassic",
       .script = wiiRemote({kClassic}),
       .name = "Nintendo Wii Remote with Classic Controller",
       .type = KIV_GAMECONTROLLERTYPE_UNKNOWN,
       .button_count = 26,
       .resting = twice(hex("32 00 00  A0 20 10 00 FF FF", 11)),
       .active = {hex("32 00 08  ED 49 87 01 FB 6E", 11)},
       .inputs = {{0, 6, 11, 15}, {16383, 32767, 32767, 25485, 32767, -32768}},
       .button_bytes = {pad_buttons[0], pad_buttons[1], {1, "24 25 23 22 19 - -"}, {2, "18 17 16 15 20 - - 21"}}},
      {.label = "WiiUPro",
       .script = wiiRemote({kWiiUPro}),
       .name = "Nintendo Wii U Pro Controller",
       .type = KIV_GAMECONTROLLERTYPE_UNKNOWN,
       .button_count = 15,
       .resting = twice(hex("3D D0 07 D0 07 D0 07 D0 07 FF FF 4F", 22)),
       .active = {hex("3D F6 09 AA 05 15 09 E8 03 FB EB 2E", 22)},
       .inputs = {{0, 6, 8}, {16383, -8192, -16384, 32767, -32768, 32767}, KIV_JOYSTICKPOWER_MEDIUM},
       .button_bytes = {{9, pad_buttons[0].buttons}, {10, pad_buttons[1].buttons}, {11, "8 7"}}},
  };
}

}  // namespace kiv::test
