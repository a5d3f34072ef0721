/*
 * Builds the samples of three pad generations from shared pieces of report text. Sticks, motion
 * data, fingers and calibration are written once as hex strings and joined with the header and
 * padding of each connection, so that one state can be expected to give the same inputs through
 * several layouts. The expected axes come from the same bytes by way of axesOf(), and Bluetooth
 * reports pass through withInputCrc() last, since any later change would spoil their checksum.
 */
#include <numbers>

#include "base/support/bytes.h"
#include "joystick/hidapi/rig/samples.h"

namespace kiv::test {
namespace {

// The checksum starts with a header byte that is not part of the report, then runs over all but
// the last four bytes, which receive it in little-endian order. In a report of 78 bytes it covers
// 74 and lands at 74 to 77.
Bytes withCrc(uint8_t header, Bytes report) {
  // Without this, the subtraction below would wrap around for a shorter report.
  if (report.size() < 4) return report;
  const size_t covered = report.size() - 4;
  storeLE(&report[covered], KIV_crc32(KIV_crc32(0, &header, 1), report.data(), covered));
  return report;
}

constexpr float kG = 9.80665f;
// Expected rotation is in radians per second, so figures in degrees are multiplied by this.
constexpr float kDegree = std::numbers::pi_v<float> / 180;

// Multiplying by 257 spreads a byte over the full 16-bit range: 0 gives -32768 and 255 gives
// 32767. A centred 0x80 gives 128, not 0.
std::vector<int> axesOf(std::string_view bytes) {
  std::vector<int> axes;
  for (const uint8_t byte : hex(bytes)) axes.push_back(byte * 257 - 32768);
  return axes;
}

// The values in `axes` differ from one another, so a pressure byte taken from the wrong place
// shows. In the first sample the acceleration is big-endian around 511 with 113 to the g: 0x0270
// is 624, or 1 g. The last pair, 737, becomes the second reading, -2 g. The clone has no analog
// triggers here: bit 2 of its byte 5 puts the left one at 32767.
std::vector<Sample> ps3Samples() {
  const auto axes = axesOf("10 20 D0 E0 40 C0 A0 A1 A2 A3 A4 A5 A6 A7 A8 A9");
  const PadScript sony = {.id = 0x054c'0268, .features = {{0xF2, hex("F2", 17)}, {0xF5, hex("01", 8)}}};
  // The third byte of answer 0x03 differs by generation: 0x26 here, 0x27 and 0x28 in the
  // third-party samples further down, which share one device id.
  const PadScript other = {.id = 0x0f0d'0009, .features = {{0x03, hex("03 00 26", 8)}}};
  return {
      {.label = "Ps3",
       .script = sony,
       .name = "PS3 Controller",
       .type = KIV_GAMECONTROLLERTYPE_PS3,
       .button_count = 15,
       .resting = {hex("01 @6 80 80 80 80", 49)},
       .active = {hex("01 00 11 44 01 00 10 20 D0 E0 @14 A6 A9 A7 A8 40 C0 A4 A5 A3 A1 A0 A2 @41 02 70 01 8E 02 E1",
                      49)},
       .inputs = {{0, 4, 5, 9, 11}, axes, KIV_JOYSTICKPOWER_WIRED, {}, {{1, {kG, -2 * kG, kG}}}},
       .button_bytes = {{2, "4 7 8 6 11 14 12 13"}, {3, "- - 9 10 3 1 0 2"}, {4, "5"}},
       .other_layouts = {7}},
      {.label = "Ps3Clone",
       .script = {.id = 0x2563'0523, .features = sony.features},
       .name = "PS3 Controller",
       .type = KIV_GAMECONTROLLERTYPE_PS3,
       .button_count = 15,
       .resting = {hex("80 80 80 80 08 00 00")},
       .active = {hex("D0 E0 10 20 43 15 00")},
       .inputs = {{0, 4, 9, 12, 14},
                  {axes[0], axes[1], axes[2], axes[3], 32767, -32768, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                  KIV_JOYSTICKPOWER_WIRED,
                  {},
                  {{1, {}}}},
       .button_bytes = {{4, "? ? ? ? 3 1 0 2"}, {5, "9 10 - - 4 6 7 8"}}},
      {.label = "Ps3ThirdParty",
       .script = other,
       .name = "Maker Pad",
       .type = KIV_GAMECONTROLLERTYPE_PS3,
       .button_count = 15,
       .resting = {hex("00 00 08 80 80 80 80", 27)},
       .active = {hex("12 11 05 10 20 D0 E0 A9 A8 A6 A7 A3 A1 A0 A2 A4 A5 40 C0", 27)},
       .inputs = {{0, 4, 5, 9, 12, 13}, axes, KIV_JOYSTICKPOWER_WIRED},
       .button_bytes = {{0, "2 0 1 3 9 10"}, {1, "4 6 7 8 5"}},
       .other_layouts = {18}},
      {.label = "ChillStream",
       .script = {.id = 0x046d'cad1},
       .name = "Logitech ChillStream",
       .type = KIV_GAMECONTROLLERTYPE_PS3,
       .button_count = 15,
       .resting = {hex("00 80 80 80 80 80", 18)},
       .active = {hex("12 31 10 20 D0 E0 A9 A8 A6 A7 A3 A1 A0 A2 A4 A5 40 C0")},
       .inputs = {{0, 4, 9, 12, 14}, axes, KIV_JOYSTICKPOWER_WIRED},
       .button_bytes = {{0, "2 0 1 3 9 10"}, {1, "4 6 7 8"}}},
  };
}

// The pieces of PS4 and PS5 states. The readings are 65, 130 and -195 °/s and 1, -1/2 and 2 g before calibration.
const std::string kSticks = " 10 20 D0 E0";
// Each piece starts with a space so that it can be appended to other text. They are built during
// static initialisation, so initialisers in other files must not ask for these samples.
const std::string kCentred = " 80 80 80 80";
// Six little-endian 16-bit values, rotation first: 0x0410 is 1040, at 16 to the degree 65 °/s, and
// 0x2000 is 8192, or 1 g.
const std::string kMotion = " 10 04 20 08 D0 F3 00 20 00 F0 00 40";
const std::string kFingers = " 01 C0 C3 1C 02 E0 61 0E";  // (960, 460) and (480, 230).
const std::string kNoFingers = " 80 00 00 00 80";
const std::vector<int> kAxes = axesOf("10 20 D0 E0 40 C0");

// Gyroscope biases of 16, 32 and -48 with a gain of 1.25; accelerometer biases of 512 with a gain of 1.
const std::string kBiases = " 10 00 20 00 D0 FF";
// Each axis has its upper limit followed by its lower one, 6400 and -6400.
const std::string kLimits = " 00 19 00 E7 00 19 00 E7 00 19 00 E7";
// The same limits with the three upper ones first. The Bluetooth sample of ps4Samples() uses this
// order and must still arrive at kCalibrated.
const std::string kGroupedLimits = " 00 19 00 19 00 19 00 E7 00 E7 00 E7";
// The two speeds add up to 1000 over a span of 12800 counts, which is 1.25 times the plain 1/16
// degree per count. Gravity runs from -7680 to 8704: the middle is 512, and half the span is 8192,
// hence a gain of 1.
const std::string kSpeedsAndGravity = " F4 01 F4 01 00 22 00 E2 00 22 00 E2 00 22 00 E2";

const decltype(Inputs::sensors) kCalibrated = {{1, {0.9375f * kG, -0.5625f * kG, 1.9375f * kG}},
                                               {2, {80 * kDegree, 160 * kDegree, -240 * kDegree}}};
const decltype(Inputs::sensors) kUncalibrated = {{1, {kG, -0.5f * kG, 2 * kG}},
                                                 {2, {65 * kDegree, 130 * kDegree, -195 * kDegree}}};

// The low four bits hold one direction, not four buttons: 8 is none, and the 1 in the active
// states holds buttons 11 and 14 together.
const char* const kFaceButtons = "? ? ? ? 2 0 1 3";
const char* const kMiddleButtons = "9 10 - - 4 6 7 8";

std::vector<Sample> ps4Samples() {
  // The 05 near the end is the battery level. The same state is expected to read as wired over USB
  // and as medium over Bluetooth.
  const std::string state =
      kSticks + " 21 11 03 40 C0 03 00 00" + kMotion + " 00 00 00 00 00 05 00 00 00 00" + kFingers;
  const Bytes usb_rest = hex("01" + kCentred + " 08 @35" + kNoFingers, 64);
  // The Bluetooth header is two bytes longer than the USB one, so fingers start at 37 instead of
  // 35 and the button bytes move from 5 to 7.
  const Bytes bluetooth_rest = withInputCrc(hex("11 C0 00" + kCentred + " 08 @37" + kNoFingers, 78));
  // Fingers are fractions of a pad of 1920 by 920: 960 / 1920 and 460 / 920 are both 0.5.
  const Inputs inputs = {
      {0, 4, 5, 9, 11, 14, 15}, kAxes, KIV_JOYSTICKPOWER_WIRED, {{0.5f, 0.5f}, {0.25f, 0.25f}}, kCalibrated};
  Inputs on_battery = inputs;
  on_battery.power = KIV_JOYSTICKPOWER_MEDIUM;
  Inputs own_units = inputs;
  // Twice the plain readings from the same bytes, since this pad is expected to count 4096 to the
  // g and 8 to the degree.
  own_units.sensors = {{1, {2 * kG, -kG, 4 * kG}}, {2, {130 * kDegree, 260 * kDegree, -390 * kDegree}}};
  return {
      {.label = "Ps4",
       .script = {.id = 0x054c'09cc,
                  .features = {{0x12, hex("12 66 55 44 33 22 11", 16)},
                               {0x02, hex("02" + kBiases + kLimits + kSpeedsAndGravity, 37)}}},
       .name = "PS4 Controller",
       .type = KIV_GAMECONTROLLERTYPE_PS4,
       .button_count = 16,
       .resting = {usb_rest},
       .active = {hex("01" + state, 64)},
       .inputs = inputs,
       .button_bytes = {{5, kFaceButtons}, {6, kMiddleButtons}, {7, "5 15 -"}}},
      {.label = "Ps4Bluetooth",
       .script = {.id = 0x054c'09cc,
                  .serial = L"112233445566",
                  .greeting = {bluetooth_rest},
                  .features = {{0x02, hex("02", 37)},
                               {0x05, hex("05" + kBiases + kGroupedLimits + kSpeedsAndGravity, 41)}}},
       .name = "PS4 Controller",
       .type = KIV_GAMECONTROLLERTYPE_PS4,
       .button_count = 16,
       .resting = {bluetooth_rest},
       .active = {withInputCrc(hex("11 C0 00" + state, 78))},
       .inputs = on_battery,
       .button_bytes = {{7, kFaceButtons}, {8, kMiddleButtons}, {9, "5 15 -"}},
       .seal = withInputCrc},
      {.label = "Ps4ThirdParty",
       .script = {.id = 0x0f0d'7777, .features = {{0x03, hex("03 00 27 00 4E @10 01 00 08 00 01 00 00 10", 48)}}},
       .name = "Maker Pad",
       .type = KIV_GAMECONTROLLERTYPE_PS4,
       .button_count = 16,
       .resting = {usb_rest},
       .active = {hex("01" + state, 64)},
       .inputs = own_units},
  };
}

std::vector<Sample> ps5Samples() {
  // Here the triggers come before the buttons. The short report of Ps5Simple has them after, which
  // is why a full 0x01 report cut to ten bytes passes for a whole one of that kind.
  const std::string state = kSticks + " 40 C0 00 21 11 07 00 00 00 00 00" + kMotion + " 03 01";
  const std::string rest = kCentred + " 00 00 00 08";
  const Bytes usb_rest = hex("01" + rest + " @33" + kNoFingers, 64);
  // This layout has the fingers one byte earlier than usb_rest, at 32.
  const Bytes alt_rest = hex("01" + rest + " @32" + kNoFingers, 64);
  const Bytes bluetooth_rest = withInputCrc(hex("31 00" + rest + " @34" + kNoFingers, 78));
  const std::map<uint8_t, Bytes> features = {{0x09, hex("09 66 55 44 33 22 11", 20)},
                                             {0x20, hex("20 @44 24 02", 64)},
                                             {0x05, hex("05" + kBiases + kLimits + kSpeedsAndGravity, 41)}};
  // This touchpad is 1070 high, so the same finger bytes give other vertical positions than in
  // ps4Samples().
  const Inputs inputs = {{0, 4, 5, 9, 11, 14, 15, 16},
                         kAxes,
                         KIV_JOYSTICKPOWER_WIRED,
                         {{0.5f, 460 / 1070.0f}, {0.25f, 230 / 1070.0f}},
                         kCalibrated};
  Inputs on_battery = inputs;
  on_battery.power = KIV_JOYSTICKPOWER_FULL;
  Inputs uncalibrated = inputs;
  // For the pad whose script answers no calibration request, so the plain units apply.
  uncalibrated.sensors = kUncalibrated;
  return {
      {.label = "Ps5Edge",
       .script = {.id = 0x054c'0df2, .greeting = {usb_rest}, .features = features},
       .name = "DualSense Edge Wireless Controller",
       .type = KIV_GAMECONTROLLERTYPE_PS5,
       .button_count = 21,
       .resting = {usb_rest},
       .active = {hex("01" + state + " @33" + kFingers, 64)},
       .inputs = inputs,
       .button_bytes = {{8, kFaceButtons}, {9, kMiddleButtons}, {10, "5 15 16 - 17 18 19 20"}},
       .other_layouts = {10}},
      {.label = "Ps5Bluetooth",
       .script = {.id = 0x054c'0ce6, .greeting = {bluetooth_rest}, .features = features},
       .name = "DualSense Wireless Controller",
       .type = KIV_GAMECONTROLLERTYPE_PS5,
       .button_count = 17,
       .resting = {bluetooth_rest},
       .active = {withInputCrc(hex("31 00" + state + " @34" + kFingers + " @54 08", 78))},
       .inputs = on_battery,
       .button_bytes = {{9, kFaceButtons}, {10, kMiddleButtons}, {11, "5 15 16 - - - - -"}},
       .seal = withInputCrc},
      {.label = "Ps5Simple",
       .script = {.id = 0x054c'0ce6, .serial = L"112233445566", .features = features},
       .name = "DualSense Wireless Controller",
       .type = KIV_GAMECONTROLLERTYPE_PS5,
       .button_count = 17,
       .resting = {hex("01" + kCentred + " 08", 10)},
       .active = {hex("01" + kSticks + " 21 11 03 40 C0")},
       .inputs = {{0, 4, 5, 9, 11, 14, 15}, kAxes},
       .button_bytes = {{5, kFaceButtons}, {6, kMiddleButtons}, {7, "5 15 -"}}},
      {.label = "Ps5ThirdParty",
       .script = {.id = 0x0f0d'7777, .greeting = {alt_rest}, .features = {{0x03, hex("03 00 28 00 4E", 48)}}},
       .name = "Maker Pad",
       .type = KIV_GAMECONTROLLERTYPE_PS5,
       .button_count = 17,
       .resting = {alt_rest},
       .active = {hex("01" + state + " @32" + kFingers, 64)},
       .inputs = uncalibrated,
       .other_layouts = {10}},
  };
}

}  // namespace

Bytes withInputCrc(Bytes report) { return withCrc(0xA1, std::move(report)); }

Bytes withOutputCrc(Bytes report) { return withCrc(0xA2, std::move(report)); }

// Samples are picked by number elsewhere, so one inserted anywhere but at the end of the whole
// list renumbers those after it.
std::vector<Sample> playStationSamples() {
  std::vector<Sample> all = ps3Samples();
  for (const auto& generation : {ps4Samples(), ps5Samples()})
    all.insert(all.end(), generation.begin(), generation.end());
  return all;
}

}  // namespace kiv::test
