// Android's own input devices as joysticks, from the system's side to the application's.
#include "android/devices/devices.h"
#include "base/support/bytes.h"
#include "joystick/android/devices.h"
#include "joystick/android/input.h"

namespace kiv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kPad = 7;
constexpr int kKeyA = 96;
// The numbers are those of Android's MotionEvent axes. The tests' expectations speak of joystick
// axis positions and buttons instead, so the two must not be mixed.
enum Axis { kX = 0, kY = 1, kZ = 11, kHatX = 15, kHatY = 16, kLeftTrigger = 17 };

class AndroidJoystick : public InActivity {};

void press(int key_code) {
  java("Gamepad.setKey", kPad, key_code, true);
  java("Gamepad.setKey", kPad, key_code, false);
}

void move(int axis, float value) { java("Gamepad.move", kPad, axis, value); }

// Lends `use` an open joystick for a pad with just these keys and axes. What the connection queued
// is taken first, so that `use` sees its own input only. The pad leaves before the joystick is
// closed, so a close after removal is covered by every call.
void withPad(const char* keys, const char* axes, const std::function<void(KIV_Joystick*)>& use) {
  SCOPED_TRACE(std::string(keys) + " / " + axes);
  connectPad(kPad, keys, axes);
  scan();
  KIV_Joystick* joystick = KIV_JoystickOpen(0);
  ASSERT_TRUE(joystick) << KIV_GetError();
  takeInput();
  use(joystick);
  java("Gamepad.disconnect", kPad);
  scan();
  KIV_JoystickClose(joystick);
}

TEST_F(AndroidJoystick, AGamepadComesPlaysAndLeaves) {
  runWith(KIV_INIT_GAMECONTROLLER, [] {
    EXPECT_EQ(KIV_NumJoysticks(), 0);
    connectPad(kPad);
    makeScanDue();
    KIV_GameController* pad = KIV_GameControllerOpen(awaitEvent(KIV_CONTROLLERDEVICEADDED).joy_device.which);
    ASSERT_TRUE(pad) << KIV_GetError();
    KIV_Joystick* joystick = KIV_GameControllerGetJoystick(pad);
    EXPECT_STREQ(KIV_JoystickName(joystick), "Pad");
    EXPECT_EQ(KIV_JoystickGetProduct(joystick), 0x5678);
    EXPECT_FAILS(KIV_JoystickRumble(joystick, 1, 1, 1), -1, kUnsupported);
    // The driver is called directly here: index 0 is the pad that is open already, and index 1
    // lies past the only device.
    KIV_Joystick second;
    EXPECT_FAILS(Android_JoystickDriver.Open(&second, 0), -1, "Joystick already opened");
    EXPECT_FAILS(Android_JoystickDriver.Open(&second, 1), -1, "No such device");

    java("Gamepad.setKey", kPad, 100, true);
    EXPECT_EQ(awaitEvent(KIV_CONTROLLERBUTTONDOWN).joy_button.button, KIV_CONTROLLERBUTTON_Y);
    // Values are scaled by 32767 and cut towards zero: -0.5 gives -16383.5, hence -16383. 1.5 is
    // limited to 1 first, hence 32767.
    move(kX, 0);
    move(kY, -0.5f);
    move(kZ, 1.5f);
    move(kLeftTrigger, 1);
    move(kHatY, 1);
    EXPECT_EQ(KIV_GameControllerGetAxis(pad, KIV_CONTROLLERAXIS_LEFTY), -16383);
    EXPECT_EQ(KIV_GameControllerGetAxis(pad, KIV_CONTROLLERAXIS_RIGHTX), 32767);
    EXPECT_EQ(KIV_GameControllerGetAxis(pad, KIV_CONTROLLERAXIS_LEFTTRIGGER), 32767);
    EXPECT_EQ(KIV_GameControllerGetAxis(pad, KIV_CONTROLLERAXIS_RIGHTTRIGGER), 0);
    EXPECT_TRUE(KIV_GameControllerGetButton(pad, KIV_CONTROLLERBUTTON_DPDOWN));

    java("Gamepad.disconnect", kPad);
    makeScanDue();
    awaitEvent(KIV_CONTROLLERDEVICEREMOVED);
    EXPECT_EQ(KIV_NumJoysticks(), 0);
    // Key 100 went down and never came up, so the removal itself has to release the button.
    EXPECT_FALSE(KIV_GameControllerGetButton(pad, KIV_CONTROLLERBUTTON_Y));
    KIV_GameControllerClose(pad);
  });
}

