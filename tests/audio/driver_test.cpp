/*
 * Checks how a driver is chosen, how devices are listed, and how they come and go, mostly on a
 * driver built from the callbacks that a test passes to start or startExactly. The fixture starts
 * events but not audio, so a test that starts no driver sees the stopped state. Arrivals and
 * removals are read back with takeEvents, where a removal carries the ID of an open device, or 0
 * if the device was not open.
 */
#include <thread>

#include "audio/fake_driver.h"

namespace kiv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using AudioDriver = FakeAudioDriver;

constexpr const char* kStopped = "Audio subsystem is not initialized";

// Needs a running driver, as the count is -1 without one. Counting also drops removed devices, so
// it has to come before the names are read by index.
std::vector<std::string> listedNames(bool iscapture) {
  std::vector<std::string> names(KIV_GetNumAudioDevices(iscapture));
  for (int i = 0; i < std::ssize(names); ++i) names[i] = KIV_GetAudioDeviceName(i, iscapture);
  return names;
}

TEST_F(AudioDriver, ListsTheBuiltInDrivers) {
  std::vector<std::string> names;
  for (int i = 0; i < KIV_GetNumAudioDrivers(); ++i) names.emplace_back(KIV_GetAudioDriver(i));
  EXPECT_THAT(names, ElementsAre("openslES", "AAudio", "android", "disk", "dummy"));
  EXPECT_EQ(KIV_GetAudioDriver(-1), nullptr);
  EXPECT_EQ(KIV_GetAudioDriver(5), nullptr);
}

TEST_F(AudioDriver, IsChosenByNameOrInOrder) {
  constexpr auto works = [](KIV_AudioDriverImpl*) { return 1; };
  // With -1 from KIV_SetError the sum is 0, a refusal, where a driver that works returns 1.
  constexpr auto refuses = [](KIV_AudioDriverImpl*) { return KIV_SetError("no hardware") + 1; };
  const KIV_AudioBootstrap table[] = {{"shy", "", works, true}, {"broken", "", refuses}, {"good", "", works}};
  // Without a name, "shy" is passed over because of its last field, and "broken" refuses, which
  // leaves "good". A list is tried from left to right, ignoring case and skipping unknown and
  // empty entries, so its "shy" wins before "good".
  const std::pair<const char*, const char*> choices[] = {
      {nullptr, "good"}, {"", "good"}, {"SHY", "shy"}, {"other,,broken,shy,good", "shy"}};
  for (const auto& [names, chosen] : choices) {
    ASSERT_EQ(audio::start(table, names), 0);
    EXPECT_STREQ(KIV_GetCurrentAudioDriver(), chosen);
  }
  // Neither a part of a name nor a longer one matches "good". When a named driver was tried and
  // refused, its own error is kept instead.
  EXPECT_FAILS(audio::start(table, "goo,goods"), -1, "Audio target 'goo,goods' not available");
  EXPECT_FAILS(audio::start(table, "other,broken"), -1, "no hardware");
  EXPECT_EQ(KIV_GetCurrentAudioDriver(), nullptr);

  const ScopedHint hint("KIV_AUDIODRIVER", "DISK");
  // A name passed in wins over the hint, which KIV_InitSubSystem goes by.
  ASSERT_EQ(KIV_AudioInit("dummy"), 0);
  EXPECT_STREQ(KIV_GetCurrentAudioDriver(), "dummy");
  ASSERT_EQ(KIV_InitSubSystem(KIV_INIT_AUDIO), 0);
  EXPECT_STREQ(KIV_GetCurrentAudioDriver(), "disk");
}

TEST_F(AudioDriver, DoesNothingWhileStopped) {
  KIV_AudioSpec spec;
  EXPECT_EQ(KIV_GetNumAudioDevices(0), -1);
  EXPECT_FAILS(KIV_GetAudioDeviceName(0, 0), nullptr, kStopped);
  EXPECT_FAILS(KIV_GetAudioDeviceSpec(0, 0, nullptr), -1, invalid("spec"));
  EXPECT_FAILS(KIV_GetAudioDeviceSpec(0, 0, &spec), -1, kStopped);
  EXPECT_FAILS(KIV_GetDefaultAudioInfo(nullptr, &spec, 0), -1, kStopped);
  EXPECT_FAILS(open(), 0u, kStopped);
  EXPECT_EQ(KIV_AudioDeviceArrived(false, "early", nullptr, 5), -1);
  KIV_AudioDeviceGone(false, 5);
  EXPECT_THAT(takeEvents(), IsEmpty());
}

