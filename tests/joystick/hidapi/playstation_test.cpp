/*
 * Runs fake PlayStation pads, adapters and other makers' pads through the drivers and compares the
 * decoded inputs and events with the exact bytes written back. Most tests take a named sample,
 * change its script before the pad is plugged in, and let a Bench open it and feed it reports.
 * Output gathers until it is taken, so many tests drain what the set-up sent before they look at
 * one effect. Time moves only as far as a test advances it, which lets the tests hit a limit such
 * as 500 ms exactly.
 */
#include <numbers>

#include "joystick/hidapi/device_list.h"
#include "joystick/hidapi/hidapi_test.h"

namespace kiv::test {
namespace {

constexpr float kDegree = std::numbers::pi_v<float> / 180;

// Works on a copy, so a change made for one test does not reach the sample that others use.
PadScript scriptOf(std::string_view label, const std::function<void(PadScript&)>& change) {
  PadScript script = sample(label).script;
  change(script);
  return script;
}

PadScript simplePs4() {
  // The greeting is what waits to be read as soon as the pad is opened. Without it the driver sees
  // no full report and starts in simple mode.
  return scriptOf("Ps4Bluetooth", [](PadScript& script) { script.greeting.clear(); });
}

// The bytes up to offset 10 that are not given stay zero, and `changes` is written last. "@10 02"
// thus fills only the byte just before the block that starts at 11.
Bytes ps3Effects(std::string_view changes) {
  return patched(hex("01 01 FF 00 FF @11 FF 27 10 00 32 FF 27 10 00 32 FF 27 10 00 32 FF 27 10 00 32", 49), changes);
}

TEST(Ps3, IsWokenUnlessItIsAClone) {
  for (const wchar_t* maker : {L"Sony", L"sHANwAN"}) {
    const Rig rig;
    FakePad pad(scriptOf("Ps3", [=](PadScript& script) { script.manufacturer = maker; }));
    rig.scan();
    EXPECT_EQ(pad.takeSentFeatures(), Reports{hex("F4 42 03 00 00")});
    // The clone's odd capitals check that case does not matter for its name. They also let the
    // first letter tell the two rounds apart: the clone skips the waking report and gets its
    // effects at once.
    EXPECT_EQ(rig.output(pad).front(), maker[0] == 'S' ? hex("01") : ps3Effects("@10 02"));
  }
}

TEST(Ps3, AnEmptyAnswerIsEchoedAsTheQuestion) {
  const Rig rig;
  // The fake then returns 0 bytes and fills the whole buffer with 0xA5, so the F5 expected below
  // cannot have come from the answer.
  FakePad pad(scriptOf("Ps3", [](PadScript& script) { script.features[0xF5].clear(); }));
  rig.scan();
  EXPECT_EQ(rig.output(pad).front(), hex("F5"));
}

TEST(Ps3, IsLeftAloneWhenItDoesNotAnswer) {
  for (const auto& [feature, name] : {std::pair{0xF2, "0xf2"}, {0xF5, "0xf5"}}) {
    const Rig rig;
    CapturedLog log;
    KIV_LogSetPriority(KIV_LOGCATEGORY_INPUT, KIV_LOGPRIORITY_DEBUG);
    // A feature that is missing makes the request fail with -1, unlike an empty one, which
    // succeeds with 0 bytes.
    const FakePad pad(scriptOf("Ps3", [id = feature](PadScript& script) { script.features.erase(id); }));
    rig.scan();
    EXPECT_FALSE(pad.isOpen());
    EXPECT_THAT(log.take(), testing::ElementsAre(
                                std::string("HIDAPI_DriverPS3_InitDevice(): Couldn't read feature report ") + name));
  }
}

TEST(Ps3, SendsMotorsAndThePlayersLedInOneReport) {
  Bench bench("Ps3");
  bench.output();
  // Such a report must neither count as input nor set off the first effects.
  bench.feed("01 FF FF", 49);
  EXPECT_EQ(bench.output(), Reports{});
  EXPECT_EQ(bench.inputs().buttons, Buttons{});
  // The first good report brings out the effects, the second finds nothing new to send.
  for (const Reports& expected : {Reports{ps3Effects("@10 02")}, Reports{}}) {
    bench.feed("01", 49);
    EXPECT_EQ(bench.output(), expected);
  }
  // The values fit 2 << player % 4: player 3 gives 0x10, and player 5 wraps to 1 and gives 0x04. A
  // negative index gives 0x01. The step from -1 to -3 leaves the byte as it was, yet a report is
  // still expected.
  for (const auto& [player, leds] : {std::pair{3, "@10 10"}, {-1, "@10 01"}, {-3, "@10 01"}, {5, "@10 04"}}) {
    KIV_JoystickSetPlayerIndex(bench.joystick, player);
    EXPECT_EQ(bench.output(), Reports{ps3Effects(leds)}) << player;
  }
  // Each strength is cut to its high byte: 0x1234 gives 0x12, 0x00FF gives 0 and 0x0100 gives 1.
  // The 0x04 is still there from player 5, as motors and LED share the report.
  for (const auto& [high, motors] : {std::pair{0x00FF, "@3 00 FF 12 @10 04"}, {0x0100, "@3 01 FF 12 @10 04"}}) {
    KIV_JoystickRumble(bench.joystick, 0x1234, high, 0);
    EXPECT_EQ(bench.output(), Reports{ps3Effects(motors)});
  }
}

TEST(Ps3, OtherMakersPadsHaveTheirQuirks) {
  const auto with_id = [](uint32_t id) {
    return scriptOf("Ps3ThirdParty", [=](PadScript& script) { script.id = id; });
  };
  {
    // The block ends this bench before the next one plugs in its pad.
    const Bench bench(with_id(0x2563'0575));
    EXPECT_EQ(KIV_JoystickNumAxes(bench.joystick), 6);
    EXPECT_EQ(bench.inputs().power, KIV_JOYSTICKPOWER_UNKNOWN);
    EXPECT_FAILS(KIV_JoystickRumble(bench.joystick, 1, 1, 0), -1, kUnsupported);
  }
  Bench bench(with_id(0x06a3'f622));
  bench.feed({hex("00", 19), hex("40 00 04 @7 01 00 80", 19)});
  EXPECT_EQ(bench.inputs().buttons, (Buttons{11, 14}));
  EXPECT_EQ(bench.inputs().axes[4], 32767);
  EXPECT_EQ(bench.inputs().axes[5], -32768);
}

TEST(PlayStation, FramesTheApplicationsEffectsAndCutsThemToFit) {
  // `empty` is the frame without any data, and `offset` is where the application's bytes begin in
  // it.
  const struct {
    const char* label;
    Bytes empty;
    size_t offset;
    bool crc;
  } cases[] = {{"Ps3", hex("01", 49), 1},
               {"Ps4", hex("05 07", 32), 4},
               {"Ps4Bluetooth", hex("11 C4 00 03", 78), 6, true},
               {"Ps5Edge", hex("02", 48), 1},
               {"Ps5Bluetooth", hex("31 02", 78), 2, true}};
  for (const auto& [label, empty, offset, crc] : cases) {
    SCOPED_TRACE(label);
    Bench bench(label);
    bench.output();
    EXPECT_FAILS(KIV_JoystickSendEffect(bench.joystick, "x", -1), -1, invalid("size"));
    EXPECT_FAILS(KIV_JoystickSendEffect(bench.joystick, nullptr, 1), -1, invalid("data"));
    // Null is accepted only together with size 0, and then the bare frame is still sent.
    EXPECT_EQ(KIV_JoystickSendEffect(bench.joystick, nullptr, 0), 0);
    EXPECT_EQ(bench.output(), Reports{crc ? withOutputCrc(empty) : empty});

    Bytes full = empty;
    // Of the 200 bytes offered, only those that fit are kept: for "Ps4" that is 32 - 4 = 28. Where
    // there is a CRC it is worked out after the filling, so it covers the data.
    std::fill(full.begin() + offset, full.end(), 0x77);
    EXPECT_EQ(KIV_JoystickSendEffect(bench.joystick, Bytes(200, 0x77).data(), 200), 0);
    EXPECT_EQ(bench.output(), Reports{crc ? withOutputCrc(full) : full});
  }
}

TEST(PlayStation, SimpleModeEndsByAHintAnEffectOrAFullReport) {
  const struct {
    PadScript script;
    const char* key;
    Bytes full_report;
    Bytes first_output;
  } pads[] = {
      {simplePs4(), "KIV_JOYSTICK_HIDAPI_PS4_RUMBLE", sample("Ps4Bluetooth").resting[0], hex("11 C4 00 03 @10 40", 78)},
      {sample("Ps5Simple").script, "KIV_JOYSTICK_HIDAPI_PS5_RUMBLE", sample("Ps5Bluetooth").resting[0],
       hex("31 02", 78)},
  };
  for (const auto& pad : pads) {
    for (const std::string_view cause : {"hint", "report", "effect"}) {
      SCOPED_TRACE(testing::Message() << pad.key << " by " << cause);
      Bench bench(pad.script);
      EXPECT_FALSE(KIV_JoystickHasRumble(bench.joystick));
      // The refusal must leave nothing behind, or these strengths would turn up in the first
      // output after simple mode ends.
      EXPECT_FAILS(KIV_JoystickRumble(bench.joystick, 0xFFFF, 0xFFFF, 100), -1, kUnsupported);
      EXPECT_EQ(KIV_GameControllerGetNumTouchpads(bench.controller()), 0);
      EXPECT_EQ(bench.output(), Reports{});

      if (cause == "hint") KIV_SetHint(pad.key, "1");
      if (cause == "report") bench.feed(pad.full_report);
      // The output is not compared in this case, since the application's own effect is part of it.
      if (cause == "effect") {
        KIV_JoystickSendEffect(bench.joystick, nullptr, 0);
      } else {
        EXPECT_EQ(bench.output(), Reports{withOutputCrc(pad.first_output)}) << "without the refused rumble";
      }
      EXPECT_TRUE(KIV_JoystickHasRumble(bench.joystick) && KIV_JoystickHasLED(bench.joystick));
      EXPECT_EQ(KIV_GameControllerGetNumTouchpads(bench.controller()), 1);
      EXPECT_TRUE(bench.enableSensors(bench.joystick));
    }
  }
}

TEST(PlayStation, ACableTakesOverFromBluetoothAndGivesBack) {
  for (const auto& [wireless, wired] : {std::pair{"Ps4Bluetooth", "Ps4"}, {"Ps5Bluetooth", "Ps5Edge"}}) {
    Bench bench(wireless);
    takeEvents();
    FakePad cable(sample(wired).script);
    KIV_Joystick* joystick = bench.open();
    EXPECT_STREQ(KIV_JoystickGetSerial(bench.joystick), "11-22-33-44-55-66");
    EXPECT_STREQ(KIV_JoystickGetSerial(joystick), "11-22-33-44-55-66");
    // The wireless connection goes on reporting beside the cable. It must not come back as a
    // second joystick: one leaves, one arrives.
    bench.feed(sample(wireless).resting);
    EXPECT_EQ(takeComingsAndGoings(), "-+");

    // From here the same pad has two wireless connections, while the cable is about to go.
    const FakePad late_twin(sample(wireless).script);
    cable.unplugAfter(1);  // After the poll that comes before the scan.
    hidapi::requestScan();
    bench.update();
    // The loss of the cable has not been noticed yet, so nothing may have changed.
    EXPECT_EQ(takeComingsAndGoings(), "");
    bench.scan();
    bench.feed(sample(wireless).resting);
    // Only one joystick arrives, although two wireless connections with the same serial are
    // waiting.
    EXPECT_EQ(takeComingsAndGoings(), "-+");
  }
}

TEST(PlayStation, ASilentBluetoothPadIsPinged) {
  for (const auto& [label, ping] : {std::pair{"Ps4Bluetooth", "11 C0"}, {"Ps5Bluetooth", "31 02"}}) {
    Bench bench(label);
    bench.feed(sample(label).resting);
    bench.output();
    // The second round shows that the count starts anew at the ping: the next one is due 500 ms
    // later and not at the next update. The ping is expected without a CRC, unlike effects over
    // Bluetooth.
    for (int round = 0; round < 2; ++round) {
      bench.update(499);
      EXPECT_EQ(bench.output(), Reports{});
      bench.update(1);
      EXPECT_EQ(bench.output(), Reports{hex(ping, 78)});
    }
  }
}

TEST(PlayStation, SilenceCountsFromTheArrival) {
  const PadScript adapter = scriptOf("Ps4", [](PadScript& script) { script.id = 0x054c'0ba0; });
  for (const PadScript& script : {adapter, sample("Ps5Simple").script}) {
    const Rig rig;
    // Moves the clock well away from zero before the pad exists. If silence were counted from
    // zero, the pad would already be 10 seconds late and would be dropped at once.
    advanceTime(10'000);
    const FakePad pad(script);
    rig.scan();
    rig.update(499);
    EXPECT_EQ(KIV_NumJoysticks(), 1);
    rig.update(1);
    EXPECT_EQ(KIV_NumJoysticks(), 0);
  }
}

TEST(PlayStation, AnAdapterHasAJoystickOnlyWhileItsStatesAreLive) {
  // The counter and the accelerometer of each.
  for (const auto& [id, counter, gravity] : {std::tuple{0x3285'0d16u, 10, "@19 01"}, {0x3285'0d18u, 12, "@22 01"}}) {
    const Rig rig;
    FakePad adapter({.id = id, .greeting = {hex("01", 64)}});
    // The counter is written after the changes, so it holds whatever they contain.
    const auto feed = [&, at = counter](uint8_t count, const char* changes) {
      Bytes report = patched(hex("01", 64), changes);
      report[at] = count;
      rig.feed(adapter, report);
    };
    rig.scan();
    feed(1, "");
    feed(2, gravity);
    EXPECT_EQ(takeComingsAndGoings(), "");
    // One report with gravity was not enough above; the joystick comes with the second.
    feed(3, gravity);
    EXPECT_EQ(takeComingsAndGoings(), "+");

    ASSERT_TRUE(rig.open());
    feed(4, gravity);
    advanceTime(500);
    // The counter stands still at 4, so this report does not count as a sign of life, and the 500
    // ms of silence end the joystick.
    feed(4, gravity);
    EXPECT_EQ(takeComingsAndGoings(), "-");
  }
}

TEST(PlayStation, OtherMakersPadsHaveWhatTheyClaim) {
  // `identity` is the answer to feature 0x03. The first and fourth rows have the same id and both
  // end in 04, yet only the first is a dance pad, so that last byte does not decide the type
  // alone.
  const struct {
    uint32_t id;
    const char* identity;
    KIV_JoystickType type;
    int buttons;
    bool rumbles;
  } cases[] = {
      {0x0f0d'7777, "03 00 27 00 08 04", KIV_JOYSTICKTYPE_DANCE_PAD, 15, true},
      {0x0f0d'7777, "03 00 27 00 40 01", KIV_JOYSTICKTYPE_GUITAR, 16, false},
      {0x0f0d'7777, "03 00 28 00 40 07", KIV_JOYSTICKTYPE_ARCADE_STICK, 17, false},
      {0x0f0d'7777, "03 00 28 00 00 04", KIV_JOYSTICKTYPE_GAMECONTROLLER, 15, false},
      {0x0e6f'0203, "03 00 27 00 0C FF", KIV_JOYSTICKTYPE_GAMECONTROLLER, 15, false},
      {0x3285'0d19, "03 00 28", KIV_JOYSTICKTYPE_GAMECONTROLLER, 15, true},
      {0x1532'1000, "", KIV_JOYSTICKTYPE_GAMECONTROLLER, 16, true},
      {0x1532'1012, "", KIV_JOYSTICKTYPE_ARCADE_STICK, 17, false},
  };
  for (const auto& [id, identity, type, buttons, rumbles] : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << id << ' ' << identity);
    const Bench bench(PadScript{.id = id, .greeting = {hex("00", 64)}, .features = {{0x03, hex(identity, 48)}}});
    EXPECT_EQ(KIV_JoystickGetType(bench.joystick), type);
    EXPECT_EQ(KIV_JoystickNumButtons(bench.joystick), buttons);
    // A pad without motors refuses the call, so success stands for having them.
    EXPECT_EQ(KIV_JoystickRumble(bench.joystick, 0x100, 0x100, 0) == 0, rumbles);
  }
}

TEST(PlayStation, AnImplausibleCalibrationIsNotUsed) {
  const char* const faults[] = {"@1 01 04",                                 // A bias of 1025.
                                "@19 00 04",                                // Too much gain.
                                "@1 00 00 @7 00 00 00 00 @19 00 00 00 00",  // 0 / 0.
                                "@1 00 00 @7 00 00 00 00",                  // x / 0.
                                "@23 00 00 00 00"};                         // The same for the accelerometer.
  for (const auto& [label, feature] : {std::pair{"Ps4", 0x02}, {"Ps5Edge", 0x05}}) {
    for (const char* fault : faults) {
      Bench bench(label);
      // Set after the pad was opened but before its sensors are enabled, so the fault is in place
      // when enabling them asks for the calibration.
      bench.pad.setFeature(feature, patched(sample(label).script.features.at(feature), fault));
      EXPECT_TRUE(bench.enableSensors(bench.joystick));
      bench.feed(sample(label).active);
      // The same 65 degrees a second, about 1.134 radians, is expected for each fault, even where
      // only the accelerometer's part is bad.
      EXPECT_NEAR(bench.inputs().sensors[KIV_SENSORTYPE_GYROSCOPE][0], 65 * kDegree, 1e-5) << label << ' ' << fault;
    }
  }
}

TEST(PlayStation, SensorTimeRunsOnWhenThePadsClockWraps) {
  // The clock goes from 2 ticks below its limit to 2 above, so the time must count 0x1'0002 ticks:
  // for "Ps4" 65538 * 16 / 3 = 349536 microseconds. Starting over at the wrap would give 2 ticks.
  // The third pad's clock has only 16 bits, and the 77 behind it must not be read as part of it.
  const struct {
    const char *label, *before, *after;
    uint64_t microseconds;
  } cases[] = {{"Ps4", "@10 FE FF", "@10 02 00", 0x1'0002 * 16 / 3},
               {"Ps5Edge", "@28 FE FF FF FF", "@28 02", 0x1'0000'0002 / 3},
               {"Ps5ThirdParty", "@28 FE FF", "@28 02 00 77", 0x1'0002}};
  for (const auto& [label, before, after, microseconds] : cases) {
    Bench bench(label);
    bench.enableSensors(bench.joystick);
    bench.feed({patched(sample(label).resting[0], before), patched(sample(label).resting[0], after)});
    EXPECT_EQ(bench.joystick->sensors[0].timestamp_us, microseconds) << label;
  }
}

TEST(PlayStation, ATriggerThatIsOnlyASwitchCountsAsFullyPressed) {
  for (const auto& [label, pressed] : {std::pair{"Ps4", "@6 04"}, {"Ps5Edge", "@9 04"}, {"Ps5Simple", "@6 04"}}) {
    Bench bench(label);
    // Only the button bit changes and the trigger's own value stays at rest, yet axis 4 must go to
    // its end. The other axes keep their resting values.
    bench.feed({sample(label).resting[0], patched(sample(label).resting[0], pressed)});
    EXPECT_THAT(bench.inputs().axes, testing::ElementsAre(128, 128, 128, 128, 32767, -32768)) << label;
  }
}

TEST(Ps4, SendsMotorsAndTheLightBarInOneReport) {
  Bench bench("Ps4");
  EXPECT_EQ(bench.output(), Reports{hex("05 07 @6 00 00 40", 32)});
  // The new colour and the motors are set one after the other and leave together in one report.
  // Strength 0x3400 becomes 34 at offset 4 and 0x1200 becomes 12 at offset 5.
  KIV_JoystickSetPlayerIndex(bench.joystick, 9);
  KIV_JoystickRumble(bench.joystick, 0x1200, 0x3400, 0);
  EXPECT_EQ(bench.output(), Reports{hex("05 07 @4 34 12 00 40 00", 32)});
  KIV_JoystickSetLED(bench.joystick, 1, 2, 3);
  // The motors are repeated, because a report with zeros there would stop them.
  EXPECT_EQ(bench.output(), Reports{hex("05 07 @4 34 12 01 02 03", 32)});
}

TEST(Ps4, AnotherMakersPadOnBluetoothGetsTheShortReportWithACrc) {
  Bench bench(PadScript{.id = 0x1532'1009});
  EXPECT_EQ(bench.inputs().power, KIV_JOYSTICKPOWER_FULL);
  KIV_JoystickRumble(bench.joystick, 0x1200, 0x3400, 0);
  EXPECT_EQ(bench.output().back(), withOutputCrc(hex("05 07 @4 34 12", 32)));
}

TEST(Ps4, HeedsTheCrcOnlyOfAPadThatGetsItRight) {
  const Bytes rest = sample("Ps4Bluetooth").resting[0];
  // Up to three good reports do not yet make the CRC count, four do. 65'536 would be 0 again in a
  // counter of 16 bits that wrapped, and the bad report would then be accepted.
  for (const auto& [good, accepted] : {std::pair{0, true}, {3, true}, {4, false}, {65'536, false}}) {
    Bench bench("Ps4Bluetooth");
    bench.feed(Reports(good, rest));
    // Byte 7 changes but the CRC stays that of the resting report, so it no longer fits.
    bench.feed(patched(rest, "@7 28"));
    EXPECT_EQ(bench.inputs().buttons.contains(0), accepted) << good;
  }
}

TEST(Ps4, SonysAdapterTakesTheAddressOfThePadThatJoins) {
  const Rig rig;
  FakePad adapter({.id = 0x054c'0ba0, .features = {{0x12, hex("12", 16)}}});
  rig.scan();
  // With 04 in byte 31 the adapter has no pad to offer, so there is no joystick yet.
  rig.feed(adapter, hex("01 @31 04", 64));
  EXPECT_EQ(KIV_NumJoysticks(), 0);
  adapter.setFeature(0x12, hex("12 0F 0E 0D 0C 0B 0A", 16));
  rig.feed(adapter, hex("01", 64));
  // The address comes with its last byte first, so 0F to 0A reads 0a to 0f in the serial.
  EXPECT_STREQ(KIV_JoystickGetSerial(rig.open()), "0a-0b-0c-0d-0e-0f");
}

TEST(Ps4, AsksAgainForACalibrationThatIsStillBlank) {
  int asked = 0;
  Bench bench(scriptOf("Ps4", [&](PadScript& script) {
    script.on_get_feature = [&, real = script.features[0x02]](FakePad& pad, uint8_t id) {
      // The fake calls this before it looks up the answer, so what is set here is what the driver
      // gets. The first four requests find a blank calibration and the fifth the real one.
      if (id == 0x02) pad.setFeature(id, ++asked < 5 ? hex("02", 37) : real);
    };
  }));
  bench.enableSensors(bench.joystick);
  bench.feed({sample("Ps4").resting[0], sample("Ps4").active[0]});
  EXPECT_EQ(bench.inputs(), sample("Ps4").inputs);
}

TEST(Ps5, RumblesAsItsFirmwareExpects) {
  // Bytes 44 and 45 are the version, low byte first: 23 02 is 0x0223. Old firmware gets half the
  // strength, so 0x8000 becomes 40 and 0x4000 becomes 20. The newer one gets 80 and 40.
  for (const auto& [version, running] :
       {std::pair{"@44 23 02", "02 03 00 40 20"}, {"@44 24 02", "02 02 00 80 40 @39 04"}}) {
    Bench bench(scriptOf("Ps5Edge", [bytes = version](PadScript& script) { script.features[0x20] = hex(bytes, 64); }));
    bench.output();
    KIV_JoystickRumble(bench.joystick, 0x4000, 0x8000, 0);
    // On new firmware both reports have the same flags, and the second takes the place of the first.
    const bool is_old = KIV_JoystickGetFirmwareVersion(bench.joystick) == 0x0223;
    EXPECT_EQ(bench.output(), (is_old ? Reports{hex("02 02", 48), hex(running, 48)} : Reports{hex(running, 48)}));
    KIV_JoystickRumble(bench.joystick, 0, 0, 0);
    EXPECT_EQ(bench.output(), Reports{hex("02", 48)});
  }
}

TEST(Ps5, ShowsThePlayerAndMergesChangesOfTheSameLights) {
  Bench bench("Ps5Edge");
  // Byte 44 shows the player and bytes 45 to 47 the colour. The text ends at offset 47, so it
  // makes 48 bytes without a size.
  EXPECT_EQ(bench.output(), (Reports{hex("02", 48), hex("02 00 14 @44 24 00 00 40")}));
  KIV_JoystickSetPlayerIndex(bench.joystick, 6);
  // This colour is never sent: the next one changes the same lights and replaces it. The player's
  // report before it changes other lights as well, so it stays apart.
  KIV_JoystickSetLED(bench.joystick, 1, 2, 3);
  KIV_JoystickSetLED(bench.joystick, 4, 5, 6);
  KIV_SetHint("KIV_JOYSTICK_HIDAPI_PS5_PLAYER_LED", "0");
  EXPECT_EQ(bench.output(),
            (Reports{hex("02 00 14 @44 2A 10 10 10"), hex("02 00 04 @45 04 05 06"), hex("02 00 10", 48)}));
}

// Without a state the report still shows that the pad is there and has left simple mode.
TEST(Ps5, ABluetoothReportTooShortForAStateStillCounts) {
  Bench bench("Ps5Simple");
  bench.update(499);
  // Resets the count of silence 1 ms before the limit. Without that the pad would be gone after
  // the last update.
  bench.feed(withInputCrc(hex("31 00", 6)));
  EXPECT_TRUE(KIV_JoystickHasRumble(bench.joystick));
  EXPECT_EQ(bench.inputs().buttons, Buttons{});
  bench.update(1);
  EXPECT_TRUE(KIV_JoystickGetAttached(bench.joystick));
}

TEST(Ps5, HoldsItsLightsBackEarlyInABluetoothConnection) {
  Bench bench("Ps5Bluetooth");
  const Bytes rest = sample("Ps5Bluetooth").resting[0];
  bench.output();
  // Success is reported at once, though the colour has to wait.
  EXPECT_EQ(KIV_JoystickSetLED(bench.joystick, 1, 2, 3), 0);
  // C0 A3 9B is 10,200,000 with the low byte first, and BF is one less. At 3 ticks a microsecond
  // that is 3.4 seconds. The second report reaches this time, but its CRC is that of the unchanged
  // report, so it must not release the lights.
  bench.feed({withInputCrc(patched(rest, "@29 BF A3 9B")), patched(rest, "@29 C0 A3 9B")});  // Early; a bad CRC.
  EXPECT_EQ(bench.output(), Reports{});
  // The second good report must not send the held lights again.
  bench.feed(Reports(2, withInputCrc(patched(rest, "@29 C0 A3 9B"))));
  EXPECT_EQ(bench.output(),
            (Reports{withOutputCrc(hex("31 02 00 08", 78)), withOutputCrc(hex("31 02 00 14 @45 24 01 02 03", 78))}));
}

}  // namespace
}  // namespace kiv::test
