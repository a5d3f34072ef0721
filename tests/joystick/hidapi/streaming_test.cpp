/*
 * Checks what the Stadia, Luna and Shield drivers write and how they read battery reports, byte by
 * byte. Each test opens a simulated pad, calls the public functions and compares the pad's
 * received reports. The Shield's commands carry a running number in their third byte, so the
 * expected bytes depend on how many commands went before.
 */
#include "joystick/hidapi/hidapi_test.h"

namespace kiv::test {
namespace {

TEST(Stadia, RumblesIfItTookTheTrialWrite) {
  {
    Bench bench("Stadia");
    KIV_JoystickRumble(bench.joystick, 0x1234, 0xABCD, 0);
    // The report of zeros is the trial write made on opening. The strengths follow low byte first,
    // so 0x1234 is 34 12.
    EXPECT_EQ(bench.output(), reports({"05 00 00 00 00", "05 34 12 CD AB"}));
  }
  // This pad refuses the trial write, and so must not claim to rumble.
  const Bench deaf(PadScript{.id = 0x18d1'9400, .refuses_writes = true});
  EXPECT_FALSE(KIV_JoystickHasRumble(deaf.joystick));
  EXPECT_FAILS(KIV_JoystickRumble(deaf.joystick, 1, 1, 0), -1, kUnsupported);
}

TEST(Luna, RumblesInPercentAndGradesItsBattery) {
  Bench bench("LunaBluetooth");
  KIV_JoystickRumble(bench.joystick, 0xFFFF, 0x8000, 0);
  EXPECT_EQ(bench.output(), reports({"03 0F 00 00 64 32 FF 00 EB"}));
  // The pairs sit on both sides of each step: up to 2 is level 0, 3 to 53 level 1, 54 to 181 level
  // 2, and 182 level 3.
  for (const auto& [reading, level] : {std::pair<uint8_t, int>{2, 0}, {3, 1}, {53, 1}, {54, 2}, {181, 2}, {182, 3}}) {
    bench.feed(Bytes{0x04, reading});
    EXPECT_EQ(bench.inputs().power, level) << +reading;
  }
  bench.feed("01 00 00 0F 7F 80 7F 7F 00 00");
  // A stick byte rests at 0x7F, and 0x80 is one step of 128 from it.
  EXPECT_THAT(bench.inputs().axes, testing::ElementsAre(0, 128, 0, 0, -32768, -32768));
}

TEST(Shield, AsksForItsPowerAndReportsIt) {
  Bench bench("Shield");
  EXPECT_EQ(bench.output(), reports({"04 3A 00", "04 07 01"}, 33));
  // The order matters, as the driver remembers both kinds of reply. While 3A says 1 the level is
  // 4, and neither the cut reply nor the battery reading of 5 changes it. Once 3A says 0, that
  // remembered 5 shows as level 3.
  for (const auto& [reply, level] : {std::pair{"03 3A 00 00", -1},
                                     {"03 07 @5 00", 0},
                                     {"03 07 @5 01", 1},
                                     {"03 07 @5 04", 2},
                                     {"03 3A 00 01", 4},
                                     {"03 3A 00", 4},
                                     {"03 07 @5 05", 4},
                                     {"03 3A 00 00", 3},
                                     {"03 07 @5 06", -1}}) {
    bench.feed(reply);
    EXPECT_EQ(bench.inputs().power, level) << reply;
  }
  bench.update(59'999);
  EXPECT_EQ(bench.output(), Reports{});
  bench.update(1);
  EXPECT_EQ(bench.output(), reports({"04 07 02"}, 33));
}

TEST(Shield, RepeatsItsRumbleUntilItStops) {
  Bench bench("Shield");
  bench.output();
  KIV_JoystickRumble(bench.joystick, 0xFFFF, 0x8000, 0);
  bench.update(499);
  // Strengths are cut to five bits: 0xFFFF becomes 0x1F and 0x8000 becomes 0x10. The command is
  // repeated after 500 ms with the next number, and the stop is sent once.
  EXPECT_EQ(bench.output(), reports({"04 39 02 01 1F 10"}, 33));
  bench.update(1);
  KIV_JoystickRumble(bench.joystick, 0, 0, 0);
  bench.update(1000);
  EXPECT_EQ(bench.output(), reports({"04 39 03 01 1F 10", "04 39 04 01"}, 33));

  const FailingAllocation failing(1);
  EXPECT_FAILS(KIV_JoystickRumble(bench.joystick, 0xFFFF, 0, 0), -1, "Couldn't send command packet");
}

TEST(Shield, TheFirstModelHasARumbleReportAndBothTakeCommandsAsEffects) {
  Bench bench("ShieldWithTouchpad");
  bench.output();
  KIV_JoystickRumble(bench.joystick, 0xFFFF, 0x8000, 0);
  // The command number goes in after the first byte, so 31 bytes of effect fill bytes 1 to 32 of
  // the report. The 02 at 30 lands in the last byte, and a 32nd byte has no room.
  const Bytes effect = hex("55 01 @30 02 03");
  EXPECT_EQ(KIV_JoystickSendEffect(bench.joystick, effect.data(), 31), 0);
  EXPECT_FAILS(KIV_JoystickSendEffect(bench.joystick, effect.data(), 32), -1, "Command data exceeds HID report size");
  for (const auto& [data, size] : {std::pair{effect.data(), 0}, {effect.data(), -1}, {nullptr, 4}}) {
    EXPECT_FAILS(KIV_JoystickSendEffect(bench.joystick, data, size), -1,
                 "Effect data must at least contain a command byte");
  }
  bench.update(1000);
  EXPECT_EQ(bench.output(), reports({"01 00 FF 00 80 00 00", "04 55 02 01 @32 02"}));
}

}  // namespace
}  // namespace kiv::test
