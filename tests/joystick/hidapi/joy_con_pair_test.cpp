/*
 * Puts a fake left and right half on a rig and checks that the joystick layer shows them as one
 * controller, with the inputs, battery and motors of both, and that the right single half remains
 * when the other leaves, falls silent or cannot be read. Pair is the usual set-up: both halves are
 * on the bus before the joystick is opened. The tests then feed reports and compare the listed
 * names, the events and the bytes written to each half. Events pile up from the set-up on, so
 * tests that count them empty the queue first.
 */
#include "joystick/hidapi/hidapi_test.h"
#include "joystick/hidapi/rig/models.h"

namespace kiv::test {
namespace {

using testing::ElementsAre;

constexpr const char* kPair = "Nintendo Switch Joy-Con (L/R)";
constexpr const char* kLeft = "Nintendo Switch Joy-Con (L)";
constexpr const char* kRight = "Nintendo Switch Joy-Con (R)";

std::vector<std::string> listed() {
  std::vector<std::string> names;
  for (int i = 0; i < KIV_NumJoysticks(); ++i) names.push_back(KIV_JoystickNameForIndex(i));
  return names;
}

// The bases are built before the members and the members in the order of their declaration, so the
// rig stands first, then both pads, and `open()` runs last. Moving `joystick` above the pads would
// open it with no halves there.
struct Pair : LeakCheck, Rig {
  explicit Pair(const SwitchModel& right_model = kRightJoyCon) : right(switchPad(right_model)) {}

  void bothReport(const Bytes& report = switchAtRest()) {
    // The left report is only queued here, so it is already waiting when the right half is fed.
    left.send(report);
    feed(right, report);
  }