TEST_F(AudioDriver, GetsDefaultsForWhatItLacks) {
  startExactly({});
  KIV_AudioSpec spec;
  EXPECT_THAT(listedNames(false), ElementsAre("System audio output device"));
  EXPECT_THAT(listedNames(true), IsEmpty());
  EXPECT_FAILS(KIV_GetAudioDeviceName(1, 0), nullptr, invalid("index"));
  EXPECT_FAILS(KIV_GetAudioDeviceSpec(-1, 0, &spec), -1, invalid("index"));
  EXPECT_FAILS(KIV_GetDefaultAudioInfo(nullptr, &spec, 0), -1, kUnsupported);
  EXPECT_FAILS(open(), 0u, kUnsupported);
  EXPECT_FAILS(open(nullptr, true), 0u, "No capture support");
}

TEST_F(AudioDriver, NumbersDuplicatesAndPrunesOnlyWhenCounting) {
  // Static, because a lambda that captures nothing can still reach it.
  static std::vector<KIV_AudioHandle> freed;
  freed.clear();
  start({.DetectDevices = [] {}, .FreeDeviceHandle = [](KIV_AudioHandle handle) { freed.push_back(handle); }});
  EXPECT_EQ(KIV_AudioDeviceArrived(false, "USB", nullptr, 10), 0);
  EXPECT_EQ(KIV_AudioDeviceArrived(false, "USB", &kQuickSpec, 11), 1);
  EXPECT_EQ(KIV_AudioDeviceArrived(true, "USB", nullptr, 12), 0);
  // The removed device keeps its place until the next count, so the third arrival gets index 2 and
  // becomes "USB (3)".
  KIV_AudioDeviceGone(false, 11);
  EXPECT_EQ(KIV_AudioDeviceArrived(false, "USB", nullptr, 13), 2);
  EXPECT_THAT(takeEvents(), ElementsAre("+output 0", "+output 1", "+capture 0", "-output 0", "+output 2"));

  KIV_AudioSpec spec;
  EXPECT_STREQ(KIV_GetAudioDeviceName(1, 0), "USB (2)");
  ASSERT_EQ(KIV_GetAudioDeviceSpec(1, 0, &spec), 0);
  EXPECT_EQ(spec.frequency, kQuickSpec.frequency);
  EXPECT_FAILS(open("USB (2)"), 0u, "No such device.");
  EXPECT_THAT(listedNames(false), ElementsAre("USB", "USB (3)"));
  EXPECT_THAT(listedNames(true), ElementsAre("USB"));
  KIV_AudioQuit();
  // Handle 11 was freed by the count above; quitting frees the outputs 10 and 13, then the capture
  // device 12.
  EXPECT_THAT(freed, ElementsAre(11, 10, 13, 12));
}

TEST_F(AudioDriver, AnUnpluggedDeviceStopsOnceAndMayBeClosedByAWatcher) {
  start();
  const KIV_AudioDeviceID id = open("System audio output device", false, callback_.attachTo(kQuickSpec));
  KIV_PauseAudioDevice(id, 0);
  takeEvents();
  // Handle 1 belongs to the output device that is listed when a driver detects none, and 2 to its
  // capture device. The second report must add no event.
  KIV_AudioDeviceGone(false, 1);
  KIV_AudioDeviceGone(false, 1);
  EXPECT_THAT(takeEvents(), ElementsAre("-output 2"));
  EXPECT_EQ(KIV_GetAudioDeviceStatus(id), KIV_AUDIO_STOPPED);
  // The callback goes on being called after the removal, so a program that waits for it does not
  // hang.
  EXPECT_TRUE(callback_.waitForMore(2));

  ASSERT_EQ(open("System audio capture device", true), 3u);
  const KIV_EventFilter close_it = [](void*, KIV_Event* event) {
    KIV_CloseAudioDevice(event->audio_device.which);
    return 0;
  };
  KIV_AddEventWatch(close_it, nullptr);
  // The status is checked at once, so the watch has to run, and close the device, before this call
  // returns.
  KIV_AudioDeviceGone(true, 2);
  EXPECT_FAILS(KIV_GetAudioDeviceStatus(3), KIV_AUDIO_STOPPED, "Invalid audio device ID");
}

