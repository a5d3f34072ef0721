#include <cmath>

#include "android/natives.h"
#include "haptic/backend.h"
#include "support/test.h"

namespace {

using Texts = std::vector<std::string>;

// Two devices with two slots each; the second belongs to the mouse and to `joystick`.
struct FakeHaptics {
  int count = 2;
  uint32_t supported = KIV_HAPTIC_LEFTRIGHT;
  bool keeps_effects = true;
  bool broken = false;
  KIV_Joystick* joystick = nullptr;
  KIV_HapticEffect played{};
  Texts calls;
} fake;

int call(const std::string& what) {
  fake.calls.push_back(what);
  return fake.broken ? KIV_SetError("broken") : 0;
}

int call(const std::string& what, long number) { return call(what + " " + std::to_string(number)); }

int call(const std::string& what, KIV_Haptic* haptic, KIV_HapticEffectSlot* slot) {
  return call(what, slot - haptic->effects.get());
}

}  // namespace

int KIV_SYS_HapticInit() { return fake.count; }
void KIV_SYS_HapticQuit() { call("quit"); }
int KIV_SYS_NumHaptics() { return fake.count; }
const char* KIV_SYS_HapticName(int) { return "Vibrator"; }
int KIV_SYS_HapticMouse() { return fake.count - 1; }
void KIV_SYS_HapticClose(KIV_Haptic*) { call("close"); }
int KIV_SYS_JoystickIsHaptic(KIV_Joystick* joystick) { return joystick == fake.joystick ? 5 : 0; }
bool KIV_SYS_JoystickSameHaptic(KIV_Haptic* haptic, KIV_Joystick*) { return haptic->index == 1; }
int KIV_SYS_HapticSetGain(KIV_Haptic*, int gain) { return call("gain", gain); }
int KIV_SYS_HapticSetAutocenter(KIV_Haptic*, int autocenter) { return call("autocenter", autocenter); }
int KIV_SYS_HapticPause(KIV_Haptic*) { return call("pause"); }
int KIV_SYS_HapticUnpause(KIV_Haptic*) { return call("unpause"); }
int KIV_SYS_HapticStopAll(KIV_Haptic*) { return call("stop all"); }
int KIV_SYS_HapticStopEffect(KIV_Haptic* haptic, KIV_HapticEffectSlot* slot) { return call("stop", haptic, slot); }
int KIV_SYS_HapticGetEffectStatus(KIV_Haptic*, KIV_HapticEffectSlot*) { return 1; }

int KIV_SYS_HapticOpen(KIV_Haptic* haptic) {
  haptic->effects = kiv::allocateZeroed<KIV_HapticEffectSlot>(2);
  haptic->effect_count = 2;
  haptic->supported = fake.supported;
  return call("open", haptic->index);
}

int KIV_SYS_HapticOpenFromJoystick(KIV_Haptic* haptic, KIV_Joystick*) {
  haptic->index = 1;
  return KIV_SYS_HapticOpen(haptic);
}

int KIV_SYS_HapticNewEffect(KIV_Haptic* haptic, KIV_HapticEffectSlot* slot, const KIV_HapticEffect*) {
  if (fake.keeps_effects && !fake.broken) slot->backend_data = &fake;
  return call("new", haptic, slot);
}

int KIV_SYS_HapticUpdateEffect(KIV_Haptic* haptic, KIV_HapticEffectSlot* slot, const KIV_HapticEffect*) {
  return call("update", haptic, slot);
}

int KIV_SYS_HapticRunEffect(KIV_Haptic*, KIV_HapticEffectSlot* slot, uint32_t iterations) {
  fake.played = slot->effect;
  return call("run times", iterations);
}

void KIV_SYS_HapticDestroyEffect(KIV_Haptic* haptic, KIV_HapticEffectSlot* slot) {
  slot->backend_data = nullptr;
  call("destroy", haptic, slot);
}

// The bridge registers these.
jint KIV_NATIVE(KIVControllerManager, nativeAddHaptic)(JNIEnv*, jclass, jint, jstring) { return -1; }
jint KIV_NATIVE(KIVControllerManager, nativeRemoveHaptic)(JNIEnv*, jclass, jint) { return -1; }

namespace kiv::test {
namespace {

constexpr KIV_HapticEffect kMotors = {.left_right = {KIV_HAPTIC_LEFTRIGHT, 10, 1, 2}};
constexpr KIV_HapticEffect kSine = {.periodic = {.type = KIV_HAPTIC_SINE}};
constexpr char kNotOpen[] = "Haptic: Invalid haptic device identifier";

Texts takeCalls() { return std::exchange(fake.calls, {}); }

class Haptic : public testing::Test {
 protected:
  Haptic() { fake = {}; }

