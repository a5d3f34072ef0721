/*
 * Checks how Wii remotes, their extensions and the Wii U Pro Controller are recognised, set up,
 * decoded and dropped. Scanning reads the extension's identifier, and opening chooses a report
 * kind with a 12 packet and lights the player's lamp. From then on the updates decode reports,
 * watch for silence and look for a Motion Plus now and then. A change of the extension ends the
 * joystick. Output is emptied by each reading, so tests read it once to clear it before the part
 * they check.
 */
#include "joystick/hidapi/hidapi_test.h"
#include "joystick/hidapi/rig/models.h"

namespace kiv::test {
namespace {

constexpr const char* kReadExtension = "17 04 A4 00 FE 00 02";
constexpr const char* kReadMotionPlus = "17 04 A6 00 FE 00 02";
// Writing 55 and then 00 to these two addresses sets the extension up without encryption, after
// which its identifier is read again. The same 55 also turns an active Motion Plus off.
constexpr const char* kReset = "16 04 A4 00 F0 01 55 @21 00";
constexpr const char* kInTheClear = "16 04 A4 00 FB 01 00 @21 00";

// Lets the time pass with the remote reporting, and then lets a check for the Motion Plus run its course.
void idle(Bench& bench, uint32_t ms, const char* report = "30 00 00") {
  bench.pad.send(hex(report));
  bench.update(ms);
  for (int i = 0; i < 3; ++i) bench.update();
}

TEST(Wii, OpensWithLightsAndCarriesTheMotorInEveryReport) {
  Bench bench("WiiRemote");
  bench.update();
  EXPECT_EQ(bench.output(), reports({kReadExtension, kReset, kInTheClear, kReadExtension, "12 04 30", kReadMotionPlus,
                                     "11 10", "15 00"}));
  EXPECT_EQ(KIV_JoystickGetGUID(bench.joystick).data[15], 0x80);

  // The upper half of the byte lights the lamps. Players 4 to 6 add the first lamp to another one,
  // as in 0x30, and both 7 and -1 light all four.
  for (const int player : {3, 4, 5, 6, 7, -1}) KIV_JoystickSetPlayerIndex(bench.joystick, player);
  EXPECT_EQ(bench.output(), reports({"11 80", "11 30", "11 50", "11 90", "11 F0", "11 F0"}));

  {
    const FailingAllocation failing(1);
    EXPECT_FAILS(KIV_JoystickRumble(bench.joystick, 0, 1, 0), -1, "Couldn't send rumble packet");
  }
  // The motor is either on or off, so strength 2 sends nothing new. That 10 01 goes out at all
  // shows that the failed call before was not recorded as running. Until the stop, the lowest bit
  // is set in the light and mode packets too, or they would switch the motor off.
  for (const uint16_t strength : {1, 2}) KIV_JoystickRumble(bench.joystick, 0, strength, 0);
  KIV_SetHint("KIV_JOYSTICK_HIDAPI_WII_PLAYER_LED", "0");
  bench.enableSensors(bench.joystick);
  KIV_JoystickRumble(bench.joystick, 0, 0, 0);
  EXPECT_EQ(bench.output(), reports({"10 01", "11 01", "12 05 35", "10 00"}));
}

TEST(Wii, FindsTheExtensionBehindAnActiveMotionPlus) {
  const Rig rig;
  FakePad remote(wiiRemote({kClassic, true, 7}));
  rig.scan();
  EXPECT_STREQ(KIV_JoystickNameForIndex(0), "Nintendo Wii Remote with Classic Controller");
  // The active Motion Plus hides what is plugged in behind it. The reset uncovers the extension,
  // and the last write puts the Motion Plus back into mode 07, in which it was found.
  EXPECT_EQ(rig.output(remote),
            reports({kReadExtension, kReset, kInTheClear, kReadExtension, "16 04 A6 00 FE 01 07 @21 00"}));
}

TEST(Wii, DecodesAClassicControllerThroughAMotionPlus) {
  const Rig rig;
  FakePad remote(wiiRemote({kClassic}));
  rig.scan();
  // The answers change after the scan, so the remote is found as a plain Classic Controller and
  // opened as one behind a Motion Plus. A cleared bit means a pressed button, and up and left sit
  // in the lowest bits of the first two extension bytes.
  remote.edit([](PadScript& script) {
    script.on_read = [](Bytes& reply) {
      if (reply[0] == 0x21) reply = patched(reply, "@6 07 05");
    };
  });
  KIV_Joystick* joystick = rig.open();
  for (const auto& [report, buttons] : {std::pair{"32 00 00 A1 21 10 00 FF FC", Buttons{}},
                                        {"32 00 00 A0 21 10 00 FF FC", {11}},
                                        {"32 00 00 A1 20 10 00 FF EC", {0, 13}}}) {
    rig.feed(remote, hex(report));
    EXPECT_EQ(inputsOf(joystick).buttons, buttons) << report;
  }
}

TEST(Wii, ASilentRemoteCostsItsTimeOutsAndLastsUntilItIsOpen) {
  const Rig rig;
  FakePad remote(
      {.id = 0x057e'0330, .on_write = [](FakePad& pad, const Bytes&) { pad.send(hex("21 00 00 10 00 FE 00")); }});
  const uint32_t start = KIV_GetTicks();
  rig.scan();
  EXPECT_EQ(KIV_GetTicks() - start, 10 + 20 * 250) << "a cut identifier is no answer";
  // Ten seconds of silence do no harm before the opening; afterwards 3000 ms end the joystick.
  rig.update(10'000);
  KIV_Joystick* joystick = rig.open();
  EXPECT_STREQ(KIV_JoystickName(joystick), "Nintendo Wii Remote with Unknown Extension");

  remote.edit([](PadScript& script) { script.on_write = nullptr; });
  rig.update();
  rig.update(2999);
  EXPECT_TRUE(KIV_JoystickGetAttached(joystick));
  rig.update(1);
  EXPECT_FALSE(KIV_JoystickGetAttached(joystick));
}

TEST(Wii, WritesThatNeverEndCountAsSilence) {
  Bench bench("WiiRemote");
  stallOutput(5000);
  KIV_JoystickRumble(bench.joystick, 1, 1, 0);
  // The 149 updates of 20 ms make 2980 ms, and the next one completes the 3000.
  for (int frame = 1; frame < 150; ++frame) bench.update(20);
  EXPECT_TRUE(KIV_JoystickGetAttached(bench.joystick));
  bench.update(20);
  EXPECT_FALSE(KIV_JoystickGetAttached(bench.joystick));
}

TEST(Wii, SensorsSwitchTheMotionPlus) {
  Bench bench("WiiMotionPlusNunchuk");
  for (int session = 0; session < 2; ++session) {
    bench.output();
    bench.enableSensors(bench.joystick);
    EXPECT_EQ(bench.output(), reports({"16 04 A6 00 FE 01 05 @21 00", "12 04 35"}));
    // The second session keeps its sensors on for the check below; the first is closed to show
    // that a new opening has to activate the Motion Plus again.
    if (session == 1) break;
    KIV_GameControllerClose(bench.controller());
    bench.joystick = bench.open();
  }
  for (const KIV_SensorType sensor : {1, 2, 3})
    KIV_GameControllerSetSensorEnabled(bench.controller(), sensor, KIV_FALSE);
  EXPECT_EQ(bench.output(), reports({kReset, "12 04 32"}));
}

TEST(Wii, DecodesEveryKindOfDataReportAndAsksForTheRightOne) {
  Bench bench("WiiNunchuk");
  bench.update();
  // Extension data starts at index 3 in 32 and 34, 13 in 36, 16 in 37 and 1 in 3D, and the
  // Nunchuk's buttons are in its sixth byte, hence @8, @18, @21 and @6. None of these kinds is the
  // wanted 32, so each is answered with a request for it.
  const std::pair<const char*, Buttons> cases[] = {
      {"31 02 01 80 80 80", {3, 14, 18, 25}},
      {"33 04 02", {2, 12, 17, 23}},
      {"34 08 04 @8 01", {0, 9, 11, 16, 22}},
      {"36 00 10 @18 03", {4, 20}},
      {"37 00 80 @21 01", {5, 9, 21}},
      {"3D @6 03", {5, 21}},
      {"30 00 00", {}},
      {"3E 01 01", {}},
  };
  for (const auto& [report, buttons] : cases) {
    bench.output();
    bench.feed(report);
    EXPECT_EQ(bench.inputs().buttons, buttons) << report;
    EXPECT_EQ(bench.output(), reports({"12 04 32"}));
  }
  bench.feed(reports({"32 00 00 @8 01", "32 00 00 FF FF FF FF FF FF FF FF"}));
  EXPECT_EQ(bench.inputs().buttons, Buttons{9}) << "all ones are no data";
  EXPECT_EQ(bench.output(), Reports{});
}

TEST(Wii, GradesBatteriesAndPlacesFaceButtons) {
  {
    Bench bench("WiiRemote");
    for (const auto& [reading, level] :
         {std::pair<uint8_t, int>{13, 0}, {14, 1}, {51, 1}, {52, 2}, {178, 2}, {179, 3}}) {
      bench.feed(Bytes{0x20, 0, 0, 0, 0, 0, reading});
      EXPECT_EQ(bench.inputs().power, level) << +reading;
    }
  }
  Bench pro("WiiUPro");
  // The upper half of byte 11 is the grade, but 1B gives 4 because its bit 04 is cleared.
  for (const auto& [reading, level] : {std::pair{"0F", 0}, {"1F", 1}, {"3F", 2}, {"4F", 3}, {"1B", 4}}) {
    pro.feed("3D @9 FF FF " + std::string(reading));
    EXPECT_EQ(pro.inputs().power, level) << reading;
  }
  KIV_SetHint("KIV_GAMECONTROLLER_USE_BUTTON_LABELS", "0");
  pro.feed("3D @9 FF E7 4F");
  EXPECT_EQ(pro.inputs().buttons, (Buttons{1, 3}));
}

TEST(Wii, AChangeOfTheExtensionEndsTheJoystick) {
  // In a status report, 02 in byte 3 says that something is plugged in. The Nunchuk's harmless
  // report lacks that bit too, but it is six bytes long and too short to be believed.
  const struct {
    const char* label;
    const char* harmless;
    const char* change;
  } cases[] = {
      {"WiiRemote", "20 00 00 00 @6 FF", "20 00 00 02 @6 FF"},
      {"WiiNunchuk", "20 00 00 00 @5 00", "20 00 00 00 @6 FF"},
      {"WiiMotionPlusNunchuk", "35 @10 00 03", "35 @10 00 02"},
  };
  for (const auto& [label, harmless, change] : cases) {
    Bench bench(label);
    bench.enableSensors(bench.joystick);
    bench.feed(harmless);
    EXPECT_TRUE(KIV_JoystickGetAttached(bench.joystick)) << label;
    bench.feed(change);
    bench.scan();
    EXPECT_EQ(KIV_NumJoysticks(), 0) << label;
  }
}

TEST(Wii, LooksForAMotionPlusEveryEightSeconds) {
  for (const bool before : {false, true}) {
    Bench bench(wiiRemote({.motion_plus = before}));
    idle(bench, 7000);
    bench.output();
    bench.pad.send(hex("30 00 00"));
    bench.update(1000);
    bench.pad.send(hex("22 00 00 11 00"));  // This is not the answer.
    idle(bench, 0);
    EXPECT_EQ(bench.output(), reports({kReadExtension, kReadMotionPlus}));
    EXPECT_TRUE(KIV_JoystickGetAttached(bench.joystick));

    bench.pad.edit([&](PadScript& script) { script = wiiRemote({.motion_plus = !before}); });
    idle(bench, 8000);
    EXPECT_FALSE(KIV_JoystickGetAttached(bench.joystick));
  }
}

TEST(Wii, ChecksAnActiveMotionPlusOnlyAfterAStatusReport) {
  Bench bench(wiiRemote({.motion_plus = true}));
  bench.enableSensors(bench.joystick);
  idle(bench, 8000, "35 00 00");
  bench.output();
  // An active Motion Plus is left alone for 15 minutes but for one request for the status. The
  // status report below then brings the check, and the 02 in it does not end the joystick as it
  // does for a bare remote.
  idle(bench, 900'000, "35 00 00");
  EXPECT_EQ(bench.output(), reports({"15 00"}));
  idle(bench, 0, "20 00 00 02 @6 FF");
  EXPECT_EQ(bench.output(), reports({"12 04 35", kReadExtension}));
  EXPECT_TRUE(KIV_JoystickGetAttached(bench.joystick));
}

}  // namespace
}  // namespace kiv::test