// A paused activity holds the lock of its devices, and the thread that reports removals is the one that resumes it.
TEST_F(AudioDriver, ARemovalDoesNotWaitForALockedDevice) {
  start();
  const KIV_AudioDeviceID id = open("System audio output device");
  takeEvents();
  KIV_LockAudioDevice(id);
  std::thread remover([] {
    KIV_AudioDeviceGone(false, 1);
    KIV_TLSCleanup();
  });
  // The event must arrive while this thread still holds the lock. Joining before the unlock could
  // wait forever if the removal needs the lock later on.
  EXPECT_TRUE(waitUntil([] { return KIV_HasEvent(KIV_AUDIODEVICEREMOVED); }));
  EXPECT_EQ(KIV_GetAudioDeviceStatus(id), KIV_AUDIO_STOPPED);
  KIV_UnlockAudioDevice(id);
  remover.join();
  EXPECT_THAT(takeEvents(), ElementsAre("-output 2"));
}

TEST_F(AudioDriver, HotPlugRacesWithEverything) {
  // Arrivals would fill the queue faster than the rounds empty it.
  KIV_EventState(KIV_AUDIODEVICEADDED, 0);
  std::atomic<bool> done = false;
  std::thread plugger([&] {
    while (!done) {
      // Audio may stop between the check and the call, so the call itself has to cope with a
      // stopped driver.
      if (KIV_GetCurrentAudioDriver()) KIV_AudioDeviceArrived(false, "USB", nullptr, 7);
      std::this_thread::yield();
      KIV_AudioDeviceGone(false, 7);
      // Counting prunes the removed entry; without it the list would grow with each turn.
      KIV_GetNumAudioDevices(0);
    }
    KIV_TLSCleanup();
  });
  KIV_AudioSpec spec = callback_.attachTo(kQuickSpec);
  spec.samples = 16;
  for (int round = 0; round < 60; ++round) {
    // Every device counts as the one that comes and goes.
    start({.OpenDevice = [](KIV_AudioDevice* device, const char*) { return device->handle = 7, 0; },
           .AllowsArbitraryDeviceNames = true});
    const KIV_AudioDeviceID first = open("USB", false, spec);
    // This device, a capture device in odd rounds, stays open, so that the quit or the next start
    // has to close it.
    EXPECT_NE(open("USB", round % 2, spec), 0u);
    KIV_PauseAudioDevice(first, 0);
    KIV_CloseAudioDevice(first);
    if (round % 3 == 0) KIV_AudioQuit();
    takeEvents();
  }
  done = true;
  plugger.join();
}

TEST(AudioFormats, FallBackInOrder) {
  // The library remembers the place in the walk, so KIV_AudioFormatNext depends on the last
  // KIV_AudioFormatFirst. From 16 bits the walk tries the other byte order, then the wider
  // formats, and 8 bits last; 0 ends it.
  std::vector<KIV_AudioFormat> walk{KIV_AudioFormatFirst(KIV_AUDIO_S16LSB)};
  while (walk.back() != 0) walk.push_back(KIV_AudioFormatNext());
  EXPECT_THAT(walk, ElementsAre(0x8010, 0x9010, 0x0010, 0x1010, 0x8020, 0x9020, 0x8120, 0x9120, 0x0008, 0x8008, 0));
  EXPECT_EQ(KIV_AudioFormatFirst(KIV_AUDIO_U8), KIV_AUDIO_U8);
  EXPECT_EQ(KIV_AudioFormatFirst(0x1234), 0);
  EXPECT_EQ(KIV_AudioFormatNext(), 0);
}

}  // namespace
}  // namespace kiv::test