  static KIV_Haptic* open(uint32_t supported, int index = 0) {
    fake.supported = supported;
    KIV_Haptic* haptic = KIV_HapticOpen(index);
    takeCalls();
    return haptic;
  }

  LeakCheck leaks_;
  Started started_{KIV_INIT_HAPTIC | KIV_INIT_JOYSTICK};
};

TEST_F(Haptic, IsSharedUntilTheLastCloseAndRefusedAfterIt) {
  fake.supported |= KIV_HAPTIC_GAIN | KIV_HAPTIC_AUTOCENTER;
  KIV_Haptic* haptic = KIV_HapticOpen(1);
  EXPECT_EQ(KIV_HapticOpenFromMouse(), haptic);
  KIV_HapticNewEffect(haptic, &kMotors);
  KIV_HapticClose(haptic);
  EXPECT_EQ(takeCalls(), (Texts{"open 1", "gain 100", "autocenter 0", "new 0"}));
  EXPECT_TRUE(KIV_HapticOpened(1));
  EXPECT_FALSE(KIV_HapticOpened(0));
  KIV_HapticClose(haptic);
  KIV_HapticClose(haptic);
  EXPECT_EQ(takeCalls(), (Texts{"destroy 0", "close"}));
  EXPECT_FAILS(KIV_HapticIndex(haptic), -1, kNotOpen);
  EXPECT_FAILS(KIV_HapticQuery(haptic), 0u, kNotOpen);
  EXPECT_FAILS(KIV_HapticRumblePlay(haptic, 1, 1), -1, kNotOpen);
  EXPECT_FAILS(KIV_HapticName(2), nullptr, "Haptic: There are 2 haptic devices available");

  open(0);
  open(0);
  KIV_QuitSubSystem(KIV_INIT_HAPTIC);
  EXPECT_EQ(takeCalls(), (Texts{"close", "quit"}));
}

TEST_F(Haptic, OpensThroughItsJoystick) {
  KIV_Joystick* joystick = KIV_JoystickOpen(KIV_JoystickAttachVirtual(KIV_JOYSTICKTYPE_WHEEL, 1, 1, 0));
  EXPECT_EQ(KIV_JoystickIsHaptic(nullptr), -1);
  EXPECT_EQ(KIV_JoystickIsHaptic(joystick), 0);
  EXPECT_FAILS(KIV_HapticOpenFromJoystick(nullptr), nullptr, "Haptic: Joystick isn't valid.");
  EXPECT_FAILS(KIV_HapticOpenFromJoystick(joystick), nullptr, "Haptic: Joystick isn't a haptic device.");
  fake = {.broken = true, .joystick = joystick};
  EXPECT_FAILS(KIV_HapticOpenFromJoystick(joystick), nullptr, "Haptic: KIV_SYS_HapticOpenFromJoystick failed.");

  fake = {.supported = KIV_HAPTIC_GAIN, .joystick = joystick};
  EXPECT_EQ(KIV_JoystickIsHaptic(joystick), 1);
  KIV_Haptic* haptic = KIV_HapticOpenFromJoystick(joystick);
  EXPECT_EQ(KIV_HapticOpenFromJoystick(joystick), haptic);
  EXPECT_EQ(takeCalls(), Texts{"open 1"});
  fake.count = 0;
  EXPECT_FAILS(KIV_HapticOpenFromJoystick(joystick), nullptr, "Haptic: There are 0 haptic devices available");
  EXPECT_FAILS(KIV_HapticOpenFromMouse(), nullptr, "Haptic: Mouse isn't a haptic device.");
}

TEST_F(Haptic, EffectsTakeTheFirstFreeSlot) {
  KIV_Haptic* haptic = open(KIV_HAPTIC_LEFTRIGHT);
  EXPECT_EQ(KIV_HapticNewEffect(haptic, &kMotors), 0);
  EXPECT_EQ(KIV_HapticNewEffect(haptic, &kMotors), 1);
  EXPECT_FAILS(KIV_HapticNewEffect(haptic, &kMotors), -1, "Haptic: Device has no free space left.");
  EXPECT_EQ(KIV_HapticRunEffect(haptic, 1, 3), 0);
  EXPECT_EQ(fake.played.left_right.small_magnitude, 2);
  KIV_HapticDestroyEffect(haptic, 0);
  KIV_HapticDestroyEffect(haptic, 0);
  fake.keeps_effects = false;
  EXPECT_EQ(KIV_HapticNewEffect(haptic, &kMotors), 0);
  EXPECT_EQ(KIV_HapticNewEffect(haptic, &kMotors), 0);
  EXPECT_EQ(takeCalls(), (Texts{"new 0", "new 1", "run times 3", "destroy 0", "new 0", "new 0"}));
}

TEST_F(Haptic, RefusesWhatTheDeviceCannotDo) {
  KIV_Haptic* haptic = open(KIV_HAPTIC_LEFTRIGHT);
  KIV_HapticNewEffect(haptic, &kMotors);
  EXPECT_FAILS(KIV_HapticNewEffect(haptic, &kSine), -1, "Haptic: Effect not supported by haptic device.");
  EXPECT_FAILS(KIV_HapticUpdateEffect(haptic, 0, &kSine), -1, "Haptic: Updating effect type is illegal.");
  EXPECT_FAILS(KIV_HapticEffectSupported(haptic, nullptr), -1, invalid("effect"));
  EXPECT_FAILS(KIV_HapticNewEffect(haptic, nullptr), -1, invalid("effect"));
  EXPECT_FAILS(KIV_HapticUpdateEffect(haptic, 0, nullptr), -1, invalid("effect"));
  EXPECT_FAILS(KIV_HapticStopEffect(haptic, 2), -1, "Haptic: Invalid effect identifier.");
  EXPECT_FAILS(KIV_HapticGetEffectStatus(haptic, 0), -1, "Haptic: Device does not support status queries.");
  EXPECT_FAILS(KIV_HapticSetGain(haptic, 1), -1, "Haptic: Device does not support setting gain.");
  EXPECT_FAILS(KIV_HapticSetAutocenter(haptic, 1), -1, "Haptic: Device does not support setting autocenter.");
  EXPECT_FAILS(KIV_HapticPause(haptic), -1, "Haptic: Device does not support setting pausing.");
  EXPECT_FAILS(KIV_HapticRumbleStop(haptic), -1, "Haptic: Rumble effect not initialized on haptic device");
  EXPECT_EQ(KIV_HapticUnpause(haptic), 0);
  EXPECT_EQ(takeCalls(), Texts{"new 0"});
  EXPECT_FAILS(KIV_HapticRumbleInit(open(KIV_HAPTIC_PAUSE, 1)), -1, "Device doesn't support rumble");
  fake.broken = true;
  EXPECT_FAILS(KIV_HapticRumbleInit(haptic), -1, "broken");
}

TEST_F(Haptic, GainIsScaledByTheEnvironment) {
  KIV_Haptic* haptic = open(KIV_HAPTIC_GAIN | KIV_HAPTIC_AUTOCENTER);
  for (const char* limit : {"50", "150", "-5"}) {
    const ScopedEnv scoped("KIV_HAPTIC_GAIN_MAX", limit);
    EXPECT_EQ(KIV_HapticSetGain(haptic, 80), 0);
  }
  EXPECT_FAILS(KIV_HapticSetGain(haptic, -1), -1, "Haptic: Gain must be between 0 and 100.");
  EXPECT_FAILS(KIV_HapticSetAutocenter(haptic, 101), -1, "Haptic: Autocenter must be between 0 and 100.");
  EXPECT_EQ(takeCalls(), (Texts{"gain 40", "gain 80", "gain 0"}));
}

TEST_F(Haptic, RumbleUsesASineWhereItCanAndElseTheMotors) {
  KIV_Haptic* motors = open(KIV_HAPTIC_LEFTRIGHT);
  EXPECT_EQ(KIV_HapticRumbleInit(motors), 0);
  EXPECT_EQ(KIV_HapticRumbleInit(motors), 0);
  KIV_HapticRumblePlay(motors, 1, 1);
  KIV_HapticRumbleStop(motors);
  EXPECT_EQ(takeCalls(), (Texts{"new 0", "update 0", "run times 1", "stop 0"}));
  for (const auto& [strength, magnitude] : {std::pair(0.5f, 16383), {7.0f, 32767}, {-1.0f, 0}, {NAN, 0}}) {
    EXPECT_EQ(KIV_HapticRumblePlay(motors, strength, 300), 0);
    const KIV_HapticLeftRight& played = fake.played.left_right;
    EXPECT_EQ(std::tuple(played.large_magnitude, played.small_magnitude, played.length),
              std::tuple(magnitude, magnitude, 300u));
  }

  KIV_Haptic* both = open(KIV_HAPTIC_LEFTRIGHT | KIV_HAPTIC_SINE, 1);
  KIV_HapticRumbleInit(both);
  KIV_HapticRumblePlay(both, 0.25f, 40);
  const KIV_HapticPeriodic& sine = fake.played.periodic;
  EXPECT_EQ(std::tuple(sine.type, sine.period, sine.magnitude, sine.length),
            std::tuple(KIV_HAPTIC_SINE, 1000, 8191, 40u));
}

}  // namespace
}  // namespace kiv::test
