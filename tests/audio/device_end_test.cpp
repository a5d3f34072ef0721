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
  // A thread that ended alone is gone for the library, but the system may list it a moment longer.
  EXPECT_TRUE(waitUntil([] { return !hasThreadNamed("KIVAudioP2") && !hasThreadNamed("KIVAudioP3"); }));
}

// A callback is still inside its stop of audio, or about to make it, when another thread quits: KIV_Quit waits for
// that stop, and leaves nothing of audio behind.
TEST_F(AudioDeviceEnd, KIVQuitWaitsForAStopThatACallbackMakes) {
  static std::atomic<bool> signalled;
  static bool stop_first;
  const ScopedEnv chosen("KIV_AUDIODRIVER", "dummy");
  for (const bool first : {true, false}) {
    SCOPED_TRACE(first ? "stopped" : "stopping");
    stop_first = first;
    KIV_Quit();
    KIV_TLSCleanup();
    const int allocations = KIV_GetNumAllocations();
    signalled = false;
    ASSERT_EQ(KIV_Init(KIV_INIT_AUDIO), 0) << KIV_GetError();
    KIV_AudioSpec spec = kQuickSpec;
    spec.callback = [](void*, uint8_t*, int) {
      if (signalled) return;
      if (stop_first) KIV_QuitSubSystem(KIV_INIT_AUDIO);
      signalled = true;
      KIV_Delay(30);  // Widens the window in which the fault showed; the sound code waits for this anyway.
      if (!stop_first) KIV_QuitSubSystem(KIV_INIT_AUDIO);
    };
    ASSERT_EQ(open(nullptr, false, spec), 2u) << KIV_GetError();
    KIV_PauseAudioDevice(2, 0);
    ASSERT_TRUE(waitUntil([] { return signalled.load(); }));
    KIV_Quit();
    KIV_TLSCleanup();
    EXPECT_EQ(KIV_GetNumAllocations(), allocations);
  }
  KIV_Init(KIV_INIT_EVENTS);
}

// Two callbacks that close each other: the second close would wait for its own callback, and is refused.
TEST_F(AudioDeviceEnd, ACloseThatWouldWaitForItsOwnCallbackIsRefused) {
  static std::atomic<int> started, returned;
  static std::string errors[2];
  static std::atomic<bool> ran[2];
  started = returned = 0;
  ran[0] = ran[1] = false;
  start();
  KIV_AudioSpec spec = kQuickSpec;
  spec.callback = [](void* userdata, uint8_t*, int) {
    const auto self = static_cast<KIV_AudioDeviceID>(reinterpret_cast<uintptr_t>(userdata));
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

// A stop that begins as an open has taken its slot, before the device's thread starts: the open fails and says why.
// The open waits in an allocation after the driver's open (the second) for the stop to begin.
TEST_F(AudioDeviceEnd, AnOpenThatMeetsAStopSaysWhy) {
  static thread_local int armed = 0;  // Allocations to let through.
  static std::atomic<bool> stalled;
  static KIV_malloc_func real_malloc;
  static KIV_calloc_func real_calloc;
  static KIV_realloc_func real_realloc;
  static KIV_free_func real_free;
  stalled = false;
  KIV_GetMemoryFunctions(&real_malloc, &real_calloc, &real_realloc, &real_free);
  const auto stalling = [](size_t size) {
    if (armed > 0 && --armed == 0) {
      stalled = true;
      while (KIV_GetCurrentAudioDriver()) std::this_thread::yield();
    }
    return real_malloc(size);
  };
  const auto stalling_calloc = [](size_t count, size_t size) {
    if (armed > 0 && --armed == 0) {
      stalled = true;
      while (KIV_GetCurrentAudioDriver()) std::this_thread::yield();
    }
    return real_calloc(count, size);
  };
  ASSERT_EQ(KIV_SetMemoryFunctions(stalling, stalling_calloc, real_realloc, real_free), 0);
  start({.OpenDevice = [](KIV_AudioDevice*, const char*) {
    armed = 2;
    return 0;
  }});
  std::thread stop([] {
    while (!stalled) std::this_thread::yield();
    KIV_AudioQuit();
  });
  EXPECT_FAILS(open(nullptr, false, callback_.attachTo(kQuickSpec)), 0u, "Audio subsystem is not initialized");
  stop.join();
  KIV_AudioQuit();
  KIV_SetMemoryFunctions(real_malloc, real_calloc, real_realloc, real_free);
}

}  // namespace
}  // namespace kiv::test
