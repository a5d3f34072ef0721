/*
 * Plays scripted Switch pads to the library and checks both directions: the packets a pad
 * receives, and the names, inputs, events and errors that the application gets. A Bench holds a
 * pad that is already open, while a bare Rig leaves scanning and opening to the test, for cases
 * where these fail or are timed. Tests feed a report and read bench.inputs(), or call the API and
 * read bench.output(). Reading output or events empties them, so a stray read loses what the next
 * check needs. Time moves in exact steps, which lets limits be tested to the millisecond.
 */
#include "joystick/hidapi/hidapi_test.h"
#include "joystick/hidapi/rig/models.h"

namespace kiv::test {
namespace {

using testing::ElementsAre;

constexpr const char* kHomeLed = "KIV_JOYSTICK_HIDAPI_SWITCH_HOME_LED";

// The id and first four bytes of data of each subcommand sent, and the motor bytes of each rumble packet.
Reports gist(const Reports& packets) {
  Reports list;
  for (const Bytes& packet : packets) {
    // Skips the id, the running number and eight motor bytes, so that expectations do not depend
    // on how many packets went before. Packets of other kinds, such as 80 04, drop out.
    if (packet[0] == 0x01) list.emplace_back(&packet[10], &packet[15]);
    if (packet[0] == 0x10) list.emplace_back(&packet[2], &packet[6]);
  }
  return list;
}

Reports subcommands(std::initializer_list<std::string_view> texts) { return reports(texts, 5); }

TEST(Switch, IsStartedOverUsb) {
  KIV_SetHint(kHomeLed, "1");
  Bench bench("SwitchPro");
  const std::string rest = " 00 01 40 40 00 01 40 40 ";
  // The second byte of the 01 packets counts up from 00. A flash read gives its address with the
  // low byte first and then the length: 10 10 80 00 00 16 asks for 22 bytes at 0x8010, an address
  // that the calibration tests fill.
  EXPECT_EQ(bench.output(), reports({"80 01", "80 01", "80 02", "80 03", "80 02", "80 04",  //
                                     "01 00" + rest + "10 10 80 00 00 16", "01 01" + rest + "10 3D 60 00 00 12",
                                     "01 02" + rest + "10 20 60 00 00 18", "01 03" + rest + "10 26 80 00 00 14",
                                     "01 04" + rest + "48 01", "01 05" + rest + "03 30", "80 04",
                                     "01 06" + rest + "38 01 F0 F0", "01 07" + rest + "30 01"},
                                    64));
  EXPECT_STREQ(KIV_JoystickGetSerial(bench.joystick), "0a-0b-0c-0d-0e-03");
  EXPECT_EQ(KIV_JoystickGetGUID(bench.joystick).data[15], 3);

  bench.update(99);
  EXPECT_EQ(bench.output(), Reports{});
  bench.update(1);
  EXPECT_EQ(bench.output(), reports({"80 04"}, 64)) << "a silent pad is called back to the cable";
}

TEST(Switch, GoesBackToTheModeInWhichItWasFound) {
  Bench bench("SwitchProBluetooth");
  EXPECT_EQ(bench.output().back().size(), 49);
  bench.enableSensors(bench.joystick);
  EXPECT_EQ(gist(bench.output()), subcommands({"03 30", "40 01"}));
  KIV_GameControllerClose(bench.controller());
  EXPECT_EQ(gist(bench.output()), subcommands({"03 3F"}));

  // Report 31 shows that the pad is already in another mode before the second opening. That mode
  // must be neither changed nor reset, so no 03 may be sent up to the closing.
  bench.feed(patched(switchAtRest(), "31"));
  bench.joystick = bench.open();
  bench.enableSensors(bench.joystick);
  KIV_GameControllerClose(bench.controller());
  EXPECT_THAT(gist(bench.output()),
              testing::Each(testing::ResultOf([](const Bytes& sent) { return sent[0]; }, testing::Ne(0x03))));
}

TEST(Switch, IsNamedAfterWhatItSaysItIs) {
  // The reported type goes before the USB id: type 6 turns 0x0f0d:00f6 into 0x2009. With type 0,
  // the interface decides for 0x200e, where 1 is the left side.
  const struct {
    SwitchModel model;
    const char* name;
    uint16_t product;
    uint8_t type;
  } cases[] = {
      {{.type = 2}, "Nintendo Switch Joy-Con (R)", 0x2007, 2},
      {{.id = 0x057e'200e, .type = 0, .interface_number = 1}, "Nintendo Switch Joy-Con (L)", 0x2006, 1},
      {{.id = 0x057e'200e, .type = 0}, "Nintendo Switch Joy-Con (R)", 0x2007, 2},
      {{.id = 0x0f0d'00f6, .type = 6}, "Nintendo Switch Pro Controller", 0x2009, 6},
      {{.id = 0x057e'2007, .type = 8}, "Nintendo HVC Controller (2)", 0x2007, 8},
      {{.id = 0x057e'2017, .type = 5}, "Maker Pad", 0x2017, 5},
      {{.id = 0x057e'2006, .type = 0}, "Nintendo Switch Joy-Con (L)", 0x2006, 0},
  };
  for (const auto& [model, name, product, type] : cases) {
    const Bench bench(switchPad(model));
    EXPECT_STREQ(KIV_JoystickName(bench.joystick), name);
    EXPECT_EQ(KIV_JoystickGetProduct(bench.joystick), product) << name;
    EXPECT_EQ(KIV_JoystickGetGUID(bench.joystick).data[15], type) << name;
    EXPECT_EQ(KIV_JoystickHasRumble(bench.joystick), type <= 3) << name;
  }
}

TEST(Switch, EachOfTheThreeDriversHasItsOwnKey) {
  PadScript nes = switchPad({.id = 0x057e'2007, .type = 9});
  nes.manufacturer = L"";
  nes.product = L"NES Controller (L)";
  for (const auto& [key, name] : {std::pair{"KIV_JOYSTICK_HIDAPI_NINTENDO_CLASSIC", "Nintendo NES Controller (L)"},
                                  {"KIV_JOYSTICK_HIDAPI_SWITCH", "Nintendo Switch Pro Controller"}}) {
    KIV_SetHint(key, "1");
    const Rig rig(Rig::kAsHinted);
    const FakePad pads[] = {FakePad(nes), FakePad(switchPad({})), FakePad(switchPad({.type = 1}))};
    rig.scan();
    EXPECT_EQ(KIV_NumJoysticks(), 1);
    EXPECT_STREQ(KIV_JoystickNameForIndex(0), name);
  }
}

TEST(Switch, ASilentOrStammeringPadCostsOnlyItsTimeOuts) {
  // Scanning spends two rounds of 5 or 20 waits of 100 ms, and opening two more. For 0x2006 that
  // makes 10 + 2 * 5 * 100 = 1010 ms, then 2010.
  for (const auto& [id, attempts] : {std::pair{0x057e'2006u, 5}, {0x057e'200e, 20}}) {
    const Rig rig;
    PadScript script = switchPad({.id = id, .type = 1});
    script.on_read = [](Bytes& reply) { reply.resize(reply[0] == 0x81 ? 9 : 24); };
    const FakePad pad(script);
    const uint32_t start = KIV_GetTicks();
    rig.scan();
    EXPECT_EQ(KIV_GetTicks() - start, 10 + 2 * attempts * 100);
    EXPECT_FAILS(rig.open(), nullptr, "Couldn't load stick calibration");
    EXPECT_EQ(KIV_GetTicks() - start, 10 + 4 * attempts * 100);
  }
}

TEST(Switch, TellsWhichStepOfTheOpenFailed) {
  const auto refusing_from = [](uint8_t subcommand) {
    PadScript script = switchPad({.id = 0x057e'2017, .type = 11});
    script.on_write = [=, answer = script.on_write](FakePad& pad, const Bytes& packet) {
      answer(pad, packet);
      // This runs after the answer, so the write that follows is the one to fail. The 80 xx
      // packets have a zero at index 10, so 0x00 matches the first of them; with 0x03 it is the
      // next 80 04 that fails.
      if (packet[10] == subcommand) pad.edit([](PadScript& changed) { changed.refuses_writes = true; });
    };
    return script;
  };
  const std::pair<PadScript, const char*> cases[] = {
      {refusing_from(0x00), "Couldn't setup USB mode"},
      {switchPad({.unreadable_address = 0x603D}), "Couldn't load stick calibration"},
      {switchPad({.ignored_subcommand = 0x48}), "Couldn't enable vibration"},
      {switchPad({.ignored_subcommand = 0x03}), "Couldn't set input mode"},
      {refusing_from(0x03), "Couldn't start USB reports"},
  };
  for (const auto& [script, error] : cases) {
    const Rig rig;
    FakePad pad(script);
    EXPECT_FAILS(rig.open(), nullptr, error);
    rig.feed(pad, switchInUse("FF FF FF"));  // The freed joystick must not get it.
    EXPECT_EQ(KIV_NumJoysticks(), 0);
  }
}

TEST(Switch, CalibratesItsSticks) {
  const std::string centred_at900 = " F4 41 1F 00 09 90 F4 41 1F";  // For the left stick, with a travel of 350.
  // User data at 0x8010 overrides factory data at 0x603D for each stick, provided that B2 A1
  // stands before it. In the third case the left stick has B2 A0 and keeps its factory result,
  // while the right one doubles -16384 to -32768; 24575 would become 49150 and stops at 32767.
  const std::pair<SwitchModel, std::vector<int>> cases[] = {
      {{.flash = {{0x603D, ""}}}, {11433, -5717, -11434, 17150}},
      {{.flash = {{0x8010, "B2 A1" + centred_at900}}}, {8799, 7582, -16384, 24575}},
      {{.flash = {{0x8010, "B2 A0" + centred_at900 + " B2 A1 00 08 80 F4 41 1F E8 83 3E"}}},
       {16383, -8192, -32768, 32767}},
      {{.unreadable_address = 0x8010}, {16383, -8192, -16384, 24575}},
      {{.flash = {{0x603D, "01 10 00 5E F9 8A 01 10 00"}}}, {0, 0, -11434, 17150}},
  };
  for (const auto& [model, axes] : cases) {
    Bench bench(switchPad(model));
    bench.feed(switchInUse(""));
    EXPECT_THAT(bench.inputs().axes, ElementsAre(axes[0], axes[1], axes[2], axes[3], -32768, -32768));
  }
}

TEST(Switch, DoesNotTakeALateAnswerForAnotherPartOfTheFlash) {
  PadScript script = switchPad({});
  script.on_write = [answer = script.on_write](FakePad& pad, const Bytes& packet) {
    // Index 11 is the low byte of the address, so this picks the read of 0x603D and first sends an
    // answer that names 0x8010. Matching the subcommand alone would take it for the factory
    // calibration.
    if (packet[11] == 0x3D) pad.send(hex("21 @13 90 10 10 80 00 00 16", 49));
    answer(pad, packet);
  };
  Bench bench(script);
  bench.feed(switchInUse(""));
  EXPECT_EQ(bench.inputs().axes[0], 16383);
}

TEST(Switch, CalibratesItsSensors) {
  // The divisor is 13371 less the offset, and C5 CB is -13371 with the low byte first, hence one
  // half. In the fourth case the offset is 13371 itself; the divisor would be zero, and the gain
  // stays 1.
  const float halved = 13371.0f / (13371 + 13371);
  const struct {
    SwitchModel model;
    float accelerometer_gain, gyroscope_gain;
  } cases[] = {
      {{.flash = {{0x6020, "@22 00 20 @34 C5 CB"}}}, 2, halved},
      {{.flash = {{0x8026, "B2 A1 @24 00 20 @36 C5 CB"}}}, 2, halved},
      {{.flash = {{0x6020, "@22 00 20 @34 C5 CB"}}, .unreadable_address = 0x8026}, 2, halved},
      {{.flash = {{0x6020, "@22 00 40 @34 3B 34"}}}, 1, 1},
      {{.unreadable_address = 0x6020}, 1, 1},
  };
  for (const auto& [model, accelerometerGain, gyroscopeGain] : cases) {
    Bench bench(switchPad(model));
    bench.enableSensors(bench.joystick);
    bench.feed(switchInUse(""));
    auto sensors = bench.inputs().sensors;
    EXPECT_NEAR(sensors[KIV_SENSORTYPE_ACCELEROMETER][0], switchAcceleration(-2000 * accelerometerGain, 0, 0)[0], 1e-4);
    EXPECT_NEAR(sensors[KIV_SENSORTYPE_GYROSCOPE][0], switchRotation(-200 * gyroscopeGain, 0, 0)[0], 1e-4);
  }
}

TEST(Switch, MeasuresItsSampleRateAndRestartsStoppedSensors) {
  Bench bench("SwitchPro");
  const auto feed_after = [&](uint32_t ms, const Bytes& report) {
    takeEvents();
    bench.pad.send(report);
    bench.update(ms);
  };
  bench.enableSensors(bench.joystick);
  bench.output();
  feed_after(9, switchInUse(""));
  EXPECT_THAT(takeSensorTimes(KIV_SENSORTYPE_GYROSCOPE), ElementsAre(5000, 10'000, 15'000));
  // The 334 reports take 3006 ms and hold 1002 samples, so a sample lasts 3 ms. The first 333
  // reports still step by 5000 and reach 4,995,000; the last one steps by 3000.
  for (int i = 1; i < 334; ++i) feed_after(9, switchInUse(""));
  EXPECT_THAT(takeSensorTimes(KIV_SENSORTYPE_GYROSCOPE), ElementsAre(4'998'000, 5'001'000, 5'004'000));

  const Bytes stopped = patched(switchAtRest(), "@17 00");
  // A restart goes out at once and again after 3000 ms if the sensors are still stopped, but not
  // after 2990.
  for (const auto& [ms, restarts] : {std::pair{0, 1}, {2990, 0}, {10, 1}}) {
    feed_after(ms, stopped);
    EXPECT_EQ(gist(bench.output()), Reports(restarts, hex("40 01", 5)));
    EXPECT_THAT(takeSensorTimes(KIV_SENSORTYPE_GYROSCOPE), testing::IsEmpty());
  }
}

TEST(Switch, PlacesFaceButtonsByLabelOrPosition) {
  const struct {
    PadScript script;
    Bytes a_and_x;
    Buttons by_position;
  } cases[] = {
      {switchPad({}), switchInUse("0A"), {1, 3}},
      {switchPad({.id = 0x057e'2017, .type = 11}), switchInUse("0A"), {1, 3}},
      {switchPad({.id = 0x057e'2019, .type = 12}), switchInUse("0A"), {0, 2}},
      {{.id = 0x20d6'a711}, hex("0C 00 08", 7), {0, 1}},
  };
  for (const auto& [script, report, buttons] : cases) {
    Bench bench(script);
    // The hint changes after the opening, so a pad in use must follow it. By label the two buttons
    // are 0 and 2, which the type 12 pad keeps.
    KIV_SetHint("KIV_GAMECONTROLLER_USE_BUTTON_LABELS", "0");
    bench.feed(report);
    EXPECT_EQ(bench.inputs().buttons, buttons);
  }
}

TEST(Switch, GradesItsBattery) {
  Bench bench("JoyConLeft");
  for (const auto& [reading, level] :
       {std::pair{"10", 0}, {"20", 1}, {"40", 2}, {"70", 2}, {"80", 3}, {"E0", 3}, {"01", 4}}) {
    bench.feed(patched(switchAtRest(), "@2 " + std::string(reading)));
    EXPECT_EQ(bench.inputs().power, level) << reading;
  }
}

TEST(Switch, FollowsItsLightHintsWhileItIsOpen) {
  Bench bench("SwitchPro");
  for (const auto& [value, sent] : {std::pair{"0.5", "38 01 50 50"},
                                    {"0.8", "38 01 A0 A0"},
                                    {"1.5", "38 01 F0 F0"},
                                    {"-0.5", "38 01"},
                                    {"on", "38 01 F0 F0"},
                                    {"false", "38 01"}}) {
    bench.output();
    KIV_SetHint(kHomeLed, value);
    EXPECT_EQ(gist(bench.output()), subcommands({sent})) << value;
  }
  // The light is 1 shifted by the index modulo 4, so 6 gives 1 << 2 = 4. With -1 the lights go
  // out.
  for (const int player : {6, -1, 1}) KIV_JoystickSetPlayerIndex(bench.joystick, player);
  KIV_SetHint("KIV_JOYSTICK_HIDAPI_SWITCH_PLAYER_LED", "0");
  EXPECT_EQ(gist(bench.output()), subcommands({"30 04", "30 00", "30 02", "30 00"}));

  KIV_GameControllerClose(bench.controller());
  bench.output();
  for (const char* key : {kHomeLed, "KIV_JOYSTICK_HIDAPI_SWITCH_PLAYER_LED"}) KIV_SetHint(key, "1");
  EXPECT_EQ(bench.output(), Reports{});
}

TEST(Switch, EncodesAndPacesItsRumble) {
  Bench bench("JoyConLeft");
  const auto after = [&](uint32_t ms) {
    bench.update(ms);
    return gist(bench.output());
  };
  const auto rumble = [&](uint16_t low, uint16_t high) {
    EXPECT_EQ(KIV_JoystickRumble(bench.joystick, low, high, 0), 0);
  };
  bench.output();
  rumble(514, 515);
  EXPECT_EQ(bench.output(), reports({"10 08 74 04 BD 40 74 04 BD 40"}, 49));
  EXPECT_EQ(after(49), Reports{});
  EXPECT_EQ(after(1), reports({"74 04 BD 40"}));

  // These calls come within 30 ms of the last packet and are held. The strongest goes out first
  // and the stop 30 ms later, so a short burst is still felt. The stop itself is not repeated,
  // unlike a running rumble, which is sent again after 50 ms.
  rumble(0x8000, 1);
  rumble(0xFFFF, 0xFFFF);
  rumble(0x4000, 0);
  rumble(0, 0);
  EXPECT_EQ(after(29), Reports{});
  EXPECT_EQ(after(1), reports({"74 C8 3D 72"}));
  EXPECT_EQ(after(30), reports({"00 01 40 40"}));
  EXPECT_EQ(after(100), Reports{});

  rumble(1, 0);
  rumble(0, 0);
  // Time passes without an update, so the stop is due but unsent when the new rumble replaces it.
  advanceTime(30);
  rumble(0, 1);
  EXPECT_EQ(after(30), reports({"74 00 BD 40", "74 02 3D 40"})) << "the held stop is out of date";

  KIV_JoystickRumble(bench.joystick, 1, 1, 1000);
  KIV_GameControllerClose(bench.controller());
  bench.output();
  EXPECT_EQ(after(30), reports({"00 01 40 40"})) << "a held stop outlives the joystick";

  bench.joystick = bench.open();
  // A held rumble returns 0, so the 30 ms must pass before a failure to send can be returned.
  advanceTime(30);
  const FailingAllocation failing(1);
  EXPECT_FAILS(KIV_JoystickRumble(bench.joystick, 1, 1, 0), -1, "Couldn't send rumble packet");
}

TEST(Switch, AnInputOnlyPadGetsNoCommands) {
  Bench bench("SwitchInputOnly");
  KIV_JoystickSetPlayerIndex(bench.joystick, 2);
  EXPECT_FAILS(KIV_JoystickRumble(bench.joystick, 1, 1, 0), -1, kUnsupported);
  bench.update(5000);
  KIV_GameControllerClose(bench.controller());
  EXPECT_EQ(bench.output(), Reports{});
  EXPECT_EQ(KIV_NumJoysticks(), 1);
}

TEST(Switch, OverBluetoothItYieldsToSilenceAndToTheCable) {
  Bench bench("SwitchProBluetooth");
  takeEvents();
  bench.update(2999);
  EXPECT_EQ(takeComingsAndGoings(), "");
  bench.update(1);
  EXPECT_EQ(takeComingsAndGoings(), "-");
  bench.feed(switchAtRest());
  EXPECT_EQ(takeComingsAndGoings(), "+");

  FakePad cable(switchPad({}));
  bench.scan();
  // The Bluetooth pad keeps reporting here, so its leaving is due to the cable and not to silence.
  bench.feed(switchAtRest());
  EXPECT_EQ(takeComingsAndGoings(), "-+");
  cable.unplug();
  bench.scan();
  bench.feed(switchAtRest());
  EXPECT_EQ(takeComingsAndGoings(), "-+");
}

TEST(Switch, SilenceCountsFromTheMomentOfConnection) {
  const Rig rig;
  // Counted from the start of the rig, the silence would already exceed the 3000 ms after which a
  // Bluetooth pad is dropped.
  advanceTime(10'000);
  const FakePad pad(switchPad(kLeftJoyCon));
  EXPECT_TRUE(rig.open()) << KIV_GetError();
}

TEST(Switch, AJoyConCanBeHeldUpright) {
  KIV_SetHint("KIV_JOYSTICK_HIDAPI_VERTICAL_JOY_CONS", "1");
  Bench bench("JoyConRight");
  bench.enableSensors(bench.joystick);
  bench.feed(switchInUse("98"));
  EXPECT_EQ(bench.inputs(), (Inputs{{0, 16},
                                    {0, 0, -16384, 24575, 0, 32767},
                                    KIV_JOYSTICKPOWER_MEDIUM,
                                    {},
                                    {{KIV_SENSORTYPE_ACCELEROMETER, switchAcceleration(2000, -3000, -1000)},
                                     {KIV_SENSORTYPE_GYROSCOPE, switchRotation(200, -300, -100)}}}));
}

}  // namespace
}  // namespace kiv::test