TEST_F(AndroidJoystick, EachKeyIsAnnouncedAndReportedAsItsButton) {
  runWith(KIV_INIT_JOYSTICK, [] {
    // Pairs of an Android key code and the button it becomes. Several keys may share a button, as
    // 109 and 4 do with button 4.
    const std::pair<int, int> rows[] = {{96, 0},   {23, 0},   {97, 1},   {99, 2},   {100, 3},  {4, 4},    {109, 4},
                                        {110, 5},  {108, 6},  {82, 6},   {106, 7},  {107, 8},  {102, 9},  {103, 10},
                                        {19, 11},  {20, 12},  {21, 13},  {22, 14},  {104, 15}, {105, 16}, {98, 17},
                                        {101, 18}, {188, 20}, {199, 31}, {200, 32}, {203, 35}};
    for (const auto& row : rows) {
      withPad(std::to_string(row.first).c_str(), "", [&](KIV_Joystick* joystick) {
        // Button numbers are fixed and not packed, so the count reaches up to the highest one: key
        // 100 alone is button 3 and makes 4 buttons. From button 32 on the count is 36, whichever
        // key it was.
        EXPECT_EQ(KIV_JoystickNumButtons(joystick), row.second < 32 ? row.second + 1 : 36);
        press(row.first);
        const std::string button = std::to_string(row.second);
        EXPECT_THAT(takeInput(), ElementsAre("down " + button, "up " + button));
      });
    }
  });
}

