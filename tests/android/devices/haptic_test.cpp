#include "android/devices/devices.h"
#include "haptic/backend.h"

namespace kiv::test {
namespace {

constexpr int kPad = 7;
constexpr KIV_InitFlags kFlags = KIV_INIT_HAPTIC | KIV_INIT_JOYSTICK;

class AndroidHaptic : public InActivity {};

// The device's own vibrator comes first, and the pad's second.
void runWithVibrators(const std::function<void()>& main) {
  java("Device.grant", "android.permission.VIBRATE");
  connectPad(kPad, kPadKeys, kPadAxes, true);
  connectPad(kPad + 1);
  runWith(kFlags, main);
}

std::string play(KIV_Haptic* haptic, uint16_t large, uint16_t small, uint32_t length) {
  const KIV_HapticEffect effect = {.left_right = {KIV_HAPTIC_LEFTRIGHT, length, large, small}};
  EXPECT_EQ(KIV_HapticRunEffect(haptic, KIV_HapticNewEffect(haptic, &effect), 1), 0) << KIV_GetError();
  return takeJournal();
}

TEST_F(AndroidHaptic, AVibratorRunsAndStops) {
  runWithVibrators([] {
    ASSERT_EQ(KIV_NumHaptics(), 2);
    EXPECT_STREQ(KIV_HapticName(1), "Pad");
    EXPECT_FAILS(KIV_SYS_HapticName(2), nullptr, "No such device");
    KIV_Haptic* haptic = KIV_HapticOpen(0);
    EXPECT_EQ(KIV_HapticQuery(haptic), uint32_t{KIV_HAPTIC_LEFTRIGHT});
    EXPECT_EQ(play(haptic, 32767, 0, 40), "device vibrates for 40 at 153");
    EXPECT_EQ(play(haptic, 0, 32767, 40), "device vibrates for 40 at 102");
    EXPECT_EQ(play(haptic, 65535, 0, UINT32_MAX), "device vibrates for 4294967295 at 255");
    EXPECT_EQ(play(haptic, 0, 0, 40), "device is still");
    EXPECT_EQ(play(haptic, 32767, 0, 0), "device is still");
    EXPECT_EQ(KIV_HapticStopEffect(haptic, 0), 0);
    EXPECT_EQ(takeJournal(), "device is still");
  });
  EXPECT_THAT(takeJournal(), testing::HasSubstr("device is still"));
}

class AndroidHapticOnOldSystem : ScopedEnv, public InActivity {
 protected:
  AndroidHapticOnOldSystem() : ScopedEnv("KIV_HOST_SDK", "21") {}
};

TEST_F(AndroidHapticOnOldSystem, HasOneStrengthAndWithoutThePermissionOnlyPads) {
  connectPad(kPad, kPadKeys, kPadAxes, true);
  runWith(kFlags, [] {
    ASSERT_EQ(KIV_NumHaptics(), 1);
    EXPECT_EQ(play(KIV_HapticOpen(0), 1000, 0, 40), "Pad vibrates for 40");
  });
}

TEST_F(AndroidHaptic, AJoysticksVibratorIsTheOneAtItsOwnIndex) {
  runWithVibrators([] {
    KIV_Joystick* pad = KIV_JoystickOpen(0);
    EXPECT_EQ(KIV_JoystickIsHaptic(pad), 1);
    EXPECT_EQ(KIV_JoystickIsHaptic(KIV_JoystickOpen(1)), 0);
    EXPECT_EQ(KIV_JoystickIsHaptic(KIV_JoystickOpen(KIV_JoystickAttachVirtual(KIV_JOYSTICKTYPE_UNKNOWN, 1, 1, 0))), 0);

    KIV_Haptic* haptic = KIV_HapticOpenFromJoystick(pad);
    EXPECT_EQ(KIV_HapticIndex(haptic), 1);
    EXPECT_NE(KIV_HapticOpen(0), haptic);
    EXPECT_EQ(KIV_HapticOpen(1), haptic);
    EXPECT_EQ(KIV_HapticOpenFromJoystick(pad), haptic);
    EXPECT_EQ(play(haptic, 32767, 32767, 5), "Pad vibrates for 5 at 255");

    java("Gamepad.disconnect", kPad);
    scan();
    EXPECT_EQ(KIV_JoystickIsHaptic(pad), 0);
    KIV_QuitSubSystem(KIV_INIT_HAPTIC);
    KIV_InitSubSystem(KIV_INIT_HAPTIC);
    EXPECT_EQ(KIV_NumHaptics(), 1);
  });
}

TEST_F(AndroidHaptic, SurvivesALackOfMemoryAndTheRemovalOfAnOpenVibrator) {
  runWithVibrators([] {
    EXPECT_EQ(forEachFailingAllocation([](const FailingAllocation&) { KIV_HapticClose(KIV_HapticOpen(1)); }), 2);
    KIV_Haptic* haptic = KIV_HapticOpen(1);
    ASSERT_EQ(KIV_HapticRumbleInit(haptic), 0) << KIV_GetError();

    const auto remove = [](int id) { return java<int>("KIVControllerManager.nativeRemoveHaptic", id); };
    EXPECT_EQ(remove(99), -1);
    EXPECT_EQ(remove(kPad), 1);
    EXPECT_EQ(remove(INT32_MAX), -1) << "It is not open";
    EXPECT_EQ(KIV_NumHaptics(), 0);
    EXPECT_FAILS(KIV_HapticRumblePlay(haptic, 1, 10), -1, "No such device");
    EXPECT_FAILS(KIV_HapticRumbleStop(haptic), -1, "No such device");
    KIV_HapticClose(haptic);
  });
}

}  // namespace
}  // namespace kiv::test
