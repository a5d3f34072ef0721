/*
 * Checks how init and quit count their users, order the starts and stops and undo a failed start,
 * by comparing the record that the fake layers keep. Taking the record empties it, so each
 * comparison covers the calls since the last one. The version tests expect different numbers from
 * a choice fixed at the first call, so each needs a process of its own.
 */
#include "fake_layers.h"

namespace kiv::test {
namespace {

TEST(Init, StartsAndStopsInOrder) {
  ASSERT_EQ(KIV_Init(~0u), 0);
  EXPECT_EQ(layers.takeCalls(), "+events +video +audio +joystick +controller +haptic +sensor ");
  EXPECT_EQ(KIV_WasInit(0), KIV_INIT_EVERYTHING);
  // The extra bit is not reported, although the init above asked for every bit.
  EXPECT_EQ(KIV_WasInit(KIV_INIT_TIMER | 0x2), KIV_INIT_TIMER);
  KIV_QuitSubSystem(~0u);
  EXPECT_EQ(layers.takeCalls(), "-sensor -controller -joystick -haptic -audio -video -events ");
  EXPECT_EQ(KIV_WasInit(0), 0u);
}

TEST(Init, DependenciesLiveAsLongAsTheirDependants) {
  ASSERT_EQ(KIV_Init(KIV_INIT_GAMECONTROLLER), 0);
  // 300 is more than a one-byte counter can hold, so a count that wrapped would stop video too
  // early.
  for (int i = 0; i < 300; ++i) ASSERT_EQ(KIV_Init(KIV_INIT_VIDEO), 0);
  EXPECT_EQ(layers.takeCalls(), "+events +joystick +controller +video ");
  // Audio was never started, so nothing is stopped for it. Events stay up because video still
  // needs them.
  KIV_QuitSubSystem(KIV_INIT_GAMECONTROLLER | KIV_INIT_AUDIO);
  for (int i = 0; i < 299; ++i) KIV_QuitSubSystem(KIV_INIT_VIDEO);
  EXPECT_EQ(layers.takeCalls(), "-controller -joystick ");
  KIV_QuitSubSystem(KIV_INIT_VIDEO);
  EXPECT_EQ(layers.takeCalls(), "-video -events ");
}

TEST(Init, AFailedStartIsUndoneAndKeepsItsReason) {
  ASSERT_EQ(KIV_Init(KIV_INIT_HAPTIC), 0);
  layers.failing_start = "controller";
  EXPECT_FAILS(KIV_Init(KIV_INIT_VIDEO | KIV_INIT_GAMECONTROLLER | KIV_INIT_HAPTIC), -1, "no controller");
  // Only what this call started is undone, in reverse. Haptic was already running and stays, and
  // controller never started, so it gets no stop. Each stop sets an error of its own, yet "no
  // controller" is what the caller reads.
  EXPECT_EQ(layers.takeCalls(), "+haptic +events +video +joystick +controller -joystick -video -events ");
  EXPECT_EQ(KIV_WasInit(0), KIV_INIT_HAPTIC);
}

TEST(Init, QuitStopsWhateverTheCountAndForgetsHints) {
  const LeakCheck leaks;
  for (int i = 0; i < 2; ++i) ASSERT_EQ(KIV_Init(KIV_INIT_VIDEO | KIV_INIT_AUDIO), 0);
  KIV_SetHint("X", "1");
  layers.takeCalls();
  KIV_Quit();
  // One stop for each is enough despite two inits. Events are stopped twice, so that stop has to
  // bear being repeated.
  EXPECT_EQ(layers.takeCalls(), "-audio -events -video -events ");
  EXPECT_EQ(KIV_WasInit(0), 0u);
  EXPECT_EQ(KIV_GetHint("X"), nullptr);
  KIV_Quit();
  EXPECT_EQ(layers.takeCalls(), "-audio ");  // A stop of audio that a device thread made may still be ending.
}

TEST(Init, QuitResetsLogPrioritiesOnlyOnceAThreadWasMade) {
  KIV_LogSetPriority(KIV_LOGCATEGORY_AUDIO, KIV_LOGPRIORITY_INFO);
  KIV_Quit();
  EXPECT_EQ(KIV_LogGetPriority(KIV_LOGCATEGORY_AUDIO), KIV_LOGPRIORITY_INFO);
  // The thread does nothing; having made one is what lets the next quit reset the priority that
  // the first quit left alone.
  KIV_WaitThread(KIV_CreateThread([](void*) { return 0; }, nullptr, nullptr), nullptr);
  KIV_Quit();
  EXPECT_EQ(KIV_LogGetPriority(KIV_LOGCATEGORY_AUDIO), KIV_LOGPRIORITY_ERROR);
}

std::array<int, 3> version() {
  KIV_Version v;
  KIV_GetVersion(&v);
  return {v.major, v.minor, v.patch};
}

TEST(Version, IsFixedAtTheFirstCall) {
  EXPECT_EQ(version(), (std::array{2, 1, 0}));
  const ScopedHint legacy("KIV_LEGACY_VERSION", "1");
  EXPECT_EQ(version(), (std::array{2, 1, 0}));
}

TEST(Version, HasALegacyNumbering) {
  const ScopedHint legacy("KIV_LEGACY_VERSION", "1");
  EXPECT_EQ(version(), (std::array{2, 0, 1}));
}

}  // namespace
}  // namespace kiv::test
