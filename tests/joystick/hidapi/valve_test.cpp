/*
 * Checks the Steam Deck and the Steam Controller through the feature reports they are sent and the
 * input they deliver. Opening writes settings, which the tests collect with takeSentFeatures();
 * that empties the list, so each check sees what came since the last one. Steam Controller input
 * is cut into segments by steamSegments and has to be put together again before buttons, axes or
 * sensors change. Its messages carry a number, and a repeated number is ignored, so successive
 * messages need new ones.
 */
#include "joystick/hidapi/hidapi_test.h"
#include "joystick/hidapi/rig/models.h"

namespace kiv::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(SteamDeck, KeepsItsMouseOffAndRumblesByFeatureReport) {
  Bench bench("SteamDeck");
  EXPECT_EQ(bench.pad.takeSentFeatures(),
            reports({"00 81", "00 87 0F 18 00 00 07 07 00 08 07 00 34 FF FF 35 FF FF"}, 65));
  // The settings are renewed on the 202nd update, counted in updates and not in time. The second
  // round shows that the count starts again.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 201; ++i) bench.update();
    EXPECT_EQ(bench.pad.takeSentFeatures(), Reports{});
    bench.update();
    EXPECT_EQ(bench.pad.takeSentFeatures(), reports({"00 81", "00 87 03 08 07 00"}, 65));
  }

  KIV_JoystickRumble(bench.joystick, 0x1234, 0xABCD, 0);
  EXPECT_EQ(bench.pad.takeSentFeatures(), reports({"00 EB @6 34 12 CD AB 02"}, 65));
  bench.pad.edit([](PadScript& script) { script.refuses_writes = true; });
  EXPECT_FAILS(KIV_JoystickRumble(bench.joystick, 1, 1, 0), -1, "Couldn't send rumble packet");

  bench.enableSensors(bench.joystick);
  // The middle report has 08 where the others have 09 and must not move the sensor clock, so two
  // times come out of three reports.
  bench.feed(reports({"01 00 09 40", "01 00 08 40", "01 00 09 40"}, 64));
  EXPECT_THAT(takeSensorTimes(KIV_SENSORTYPE_GYROSCOPE), ElementsAre(4000, 8000));
}