TEST_F(AndroidJoystick, AxesTakeAControllersOrderAndTheGuidHoldsTheMasks) {
  runWith(KIV_INIT_JOYSTICK, [] {
    const struct {
      const char* axes;
      std::vector<int> order;
      // The low half has a bit for each button: key 96 is button 0, hence 0x0001, and the hat axes
      // 15 and 16 add bits 11 to 14, hence 0x7801. The high half gains two bits with each pair of
      // axes, up to three pairs: one axis gives 0x00, three give 0x03, four 0x0F, and eight still
      // 0x3F.
      uint32_t masks;
    } rows[] = {{"0", {0}, 0x00'0001},
                {"19 1 0 15 16", {0, 1, 19}, 0x03'7801},
                {"0 1 12 13", {0, 1, 12, 13}, 0x0F'0001},
                {"0 1 11 12 13 14", {0, 1, 12, 13, 11, 14}, 0x3F'0001},
                {"0 1 11 14 22 23", {0, 1, 11, 14, 23, 22}, 0x3F'0001},
                {kPadAxes, {0, 1, 11, 14, 17, 18, 22, 23}, 0x3F'7801}};
    for (const auto& row : rows) {
      // The order in which the pad names its axes must not matter: "19 1 0 15 16" comes out as 0,
      // 1, 19, with the hat left out. Axes 12 and 13 go before 11 and 14, and 23 goes before 22
      // unless 17 and 18 are there too.
      withPad("96", row.axes, [&](KIV_Joystick* joystick) {
        EXPECT_EQ(loadLE<uint32_t>(KIV_JoystickGetGUID(joystick).data + 12), row.masks);
        EXPECT_EQ(KIV_JoystickNumHats(joystick), 0);
        ASSERT_EQ(KIV_JoystickNumAxes(joystick), std::ssize(row.order));
        for (int index = 0; index < std::ssize(row.order); ++index) {
          // The system's axis number goes in and the joystick's position is read. An axis out of
          // place would show as one that has not moved yet.
          move(row.order[index], 1);
          EXPECT_EQ(KIV_JoystickGetAxis(joystick, index), 32767) << index;
        }
      });
    }
  });
}

TEST_F(AndroidJoystick, TheHatIsFourButtonsAndNonsenseIsDropped) {
  runWith(KIV_INIT_JOYSTICK, [] {
    withPad("96", kPadAxes, [](KIV_Joystick* joystick) {
      // Going from -1 straight to 1 has to release button 13 before it presses 14. The vertical
      // move then leaves 14 held, so only 11 is added.
      move(kHatX, -1);
      move(kHatX, 1);
      move(kHatY, -1);
      EXPECT_THAT(takeInput(), ElementsAre("down 13", "up 13", "down 14", "down 11"));

      // Out of range are a hat position of 2, key 204 and axis 256, and no pad has the id `kPad +
      // 1`. The return values differ, but none of these calls may queue input.
      EXPECT_EQ(Android_JoystickHat(kPad, 0, 2, 0), -1);
      EXPECT_EQ(Android_JoystickPadDown(kPad, 204), -1);
      EXPECT_EQ(Android_JoystickAxis(kPad, 256, 1), 0);
      EXPECT_EQ(Android_JoystickAxis(kPad + 1, 0, 1), 0);
      EXPECT_EQ(Android_JoystickHat(kPad + 1, 0, 0, 1), 0);
      EXPECT_EQ(Android_JoystickRemove(kPad + 1), -1);
      EXPECT_THAT(takeInput(), IsEmpty());

      KIV_JoystickClose(joystick);
      joystick = KIV_JoystickOpen(0);
      // The hat was left at right and up. Each move reports both directions, so centring the
      // vertical one tells the reopened joystick that right is still held: button 14 goes down
      // anew, and 11 is not mentioned.
      move(kHatY, 0);
      EXPECT_THAT(takeInput(), ElementsAre("down 14"));
      KIV_JoystickClose(joystick);
    });
  });
}

TEST_F(AndroidJoystick, ButtonsOfAPadThatIsNotOpenAreKeys) {
  runWith(KIV_INIT_JOYSTICK, [] {
    connectPad(kPad);
    makeScanDue();
    // Ten keys are pressed and eight arrive: 97 and 109 both become key 41, while 99 and 200 have
    // no keyboard counterpart and vanish.
    for (const int key : {kKeyA, 97, 109, 108, 19, 20, 21, 22, 99, 200}) press(key);
    EXPECT_EQ(KIV_NumJoysticks(), 1) << "Input from an unknown device starts a search";
    EXPECT_THAT(takeInput(),
                ElementsAre("key 40", "key 41", "key 41", "key 118", "key 82", "key 81", "key 80", "key 79"));
  });
}

TEST_F(AndroidJoystick, RefusesRemotesOnRequestAndTheNamelessAndTheListed) {
  runWith(KIV_INIT_JOYSTICK, [] {
    const ScopedHint no_remotes("KIV_TV_REMOTE_AS_JOYSTICK", "0");
    const auto add = [](int id, const char* name, int axes, int hats) {
      return java<int>("KIVControllerManager.nativeAddJoystick", id, name, name, 0, 0, false, 1, axes, 0, hats, 0);
    };
    // With the hint at 0, a device needs two axes or a hat: one axis is refused, while two axes,
    // or a hat without axes, will do. Success returns the length of the list, and a known id or a
    // missing name returns -1.
    EXPECT_EQ(add(20, "Remote", 1, 0), -1);
    EXPECT_EQ(add(21, "Stick", 2, 0), 1);
    EXPECT_EQ(add(22, "Hat", 0, 1), 2);
    EXPECT_EQ(add(22, "Again", 2, 0), -1);
    EXPECT_EQ(add(23, nullptr, 2, 0), -1);

    // The search that an announcement starts finds the same device.
    connectPad(kPad);
    makeScanDue();
    EXPECT_EQ(add(kPad, "Pad", 2, 0), -1);
    EXPECT_EQ(KIV_NumJoysticks(), 3);
  });
}

TEST_F(AndroidJoystick, TheAccelerometerIsAJoystickAndTheListOutlivesTheActivity) {
  connectPad(kPad);
  // The pad is connected once, before the first activity, and must be at index 0 again in the
  // second, with the accelerometer behind it.
  for (int activity = 0; activity < 2; ++activity) {
    runApplication([] {
      makeScanDue();
      const Started started(KIV_INIT_JOYSTICK);
      ASSERT_EQ(KIV_NumJoysticks(), 2);
      KIV_Joystick* joystick = KIV_JoystickOpen(1);
      EXPECT_STREQ(KIV_JoystickName(joystick), "Android Accelerometer");
      EXPECT_EQ(loadLE<uint32_t>(KIV_JoystickGetGUID(joystick).data + 12), 0x03'0000u);
      // One g is full scale: half of it gives -16383, and 30 is beyond it and is limited to 32767.
      // Because of the turn, the y reading arrives on axis 0.
      java("User.tilt", 0.0f, -9.80665f / 2, 30.0f);  // The screen is turned by a quarter.
      KIV_JoystickUpdate();
      EXPECT_EQ(KIV_JoystickGetAxis(joystick, 0), -16383);
      EXPECT_EQ(KIV_JoystickGetAxis(joystick, 2), 32767);
    });
  }
}

TEST_F(AndroidJoystick, TheAccelerometerFollowsItsHintAtEveryStart) {
  // A null hint leaves the variable unset, which counts as on: only "0" takes the accelerometer
  // off the list. All three starts share one process, so a value kept from an earlier start would
  // show.
  for (const char* hint : {"1", "0", static_cast<const char*>(nullptr)}) {
    const ScopedEnv accelerometer("KIV_ACCELEROMETER_AS_JOYSTICK", hint);
    runApplication([&] {
      const Started started(KIV_INIT_JOYSTICK);
      EXPECT_EQ(KIV_NumJoysticks(), hint && *hint == '0' ? 0 : 1) << (hint ? hint : "unset");
    });
  }
}

}  // namespace
}  // namespace kiv::test
