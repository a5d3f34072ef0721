/*
 * Checks the GameCube adapter, one HID device whose occupied ports become joysticks of their own.
 * Cases feed it whole reports and look at the joysticks, or set a rumble and look at what was
 * written back. Outside PC mode a report has 37 bytes: an id, then nine for each port, so the
 * ports begin at bytes 1, 10, 19 and 28.
 */
#include "joystick/hidapi/hidapi_test.h"

namespace kiv::test {
namespace {

TEST(GameCube, EachOccupiedPortIsAJoystick) {
  Bench bench("GameCube");
  EXPECT_EQ(bench.output(), reports({"13"}));
  takeEvents();
  // Byte 19 begins the third port. 14 stands for a wired pad, 24 for a wireless one and 04 for an
  // empty port.
  bench.feed("21 14 @19 24", 37);
  EXPECT_EQ(takeComingsAndGoings(), "+");
  EXPECT_EQ(KIV_JoystickGetDevicePlayerIndex(1), 1) << "the first free index, not its port";

  KIV_Joystick* wave_bird = bench.open();
  bench.feed("21 14 @19 24 01", 37);
  EXPECT_EQ(inputsOf(wave_bird).buttons, Buttons{0});
  EXPECT_EQ(inputsOf(wave_bird).power, KIV_JOYSTICKPOWER_UNKNOWN);
  EXPECT_EQ(bench.inputs().buttons, Buttons{});
  EXPECT_FAILS(KIV_JoystickRumble(wave_bird, 1, 1, 0), -1,
               "Nintendo GameCube WaveBird controllers do not support rumble");

  bench.feed("21 04 @19 24 02", 37);
  EXPECT_FALSE(KIV_JoystickGetAttached(bench.joystick));
  EXPECT_EQ(inputsOf(wave_bird).buttons, Buttons{2});
  // The same byte 02 now gives button 1 in place of 2.
  KIV_SetHint("KIV_GAMECONTROLLER_USE_BUTTON_LABELS", "0");
  bench.feed("21 04 @19 24 02", 37);
  EXPECT_EQ(inputsOf(wave_bird).buttons, Buttons{1});
}

TEST(GameCube, RumblesWhileTheAdapterHasPower) {
  Bench bench("GameCube");
  bench.output();
  const struct {
    // Without the brake either strength turns the motor on, and an unchanged state sends nothing.
    // With it, high alone gives a plain stop, 00, and two zeros give 02. The null in the last step
    // leaves the brake on.
    const char* brake;
    uint16_t low, high;
    Reports sent;
  } steps[] = {
      {"0", 0, 1, reports({"11 01"}, 5)}, {"0", 5, 1, {}},
      {"0", 0, 0, reports({"11 00"}, 5)}, {"1", 1, 0, reports({"11 01"}, 5)},
      {"1", 0, 1, reports({"11 00"}, 5)}, {nullptr, 0, 0, reports({"11 02"}, 5)},
  };
  for (const auto& [brake, low, high, sent] : steps) {
    KIV_SetHint("KIV_JOYSTICK_GAMECUBE_RUMBLE_BRAKE", brake);
    EXPECT_EQ(KIV_JoystickRumble(bench.joystick, low, high, 0), 0);
    bench.update();
    EXPECT_EQ(bench.output(), sent) << low << ' ' << high;
  }

  KIV_JoystickRumble(bench.joystick, 1, 1, 0);
  KIV_GameControllerClose(bench.controller());
  EXPECT_EQ(bench.output(), reports({"11 01"}, 5)) << "closing sends what is due";

  bench.joystick = bench.open();
  EXPECT_TRUE(KIV_JoystickHasRumble(bench.joystick));
  bench.feed("21 10", 37);
  EXPECT_FALSE(KIV_JoystickHasRumble(bench.joystick));
  EXPECT_FAILS(KIV_JoystickRumble(bench.joystick, 2, 2, 0), -1, "Second USB cable for WUP-028 not connected");
}

TEST(GameCube, AnAdapterInPcModeAlwaysHasFourJoysticks) {
  Bench bench("GameCubePcMode");
  EXPECT_EQ(KIV_NumJoysticks(), 4);
  // None of the first bytes, 0, 3 and 5, is that of the first joystick, so its buttons stay up.
  bench.feed(reports({"00 FF", "03 FF", "05 FF"}, 10));
  EXPECT_EQ(bench.inputs().buttons, Buttons{});
  EXPECT_FAILS(KIV_JoystickRumble(bench.joystick, 1, 1, 0), -1, kUnsupported);
}

TEST(GameCube, AWatcherCanOpenAPadAsItArrives) {
  const Rig rig;
  KIV_AddEventWatch(
      [](void*, KIV_Event* event) {
        if (event->type == KIV_JOYDEVICEADDED) {
          EXPECT_TRUE(KIV_JoystickOpen(event->joy_device.which)) << KIV_GetError();
        }
        return 0;
      },
      nullptr);
  const FakePad adapter({.id = 0x057e'0337, .greeting = reports({"21 14 @10 14", "21 14 @10 14"}, 37)});
  // Opening writes 13 to the adapter, so one that refuses writes is given up.
  const FakePad deaf({.id = 0x057e'0337, .refuses_writes = true});
  rig.scan();
  EXPECT_EQ(takeComingsAndGoings(), "++");
  EXPECT_FALSE(deaf.isOpen());
}

}  // namespace
}  // namespace kiv::test