TEST(SteamDeck, ASilentInterfaceIsNotTheController) {
  const Rig rig;
  const FakePad keyboard({.id = 0x28de'1205});
  const uint32_t start = KIV_GetTicks();
  EXPECT_FALSE(rig.open());
  EXPECT_FALSE(keyboard.isOpen());
  EXPECT_EQ(KIV_GetTicks() - start, 10 + 16);
}

TEST(SteamController, IsConfiguredWhileItIsOpen) {
  Bench bench("SteamController");
  EXPECT_EQ(bench.pad.takeSentFeatures(),
            reports({"03 C0 83", "03 C0 81", "03 C0 8E", "03 C0 87 0C 31 02 00 07 07 00 08 07 00 18"}, 20));
  bench.enableSensors(bench.joystick);
  bench.feed(reports({"03 C0 04", "03 C0 04"}, 20));
  EXPECT_THAT(takeSensorTimes(KIV_SENSORTYPE_GYROSCOPE), ElementsAre(10'000, 20'000));
  KIV_GameControllerClose(bench.controller());
  // The first entry comes from enabling the sensors, since the list was last emptied before that;
  // the other three belong to the closing.
  EXPECT_EQ(bench.pad.takeSentFeatures(), reports({"03 C0 87 03 30 18", "03 C0 85", "03 C0 8E", "03 C0 87 03 08"}, 20));

  KIV_Joystick* joystick = bench.open();
  bench.pad.edit([](PadScript& script) { script.refuses_writes = true; });
  KIV_GameController* controller = KIV_GameControllerFromInstanceID(KIV_JoystickInstanceID(joystick));
  EXPECT_FAILS(KIV_GameControllerSetSensorEnabled(controller, KIV_SENSORTYPE_GYROSCOPE, KIV_TRUE), -1,
               "Couldn't write feature report");
}

TEST(SteamController, TakesItsRateFromWholeAttributes) {
  // An attribute is an id and four bytes of value: 0B with 10 27 is 10,000 microseconds, or 100
  // Hz, and a zero must not be divided by. A length of 04 is too short for one. With 0x12 = 18,
  // three attributes fill 15 bytes and the 0B at index 19 begins an incomplete fourth, so the
  // default of 9000 holds.
  for (const auto& [answer, rate] : {std::pair{"03 C0 83 05 0B 10 27", 100.0f},
                                     {"03 C0 83 05 0B", 0},
                                     {"03 C0 83 04 0B 10 27", 1e6f / 9000},
                                     {"03 C0 83 12 @19 0B", 1e6f / 9000}}) {
    const Bench bench(PadScript{.id = 0x28de'1106, .features = {{3, hex(answer, 20)}}});
    EXPECT_FLOAT_EQ(KIV_GameControllerGetSensorDataRate(bench.controller(), KIV_SENSORTYPE_GYROSCOPE), rate) << answer;
  }
}

TEST(SteamController, GivesUpOnBadAnswers) {
  // Unfinished answers are read again up to a limit, 8 or 64 times. A wrong kind, 84 for 83, or a
  // length of 0x13, one above what the test before gets accepted, fails on the first read.
  for (const auto& [answer, reads] : {std::pair{"03 00", 8}, {"03 80", 64}, {"03 C0 84", 1}, {"03 C0 83 13", 1}}) {
    const Rig rig;
    KIV_LogSetPriority(KIV_LOGCATEGORY_INPUT, KIV_LOGPRIORITY_DEBUG);
    CapturedLog log;
    int asked = 0;
    const FakePad pad(
        {.id = 0x28de'1106, .features = {{3, hex(answer, 20)}}, .on_get_feature = [&](FakePad&, uint8_t) { ++asked; }});
    EXPECT_FAILS(rig.open(), nullptr, "Couldn't reset controller");
    EXPECT_EQ(asked, reads) << answer;
    const auto lines = log.take();
    ASSERT_EQ(lines.size(), reads > 1 ? 2 : 1);
    EXPECT_THAT(lines.back(), HasSubstr("Bad GET_ATTRIBUTES_VALUES response for controller 0x"));
  }
}

TEST(SteamController, DropsBrokenMessages) {
  Bench bench("SteamController");
  const Reports pressed = steamSegments(hex("01 00 01 3C 01 @8 80", 48));
  KIV_LogSetPriority(KIV_LOGCATEGORY_INPUT, KIV_LOGPRIORITY_DEBUG);
  CapturedLog log;
  // No message survives: segments 1 and 2 have no beginning, 2 follows 0 out of turn, and the
  // two-byte segment discards the 0 before it, which leaves the last two without a beginning as
  // well.
  bench.feed(Reports{pressed[1], pressed[2], pressed[0], pressed[2], pressed[0], hex("03 81"), pressed[1], pressed[2]});
  EXPECT_THAT(log.take(), ElementsAre("Bad segment size! 2", "03 ", "81 ", ""));
  bench.feed(steamSegments(hex("01 00 01 3C 02 @8 80", 18)));
  EXPECT_EQ(bench.inputs().buttons, Buttons{});
  // A new first segment starts the message over, and reports that are not data segments do not
  // break it.
  bench.feed(Reports{pressed[0], pressed[1], pressed[0], hex("03 01", 20), pressed[1], hex("01"), pressed[2]});
  EXPECT_EQ(bench.inputs().buttons, Buttons{0});
  bench.feed(steamSegments(hex("01 00 01 3C 01", 48)));
  EXPECT_EQ(bench.inputs().buttons, Buttons{0}) << "it has the same packet number";
}

TEST(SteamController, TellsItsLeftPadFromItsStick) {
  Bench bench("SteamController");
  // Bit 08 of byte 10 says that bytes 16 to 19 belong to the pad and not to the stick; with bit 80
  // the two take turns, and the one left out keeps its last value. The steps build on each other,
  // so their order matters.
  const struct {
    const char* state;
    Buttons buttons;
    int stick_x;
  } steps[] = {
      {"@10 00", {}, 0},
      {"@10 00 @16 00 40", {}, 0x4000},
      {"@10 88 @16 00 00 00 30", {11}, 0x4000},
      {"@10 80 @16 00 50", {11}, 0x5000},
      {"@10 02 @16 00 50", {7}, 0x5000},
      {"@10 0A @16 FF 7F FF 7F", {11, 14}, 0},  // In the corners the rotation overshoots.
      {"@10 08 @16 00 80 00 80", {12, 13}, 0},
  };
  for (uint8_t number = 1; const auto& [state, buttons, stickX] : steps) {
    bench.feed(steamSegments(patched({1, 0, 1, 0x3C, number++}, "@23 00 " + std::string(state))));
    EXPECT_EQ(bench.inputs().buttons, buttons) << state;
    EXPECT_EQ(bench.inputs().axes[0], stickX) << state;
  }
}

TEST(SteamController, TakesOnlyTheFieldsThatAMessageHolds) {
  Bench bench("SteamController");
  bench.enableSensors(bench.joystick);
  const auto reading = [&](KIV_SensorType sensor) { return bench.inputs().sensors[sensor][0]; };
  bench.feed(sample("SteamController").resting);

  const Bytes all = hex("F4 0F  80 00 10  64 FF  01 02 03  11 11 22 22  00 C0 00 00  10 27 F0 D8  00 40 @28 00 10", 34);
  // Eighteen bytes end just before the field that moves axes 2 and 3, so these stay at rest until
  // the whole message comes.
  bench.feed(steamSegments(Bytes(all.begin(), all.begin() + 18)));
  EXPECT_THAT(bench.inputs().axes, ElementsAre(0x1111, ~0x2222, 0, -1, -254, 32766));
  EXPECT_EQ(bench.inputs().buttons, (Buttons{0, 13}));
  bench.feed(steamSegments(all));
  EXPECT_THAT(bench.inputs().axes, ElementsAre(0x1111, ~0x2222, 13247, 6070, -254, 32766));

  bench.feed(steamSegments(hex("01 00 01 3C 70 @28 00 20 @34 00 40", 36)));
  EXPECT_FLOAT_EQ(reading(KIV_SENSORTYPE_ACCELEROMETER), 9.80665f / 2);
  // The 36 bytes end inside the gyroscope reading, so it keeps the value from the message before:
  // 0x1000 of 0x8000 is one eighth.
  EXPECT_FLOAT_EQ(reading(KIV_SENSORTYPE_GYROSCOPE), 34.906586f / 8);
  bench.feed(steamSegments(hex("01 00 07 3C 71 @24 03 00 40", 36)));
  EXPECT_FLOAT_EQ(reading(KIV_SENSORTYPE_ACCELEROMETER), 9.80665f / 2);
  EXPECT_FLOAT_EQ(reading(KIV_SENSORTYPE_GYROSCOPE), 34.906586f / 2);
}

}  // namespace
}  // namespace kiv::test
