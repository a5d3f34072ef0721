// How devices end when their callbacks close each other, stop audio, or race a stop.
#include <atomic>
#include <string>
#include <thread>

#include "audio/fake_driver.h"

namespace kiv::test {
namespace {

using AudioDeviceEnd = FakeAudioDriver;

// However audio was stopped from a callback, nothing of it is left once its threads have gone.
TEST_F(AudioDeviceEnd, AStopFromACallbackLeavesNothingForKIVQuit) {
  static void (*stop)();
  static std::atomic<bool> stopped;
  for (const char* driver : {"dummy", "disk"}) {
    for (void (*each)() : {+[] { KIV_QuitSubSystem(KIV_INIT_AUDIO); }, +[] { KIV_Quit(); }}) {
      SCOPED_TRACE(driver);
      const TemporaryDirectory files;
      const ScopedEnv chosen("KIV_AUDIODRIVER", driver);
      const ScopedEnv quick("KIV_DISKAUDIODELAY", "0");
      KIV_Quit();
      KIV_TLSCleanup();
      const int allocations = KIV_GetNumAllocations();
      stop = each;
      stopped = false;
      ASSERT_EQ(KIV_Init(KIV_INIT_AUDIO), 0) << KIV_GetError();
      KIV_AudioSpec spec = kQuickSpec;
      spec.callback = [](void*, uint8_t*, int) {
        if (!stopped.exchange(true)) stop();
      };
      ASSERT_EQ(open(nullptr, false, spec), 2u) << KIV_GetError();
      KIV_PauseAudioDevice(2, 0);
      ASSERT_TRUE(waitUntil([] { return stopped && !hasThreadNamed("KIVAudioP2"); }));
      KIV_Quit();
      KIV_TLSCleanup();
      EXPECT_EQ(KIV_GetNumAllocations(), allocations);
    }
  }
  KIV_Init(KIV_INIT_EVENTS);
}

// B's callback closes A, and A's callback then stops audio: the stop on A's thread waits for no thread that waits
// for A's callback, and both callbacks return.
TEST_F(AudioDeviceEnd, AStopFromACallbackThatAnotherCallbackClosesReturns) {
  static std::atomic<bool> a_running, b_closing, a_returned, b_returned;
  a_running = b_closing = a_returned = b_returned = false;
  start();
  KIV_AudioSpec a = kQuickSpec;
  a.callback = [](void*, uint8_t*, int) {
    if (a_returned || b_returned) return;
    a_running = true;
    while (!b_closing) std::this_thread::yield();
    KIV_Delay(20);  // Gives B's close its chance to wait for this callback.
    KIV_AudioQuit();
    a_returned = true;
  };
  KIV_AudioSpec b = kQuickSpec;
  b.callback = [](void*, uint8_t*, int) {
    if (!a_running || b_closing.exchange(true)) return;
    KIV_CloseAudioDevice(2);
    b_returned = true;
  };
  ASSERT_EQ(open(nullptr, false, a), 2u);
  ASSERT_EQ(open(nullptr, false, b), 3u);
  KIV_PauseAudioDevice(2, 0);
  KIV_PauseAudioDevice(3, 0);
  EXPECT_TRUE(waitUntil([] { return a_returned && b_returned; }));
  KIV_AudioQuit();
  EXPECT_FALSE(hasThreadNamed("KIVAudioP2") || hasThreadNamed("KIVAudioP3"));
}

// Two callbacks that close each other: the second close would wait for its own callback, and is refused.
TEST_F(AudioDeviceEnd, ACloseThatWouldWaitForItsOwnCallbackIsRefused) {
  static std::atomic<int> started, returned;
  static std::string errors[2];
  started = returned = 0;
  start();
  KIV_AudioSpec spec = kQuickSpec;
  spec.callback = [](void* userdata, uint8_t*, int) {
    const auto self = static_cast<KIV_AudioDeviceID>(reinterpret_cast<uintptr_t>(userdata));
    static std::atomic<bool> ran[2];
    if (returned == 2 || ran[self - 2].exchange(true)) return;
    ++started;
    while (started < 2) std::this_thread::yield();
    if (self == 3) KIV_Delay(20);  // Device 2 closes first, and waits for this callback.
    KIV_ClearError();
    KIV_CloseAudioDevice(5 - self);
    errors[self - 2] = KIV_GetError();
    ++returned;
  };
  for (const uintptr_t id : {2, 3}) {
    spec.userdata = reinterpret_cast<void*>(id);
    ASSERT_EQ(open(nullptr, false, spec), id);
  }
  KIV_PauseAudioDevice(2, 0);
  KIV_PauseAudioDevice(3, 0);
  ASSERT_TRUE(waitUntil([] { return returned == 2; }));
  EXPECT_EQ(errors[0], "");
  EXPECT_EQ(errors[1], "Audio device 2 waits for this callback to return, and cannot be closed from it");
  EXPECT_EQ(KIV_GetAudioDeviceStatus(2), KIV_AUDIO_PLAYING);
  EXPECT_EQ(KIV_GetAudioDeviceStatus(3), KIV_AUDIO_STOPPED);
}

// Audio starts and stops on one thread while another opens and closes devices: every open that fails says why.
TEST_F(AudioDeviceEnd, AnOpenThatMeetsAStopSaysWhy) {
  std::atomic<bool> done = false;
  std::jthread cycling([&] {
    while (!done) {
      KIV_AudioInit("dummy");
      KIV_AudioQuit();
    }
    KIV_TLSCleanup();
  });
  int failures = 0;
  for (int round = 0; round < 5000; ++round) {
    KIV_ClearError();
    const KIV_AudioDeviceID id = open();
    if (id != 0) {
      KIV_CloseAudioDevice(id);
      continue;
    }
    ++failures;
    const std::string error = KIV_GetError();
    EXPECT_TRUE(error == "Audio subsystem is not initialized" || error == "Audio device already open") << error;
  }
  done = true;
}

}  // namespace
}  // namespace kiv::test
