/*
 * Checks Xbox 360 and Xbox One pads over cable, wireless receiver and Bluetooth by comparing the
 * exact packets sent and the inputs decoded. An Xbox 360 receiver stays open while joysticks come
 * and go on it. Xbox One pads are greeted with numbered packets, most often once they announce
 * themselves, and their states count after that. Where buttons lie in a state depends on the model
 * and the length of the packet. As in the other tests, reading the output clears it.
 */
#include "joystick/hidapi/hidapi_test.h"

namespace kiv::test {
namespace {

constexpr const char* kHomeLed = "KIV_JOYSTICK_HIDAPI_XBOX_ONE_HOME_LED";

TEST(Xbox360, SendsRumbleAndThePlayersPattern) {
  const struct {
    const char* label;
    Bytes rumble, third_player, no_player, dark;
  } cases[] = {
      {"Xbox360", hex("00 08 00 FF 80", 8), hex("01 03 08"), hex("01 03 05"), hex("01 03 00")},
      {"Xbox360Wireless", hex("00 01 0F C0 00 FF 80", 12), hex("00 00 08 48", 12), hex("00 00 08 45", 12),
       hex("00 00 08 40", 12)},
  };
  for (const auto& [label, rumble, thirdPlayer, noPlayer, dark] : cases) {
    Bench bench(label);
    // The light byte is at index 2 over the cable and at 3 through the receiver. Its low half is 6
    // plus the index modulo 4, so index 6 gives 6 + 2 = 8, the third player.
    EXPECT_EQ(bench.output().back()[dark.size() == 3 ? 2 : 3] & 0x0F, 6) << "it opens as the first player";
    EXPECT_EQ(KIV_JoystickRumble(bench.joystick, 0xFFFF, 0x8000, 0), 0);
    EXPECT_EQ(bench.output(), Reports{rumble});
    KIV_JoystickSetPlayerIndex(bench.joystick, 6);
    KIV_JoystickSetPlayerIndex(bench.joystick, -1);
    // The second value changes nothing, so one dark packet is expected for both.
    for (const char* off : {"0", "false"}) KIV_SetHint("KIV_JOYSTICK_HIDAPI_XBOX_360_PLAYER_LED", off);
    EXPECT_EQ(bench.output(), (Reports{thirdPlayer, noPlayer, dark}));
    EXPECT_FAILS(KIV_JoystickRumbleTriggers(bench.joystick, 1, 1, 0), -1, kUnsupported);

    KIV_GameControllerClose(bench.controller());
    KIV_SetHint("KIV_JOYSTICK_HIDAPI_XBOX_360_PLAYER_LED", "1");
    EXPECT_EQ(bench.output(), Reports{});
  }
}

TEST(Xbox360, AReceiversJoystickComesAndGoesWithThePad) {
  const Rig rig;
  FakePad slot({.id = 0x045e'0719});
  const FakePad deaf({.id = 0x045e'0719, .refuses_writes = true});
  rig.scan();
  EXPECT_EQ(rig.output(slot), Reports{hex("08 00 0F C0", 12)});
  EXPECT_FALSE(deaf.isOpen());
  // Bit 80 means that a pad is there. A further report with the bit set must not add a second
  // joystick, and the receiver stays open after the pad has gone so that another can come.
  for (const auto& [report, events] : {std::pair{"08 00", ""}, {"08 80", "+"}, {"08 C0", ""}, {"08 00", "-"}}) {
    rig.feed(slot, hex(report));
    EXPECT_EQ(takeComingsAndGoings(), events) << report;
  }
  EXPECT_TRUE(slot.isOpen());
}

TEST(Xbox360, GradesAWirelessPadsBattery) {
  Bench bench("Xbox360Wireless");
  for (const auto& [strength, level] : {std::pair{12, 0}, {13, 1}, {51, 1}, {52, 2}, {178, 2}, {179, 3}}) {
    Bytes report = hex("00 00 00 13", 29);
    report[4] = strength;
    bench.feed(report);
    EXPECT_EQ(bench.inputs().power, level) << strength;
  }
}

TEST(Xbox360, AVirtualGamepadsNumberIsItsPlayerWithinReason) {
  // The number after the dash, less one, is the player index, up to 255. Larger, overflowing,
  // negative and absent numbers fall back to 0 instead of wrapping round.
  for (const auto& [product, player] : {std::pair{L"GamePad-3", 2},
                                        {L"GamePad-256", 255},
                                        {L"GamePad-257", 0},
                                        {L"GamePad-99999999999999999999", 0},
                                        {L"GamePad--5", 0},
                                        {L"GamePad-", 0}}) {
    KIV_SetHint("KIV_GAMECONTROLLERTYPE", "0x28de/0x11ff=Xbox360");
    KIV_SetHint("KIV_GAMECONTROLLER_ALLOW_STEAM_VIRTUAL_GAMEPAD", "1");
    const Bench bench(PadScript{.id = 0x28de'11ff, .product = product, .usage_page = 0xFF00});
    EXPECT_EQ(KIV_JoystickGetPlayerIndex(bench.joystick), player);
  }
}

TEST(XboxOne, IsGreetedOnceItAnnouncesItself) {
  const Bytes power = hex("05 20 01 01 00");
  const Bytes light = hex("0A 20 02 03 00 01 14");
  const Bytes stop = hex("09 00 04 09 00 0F 00 00 00 00 FF 00 EB");
  // The third byte numbers the packets, so the stop is 03 in the short greeting and 04 where
  // another packet goes before it. The fourth byte is the length of what follows.
  const std::pair<uint32_t, Reports> cases[] = {
      {0x045e'02ea, {power, light, patched(stop, "@2 03")}},
      {0x0e6f'02a4, {power, light, hex("06 20 03 02 01 00"), stop}},
      {0x24c6'542a, {power, light, hex("09 00 03 09 00 0F 00 00 1D 1D FF 00 00"), stop}},
  };
  for (const auto& [id, greeting] : cases) {
    Bench bench(PadScript{.id = id});
    EXPECT_EQ(bench.output(), Reports{});
    bench.feed("02 20 01 1C", 32);
    EXPECT_EQ(bench.output(), greeting);
  }
  // This pad gets the whole greeting without announcing itself.
  Bench unannounced(PadScript{.id = 0x0e6f'0246});
  EXPECT_EQ(unannounced.output(), cases[1].second);
}

TEST(XboxOne, AStateDuringTheGreetingOnlyEndsIt) {
  // A state that arrives within 50 ms of the announcement ends the greeting, and its button is not
  // taken. At 50 ms the wait is over and the first state counts.
  for (const auto& [wait, held] : {std::pair{49u, Buttons{}}, {50u, Buttons{0}}}) {
    Bench bench(PadScript{.id = 0x045e'02ea});
    bench.feed("02 20 01 1C", 32);
    bench.update(wait);
    bench.feed("20 00 01 0E 10", 18);
    EXPECT_EQ(bench.inputs().buttons, held);
    bench.feed("20 00 02 0E 10", 18);
    EXPECT_EQ(bench.inputs().buttons, Buttons{0});
  }
}

TEST(XboxOne, AcknowledgesEvenWhileClosed) {
  const Rig rig;
  FakePad pad({.id = 0x045e'02ea});
  rig.scan();
  // Bit 10 in the second byte asks for an acknowledgement, which repeats the kind, number and
  // length: 07, 05 and 02 for the first packet. The third packet does not ask, and the last one is
  // too short to have a length.
  rig.feed(pad, {hex("07 30 05 02 01 5B"), hex("04 F0 06 3A", 64), hex("07 20 07 02 00 5B"), hex("07 30 08")});
  EXPECT_EQ(rig.output(pad), (Reports{hex("01 20 05 09 00 07 20 02", 13), hex("01 20 06 09 00 04 20 3A @11 80", 13)}));
}

TEST(XboxOne, SendsOnlyTheLatestRumbleOnceThePadIsReady) {
  for (const auto& [label, header, busyMs] :
       {std::tuple{"XboxSeries", "09 00 00 09 00", 10u}, {"XboxOneBluetooth", "03", 50u}}) {
    Bench bench(label);
    // The first call goes out at once, as 100 and 50 percent, or 64 and 32. The next two come
    // while the pad is busy and the later one wins, so 1000 and 2000 are never sent. The triggers
    // join the same packet: 655 is one percent, hence 01 and 02 for them and 0A for the 6550 of
    // the motor.
    KIV_JoystickRumble(bench.joystick, 0xFFFF, 0x8000, 0);
    KIV_JoystickRumble(bench.joystick, 1000, 2000, 0);
    KIV_JoystickRumble(bench.joystick, 6550, 0, 0);
    KIV_JoystickRumbleTriggers(bench.joystick, 655, 1310, 0);
    EXPECT_EQ(bench.output(), Reports{hex(header + std::string(" 0F 00 00 64 32 FF 00 EB"))});
    bench.update(busyMs - 1);
    EXPECT_EQ(bench.output(), Reports{});
    bench.update(1);
    EXPECT_EQ(bench.output(), Reports{hex(header + std::string(" 0F 01 02 0A 00 FF 00 EB"))});
  }
}

TEST(XboxOne, OnlySomeHaveTriggerMotorsOrAColouredLight) {
  {
    Bench elite("XboxElite");
    EXPECT_TRUE(KIV_JoystickHasLED(elite.joystick) && KIV_JoystickHasRumbleTriggers(elite.joystick));
    EXPECT_EQ(KIV_JoystickSetLED(elite.joystick, 1, 2, 3), 0);
    EXPECT_EQ(elite.output(), Reports{hex("0E 00 00 05 00 00 01 02 03")});
  }
  const Bench other(PadScript{.id = 0x0e6f'02a4});
  EXPECT_FALSE(KIV_JoystickHasLED(other.joystick) || KIV_JoystickHasRumbleTriggers(other.joystick));
  EXPECT_FAILS(KIV_JoystickSetLED(other.joystick, 1, 2, 3), -1, kUnsupported);
  EXPECT_FAILS(KIV_JoystickRumbleTriggers(other.joystick, 1, 1, 0), -1, kUnsupported);
}

TEST(XboxOne, TheHomeLightFollowsItsHint) {
  Bench bench("XboxSeries");
  // A number with a point is multiplied by 50 and kept between 0 and 255: 0.5 gives 25, or 19, and
  // 6.0 would give 300 and stops at FF. A plain 1 means on and sends 14, the brightness of the
  // greeting.
  for (const auto& [value, bytes] :
       {std::pair{"1", "01 14"}, {"false", "00 00"}, {"0.5", "01 19"}, {"6.0", "01 FF"}, {"-1.0", "00 00"}}) {
    KIV_SetHint(kHomeLed, value);
    EXPECT_EQ(bench.output(), Reports{hex(std::string("0A 20 00 03 00 ") + bytes)}) << value;
  }
  KIV_SetHint(kHomeLed, "");
  EXPECT_EQ(bench.output(), Reports{});
}

TEST(XboxOne, FindsTheExtraButtonsByTheLengthOfTheState) {
  constexpr uint32_t kSeries = 0x045e'0b12, kElite = 0x045e'0b00, kBluetoothElite = 0x045e'0b22;
  // For the first three packets, button 15 lies 18 bytes before the end that the declared length
  // gives: 0x20 + 4 = 36 puts it at 18, 0x2E at 32 and 0x3C at 46. A length of 0x30 fits no known
  // layout, though a bit is set at each of those places. On the Elite, the nonzero byte after the
  // paddles in 06 01 keeps them from being reported.
  const std::tuple<uint32_t, Bytes, Buttons> cases[] = {
      {kSeries, hex("20 00 01 20 @18 01", 64), {15}},  // The packet's own length counts.
      {kSeries, hex("20 00 01 2E @32 01", 50), {15}},
      {kSeries, hex("20 00 01 3C @46 01", 64), {15}},
      {kSeries, hex("20 00 01 30 @18 01 @22 01 @32 01 @46 01", 52), {}},
      {kSeries, hex("20 00 01 0D 10", 64), {}},
      {kElite, hex("20 00 01 2E @22 06", 50), {16, 17}},
      {kElite, hex("20 00 01 2E @22 06 01", 50), {}},
      {kElite, hex("20 00 01 22 @18 06 01", 38), {}},
      {kElite, hex("20 00 01 1D @32 03", 33), {15, 17}},
      {kElite, hex("20 00 01 1D 10 @32 03", 33), {0}},
      {kElite, hex("0C 00 01 11 @18 08 01", 21), {18}},
      {kElite, hex("0C 00 01 11 10 @18 08 01", 21), {}},
      {kBluetoothElite, hex("01 @19 09", 20), {15, 18}},
      {kBluetoothElite, hex("01 @17 01 00 09", 20), {}},
      {kBluetoothElite, hex("01 @16 01 02", 39), {4, 16}},
      {kBluetoothElite, hex("01 @33 04", 55), {17}},
      {0x1532'0a00, hex("20 00 01 0E 00 10", 18), {10}},
  };
  for (const auto& [id, report, held] : cases) {
    Bench bench(PadScript{.id = id});
    bench.feed(report);
    EXPECT_EQ(bench.inputs().buttons, held) << testing::PrintToString(report);
  }
}

TEST(XboxOne, AsksForPaddlePacketsWhileNoneCome) {
  Bench bench("XboxElite");
  const Bytes state = hex("20 00 01 2E @22 01", 50);
  bench.feed(state);
  EXPECT_EQ(bench.output(), Reports{hex("4D 00 00 02 07 00")});
  // Paddles now come from the 0C packet, where 02 is button 16, and the 01 in the state is
  // ignored. The next state has no such packet before it, so the request goes out again.
  bench.feed({hex("0C 00 01 11 @18 02", 21), state});
  EXPECT_EQ(bench.output(), Reports{});
  EXPECT_EQ(bench.inputs().buttons, Buttons{16});
  bench.feed(state);
  EXPECT_EQ(bench.output(), Reports{hex("4D 00 00 02 07 00")});
}

TEST(XboxOne, AnArcadeSticksSwitchesAreItsTriggers) {
  Bench bench(PadScript{.id = 0x1532'0a00});
  // A switch is on or off, so bit 80 moves its trigger from one end of the axis straight to the
  // other.
  bench.feed({hex("20 00 01 1A", 30), hex("20 00 02 1A @22 80", 30)});
  EXPECT_THAT(bench.inputs().axes, testing::ElementsAre(0, -1, 0, -1, 32767, -32768));
}

TEST(XboxOne, AGuideReportTakesTheButtonOverFromTheState) {
  Bench bench("XboxSeriesBluetooth");
  // The guide bit in the state, 10 at index 15, is ignored once a 02 report has come. Without that
  // order the state alone would decide.
  bench.feed({hex("02 00"), hex("01 @15 10", 17)});
  EXPECT_EQ(bench.inputs().buttons, Buttons{});
}

TEST(XboxOne, TurnsEveryHatCodeIntoButtons) {
  Bench bench("XboxOneBluetooth");
  // The codes run clockwise from up at 1 to up and left at 8. Both 0 and the out-of-range 9 leave
  // the buttons released.
  const Buttons held[] = {{}, {11}, {11, 14}, {14}, {12, 14}, {12}, {12, 13}, {13}, {11, 13}, {}};
  for (uint8_t code = 0; code < std::size(held); ++code) {
    Bytes state = hex("01", 16);
    state[13] = code;
    bench.feed(state);
    EXPECT_EQ(bench.inputs().buttons, held[code]) << +code;
  }
}

}  // namespace
}  // namespace kiv::test
