/*
 * Describes two Valve pads by their scripts, reports and expected inputs. The Steam Controller's
 * messages are cut into numbered segments that a driver must join again, while the Steam Deck
 * sends each state as one report of 64 bytes. Both carry the same motion readings, but the
 * expected sign of the last rotation axis differs.
 */
#include "joystick/hidapi/rig/models.h"
#include "joystick/hidapi/rig/samples.h"

namespace kiv::test {

// Each segment has 2 bytes of header and 18 of the message. The second byte holds 0x80, the index
// and, on the last segment, 0x40: 48 bytes give 0x80, 0x81 and 0xC2. The message must not be
// empty, as the last segment is marked without a check.
std::vector<Bytes> steamSegments(const Bytes& message) {
  std::vector<Bytes> segments;
  for (size_t offset = 0; offset < message.size(); offset += 18) {
    Bytes segment = hex("03 80", 20);
    segment[1] |= segments.size();
    std::copy_n(&message[offset], std::min<size_t>(18, message.size() - offset), &segment[2]);
    segments.push_back(segment);
  }
  segments.back()[1] |= 0x40;
  return segments;
}

std::vector<Sample> valveSamples() {
  // 0.5, 1 and 1.5 g; 250, 500 and 1000 degrees a second.
  const std::string motion = " 00 20 00 40 00 60  00 10 00 20 00 40";
  // A reading of 16384 is 1 g. The readings 8192, 16384 and 24576 come out as x, negated z and y.
  const std::array<float, 3> acceleration = {4.903325f, 14.709975f, -9.80665f};
  std::vector<Bytes> controller_at_rest = steamSegments(hex("01 00 01 3C 01", 48));
  // This short message goes first because the button test flips bits in resting[0]. Bytes 4 to 6
  // of button_bytes are therefore places in this segment, after its two header bytes.
  controller_at_rest.insert(controller_at_rest.begin(), steamSegments(hex("14 00"))[0]);
  const Bytes deck_at_rest = hex("01 00 09 40", 64);
  return {
      {.label = "SteamController",
       .script = {.id = 0x28de'1106, .features = {{3, hex("03 C0 83 0A 01 06 11 00 00 0B 10 27 00 00", 20)}}},
       .name = "Steam Controller",
       .type = KIV_GAMECONTROLLERTYPE_UNKNOWN,
       .button_count = 17,
       .resting = controller_at_rest,
       .active = steamSegments(hex("01 00 01 3C 50 @8 80 40 12 64 FF @16 11 11 22 22 10 27 F0 D8 @28" + motion, 48)),
       .inputs = {{0, 6, 7},
                  {0x1111, ~0x2222, 13247, 6070, -254, 32766},
                  KIV_JOYSTICKPOWER_UNKNOWN,
                  {},
                  {{KIV_SENSORTYPE_ACCELEROMETER, acceleration},
                   {KIV_SENSORTYPE_GYROSCOPE, {4.3633f, 17.4533f, 8.7266f}}}},
       .button_bytes = {{4, "- - 10 9 3 1 2 0"}, {5, "- - - - 4 5 6 15"}, {6, "16 - - - - - 7 -"}}},
      {.label = "SteamDeck",
       .script = {.id = 0x28de'1205, .greeting = {deck_at_rest}},
       .name = "Steam Deck",
       .type = KIV_GAMECONTROLLERTYPE_UNKNOWN,
       .button_count = 20,
       .resting = {deck_at_rest},
       .active = {hex("01 00 09 40 @8 80 01 @14 04 @24" + motion + " @44 00 10 FF 7F 11 11 00 80 CC CC 22 22", 64)},
       .inputs = {{0, 11, 15},
                  {0x1111, 32767, -0x3334, -0x2222, -24576, 32766},
                  KIV_JOYSTICKPOWER_UNKNOWN,
                  {},
                  {{KIV_SENSORTYPE_ACCELEROMETER, acceleration},
                   {KIV_SENSORTYPE_GYROSCOPE, {4.3633f, 17.4533f, -8.7266f}}}},
       .button_bytes = {{8, "- - 10 9 3 1 2 0"},
                        {9, "11 14 13 12 4 5 6 19"},
                        {10, "18 - - - - - 7 -"},
                        {11, "- - 8"},
                        {13, "- 17 16"},
                        {14, "- - 15"}}},
  };
}

}  // namespace kiv::test