  FakePad left{switchPad(kLeftJoyCon)};
  FakePad right;
  // Null when the pair cannot be opened, as with a broken right half.
  KIV_Joystick* joystick = open();
};

TEST(JoyConPair, IsOneControllerWithEachHalfsInputs) {
  Pair pair;
  EXPECT_THAT(listed(), ElementsAre(kPair));
  EXPECT_EQ(KIV_GameControllerTypeForIndex(0), KIV_GAMECONTROLLERTYPE_JOYCONPAIR);
  EXPECT_EQ(KIV_JoystickGetSerial(pair.joystick), nullptr);
  pair.enableSensors(pair.joystick);
  pair.bothReport();
  // By the table below, 0x88 sets bits 3 and 7 and 0x82 sets bits 17 and 23. Bits 7 and 23 have no
  // button, so buttons 0 and 11 are left.
  pair.bothReport(switchInUse("88 00 82"));
  // The right half's values are expected twice, as the pair's plain sensors and as its right ones.
  // The left half's differ in the sign of x and y.
  const auto right_acceleration = switchAcceleration(2000, -3000, -1000);
  const auto right_rotation = switchRotation(200, -300, -100);
  EXPECT_EQ(inputsOf(pair.joystick),
            (Inputs{{0, 11},
                    {16383, -8192, -16384, 24575, 32767, 32767},
                    KIV_JOYSTICKPOWER_MEDIUM,
                    {},
                    {{KIV_SENSORTYPE_ACCELEROMETER, right_acceleration},
                     {KIV_SENSORTYPE_GYROSCOPE, right_rotation},
                     {KIV_SENSORTYPE_ACCELEROMETER_LEFT, switchAcceleration(-2000, 3000, -1000)},
                     {KIV_SENSORTYPE_GYROSCOPE_LEFT, switchRotation(-200, 300, -100)},
                     {KIV_SENSORTYPE_ACCELEROMETER_RIGHT, right_acceleration},
                     {KIV_SENSORTYPE_GYROSCOPE_RIGHT, right_rotation}}}));

  // The index is a bit counted from the lowest of byte 3, the value its button, or -1 for none.
  // Bit 10 is 0x04 in byte 4 and stands for button 8.
  const std::vector<int> button_of_bit = {3, 2,  1,  0,  16, 18, 10, -1, 4,  6,  8, 7,
                                          5, 15, -1, -1, 12, 11, 14, 13, 19, 17, 9, -1};
  for (size_t bit = 0; bit < button_of_bit.size(); ++bit) {
    Bytes report = switchAtRest();
    // `%` binds tighter than `<<`, so this is 1 << (bit % 8). The assignment also clears whatever
    // the resting report had in that byte.
    report[3 + bit / 8] = 1 << bit % 8;
    pair.bothReport(report);
    EXPECT_EQ(inputsOf(pair.joystick).buttons, button_of_bit[bit] < 0 ? Buttons{} : Buttons{button_of_bit[bit]}) << bit;
  }
}

TEST(JoyConPair, HasTheLowerBatteryLevelAndAMotorInEachHalf) {
  Pair pair;
  takeEvents();
  for (int i = 0; i < 3; ++i) {
    // Only the left half reports the lower level, in byte 2. Three equal rounds must make a single
    // battery event, not one for each round.
    pair.left.send(patched(switchAtRest(), "@2 20"));
    pair.feed(pair.right, switchAtRest());
  }
  EXPECT_EQ(countOf(takeEvents(), KIV_JOYBATTERYUPDATED), 1);
  EXPECT_EQ(inputsOf(pair.joystick).power, KIV_JOYSTICKPOWER_LOW);

  EXPECT_TRUE(KIV_JoystickHasRumble(pair.joystick));
  KIV_JoystickRumble(pair.joystick, 0xFFFF, 0xFFFF, 0);
  // The same call gives the halves different bytes, each half having its four bytes twice.
  EXPECT_EQ(pair.output(pair.left).back(), hex("10 08 74 00 3D 72 74 00 3D 72", 49));
  EXPECT_EQ(pair.output(pair.right).back(), hex("10 08 74 C8 3D 40 74 C8 3D 40", 49));
  EXPECT_FAILS(KIV_JoystickSetLED(pair.joystick, 1, 2, 3), -1, kUnsupported);

  advanceTime(30);
  // Made only now, so that the refusal falls on the rumble and not on the set-up above.
  const FailingAllocation failing(1);
  EXPECT_EQ(KIV_JoystickRumble(pair.joystick, 1, 1, 0), 0) << "one half is enough";
}

TEST(JoyConPair, FormsAndPartsInEitherOrder) {
  for (const bool left_first : {true, false}) {
    for (const bool first_leaves_first : {true, false}) {
      // Declared before the rig and the pads, so it is destroyed after them and sees what they
      // leave behind.
      const LeakCheck leaks;
      const Rig rig;
      FakePad first(switchPad(left_first ? kLeftJoyCon : kRightJoyCon));
      KIV_Joystick* single = rig.open();
      takeEvents();
      FakePad second(switchPad(left_first ? kRightJoyCon : kLeftJoyCon));
      KIV_Joystick* both = rig.open();
      // Once the pair forms, the joystick opened on the first half alone is detached, though it
      // was never closed.
      EXPECT_FALSE(KIV_JoystickGetAttached(single));
      EXPECT_THAT(listed(), ElementsAre(kPair));

      // The rumble is still running when a half leaves, so the pair has to go while it has an
      // effect to end.
      KIV_JoystickRumble(both, 0xFFFF, 0xFFFF, 1000);
      (first_leaves_first ? first : second).unplug();
      rig.scan();
      EXPECT_FALSE(KIV_JoystickGetAttached(both));
      // The two flags are equal just when the left half is the one that left: left first and first
      // leaving, or right first and second leaving. The right half then remains.
      EXPECT_THAT(listed(), ElementsAre(left_first == first_leaves_first ? kRight : kLeft));
      EXPECT_TRUE(rig.open());
    }
  }
}

TEST(JoyConPair, FollowsTheHints) {
  Pair pair;
  KIV_SetHint("KIV_JOYSTICK_HIDAPI_COMBINE_JOY_CONS", "0");
  pair.scan();
  pair.bothReport();
  EXPECT_THAT(listed(), ElementsAre(kLeft, kRight));
  KIV_SetHint("KIV_JOYSTICK_HIDAPI_COMBINE_JOY_CONS", "1");
  EXPECT_TRUE(pair.open());
  EXPECT_THAT(listed(), ElementsAre(kPair));
  KIV_SetHint("KIV_JOYSTICK_HIDAPI_JOY_CONS", "0");
  pair.scan();
  EXPECT_THAT(listed(), ElementsAre());
  // Turning the driver off must also close the device, not just take it off the list.
  EXPECT_FALSE(pair.left.isOpen());
}

TEST(JoyConPair, WaitsForASilentHalfToReportAgain) {
  for (const bool left_is_silent : {true, false}) {
    Pair pair;
    FakePad& talking = left_is_silent ? pair.right : pair.left;
    pair.bothReport();
    takeEvents();
    advanceTime(3000);
    // Only one half talks after the three seconds. The pair must go and that half come back alone,
    // once, however many reports follow.
    for (int i = 0; i < 5; ++i) pair.feed(talking, switchAtRest());
    EXPECT_EQ(takeComingsAndGoings(), "-+");
    EXPECT_THAT(listed(), ElementsAre(left_is_silent ? kRight : kLeft));
    pair.bothReport();
    EXPECT_THAT(listed(), ElementsAre(kPair));
  }
}

TEST(JoyConPair, IsNotFormedAgainWithAHalfThatCannotBeRead) {
  Pair pair;
  takeEvents();
  // The half stays on the bus and can still be opened, only its reads fail. A pair formed again
  // from it would break again, and more than one "-+" would show.
  pair.left.edit([](PadScript& script) { script.refuses_reads = true; });
  for (int i = 0; i < 5; ++i) pair.feed(pair.right, switchAtRest());
  EXPECT_EQ(takeComingsAndGoings(), "-+");
  EXPECT_THAT(listed(), ElementsAre(kRight));
}

TEST(JoyConPair, IsMadeOfTheGripsHalvesButNeverOfAClassicPad) {
  const Rig rig;
  // This half has type 0 and is still expected to be listed as a left one.
  const FakePad left(switchPad({.id = 0x057e'200e, .type = 0, .interface_number = 1}));
  const FakePad nes(switchPad({.id = 0x057e'2007, .type = 10}));
  rig.scan();
  EXPECT_THAT(listed(), ElementsAre(kLeft, "Nintendo NES Controller (R)"));
  const FakePad right(switchPad({.id = 0x057e'200e, .type = 2}));
  rig.scan();
  // The pair is a new joystick, so it comes after the NES pad, although its left half was there
  // earlier.
  EXPECT_THAT(listed(), ElementsAre("Nintendo NES Controller (R)", kPair));
}

TEST(JoyConPair, ClosesTheLeftHalfWhenTheRightFailsToOpen) {
  SwitchModel broken = kRightJoyCon;
  broken.ignored_subcommand = 0x48;
  Pair pair(broken);
  EXPECT_EQ(pair.joystick, nullptr);
  EXPECT_STREQ(KIV_GetError(), "Couldn't enable vibration");
  // The left half was opened before the right one failed, so the last report it got must be the
  // one that closes it.
  EXPECT_EQ(pair.output(pair.left).back(), hex("01 08 00 01 40 40 00 01 40 40 03 3F", 49));
  pair.bothReport(switchInUse("FF FF FF"));  // The freed joystick must not get these.
}

TEST(JoyConPair, SurvivesUnpluggingAndLackOfMemoryAtAnyPoint) {
  // The result of `open()` is not checked on purpose: after a failure the calls that follow get a
  // null joystick and must cope with it.
  const auto use = [](FakePad& left, FakePad& right) {
    KIV_Joystick* joystick = Rig::open();
    Rig::enableSensors(joystick);
    KIV_JoystickRumble(joystick, 1, 1, 1000);
    left.send(switchInUse("FF FF FF"));
    Rig::feed(right, switchInUse("FF FF FF"));
    Rig::scan();
  };
  for (const int leaving : {0, 1}) {
    // Each round lets the leaving half serve one call more than the last: none, one, two and so
    // on. `cut_short` starts as 1 to let the first round run, and the loop ends when the half
    // outlasts `use`.
    for (int calls = 0, cut_short = 1; cut_short; ++calls) {
      const LeakCheck leaks;
      const Rig rig;
      FakePad halves[] = {FakePad(switchPad(kLeftJoyCon)), FakePad(switchPad(kRightJoyCon))};
      halves[leaving].unplugAfter(calls);
      use(halves[0], halves[1]);
      cut_short = !halves[leaving].isPlugged();
      rig.scan();
      EXPECT_THAT(listed(), ElementsAre(cut_short ? (leaving == 0 ? kRight : kLeft) : kPair)) << calls;
    }
  }
  // Refuses the first allocation, then the second and so on, until a round ends without reaching
  // the refused one. There is no expectation on the list here; what counts is that nothing crashes
  // or leaks.
  for (int n = 1, refused = 1; refused; ++n) {
    const LeakCheck leaks;
    const Rig rig;
    FakePad left(switchPad(kLeftJoyCon));
    FakePad right(switchPad(kRightJoyCon));
    const FailingAllocation failing(n);
    use(left, right);
    refused = failing.happened();
  }
}

}  // namespace
}  // namespace kiv::test
