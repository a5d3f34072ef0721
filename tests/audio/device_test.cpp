#include <pthread.h>

#include <semaphore>
#include <thread>
#include <tuple>

#include "audio/android/pause_hold.h"
#include "audio/fake_driver.h"
#include "base/support/scope.h"

namespace kiv::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using AudioDevice = FakeAudioDriver;

constexpr const char* kBadId = "Invalid audio device ID";

auto fieldsOf(const KIV_AudioSpec& spec) {
  return std::tuple<int, int, int, int, int, int>(spec.frequency, spec.format, spec.channels, spec.silence,
                                                  spec.samples, spec.size);
}

// Hardware that knows only one format.
int openAsFloatMono(KIV_AudioDevice* device, const char*) {
  device->spec.frequency = 44100;
  device->spec.format = KIV_AUDIO_F32LSB;
  device->spec.channels = 1;
  device->spec.samples = 40;
  return 0;
}

// Echoes the error texts to `output` while it lives.
class EchoedErrors {
 public:
  explicit EchoedErrors(KIV_LogOutputFunction output) {
    KIV_LogGetOutputFunction(&previous_, &previous_userdata_);
    KIV_LogSetOutputFunction(output, nullptr);
    KIV_LogSetPriority(KIV_LOGCATEGORY_ERROR, KIV_LOGPRIORITY_DEBUG);
  }
  ~EchoedErrors() {
    KIV_LogResetPriorities();
    KIV_LogSetOutputFunction(previous_, previous_userdata_);
  }

 private:
  KIV_LogOutputFunction previous_ = nullptr;
  void* previous_userdata_ = nullptr;
};

// A log output that stops audio at the first error text.
std::atomic<bool> stopped_by_log;
void stopAudioOnce(void*, int, KIV_LogPriority, const char*) {
  if (!stopped_by_log.exchange(true)) KIV_AudioQuit();
}

TEST_F(AudioDevice, FillsInDefaults) {
  const struct {
    const char* variable;
    const char* value;
    KIV_AudioSpec obtained;
  } cases[] = {
      {"KIV_AUDIO_FREQUENCY", "0", {22050, KIV_AUDIO_S16LSB, 2, 0, 1024, 4096}},
      {"KIV_AUDIO_FREQUENCY", "48000", {48000, KIV_AUDIO_S16LSB, 2, 0, 4096, 16384}},
      {"KIV_AUDIO_FREQUENCY", "999", {999, KIV_AUDIO_S16LSB, 2, 0, 1, 4}},
      {"KIV_AUDIO_FREQUENCY", "800000", {800000, KIV_AUDIO_S16LSB, 2, 0, 32768, 131072}},
      {"KIV_AUDIO_FREQUENCY", "1426000", {1426000, KIV_AUDIO_S16LSB, 2, 0, 32768, 131072}},
      {"KIV_AUDIO_FORMAT", "F32", {22050, KIV_AUDIO_F32LSB, 2, 0, 1024, 8192}},
      {"KIV_AUDIO_FORMAT", "f32", {22050, KIV_AUDIO_S16LSB, 2, 0, 1024, 4096}},
      {"KIV_AUDIO_FORMAT", "U16MSB", {22050, KIV_AUDIO_U16MSB, 2, 0x80, 1024, 4096}},
      {"KIV_AUDIO_CHANNELS", "265", {22050, KIV_AUDIO_S16LSB, 9, 0, 1024, 18432}},
      {"KIV_AUDIO_SAMPLES", "1000", {22050, KIV_AUDIO_S16LSB, 2, 0, 1024, 4096}},
      {"KIV_AUDIO_SAMPLES", "40000", {22050, KIV_AUDIO_S16LSB, 2, 0, 32768, 131072}},
  };
  start({.ProvidesOwnCallbackThread = true});
  for (const auto& row : cases) {
    const ScopedEnv variable(row.variable, row.value);
    KIV_AudioSpec spec{};
    EXPECT_NE(KIV_OpenAudioDevice(nullptr, 0, &spec, &spec, KIV_AUDIO_ALLOW_ANY_CHANGE), 0u);
    EXPECT_EQ(fieldsOf(spec), fieldsOf(row.obtained)) << row.value;
  }
}

TEST_F(AudioDevice, RefusesBadRequests) {
  ASSERT_EQ(KIV_AudioInit("dummy"), 0);
  EXPECT_FAILS(KIV_OpenAudioDevice(nullptr, 0, nullptr, nullptr, 0), 0u, invalid("desired"));
  EXPECT_FAILS(open(nullptr, false, {.frequency = -1}), 0u, invalid("desired"));
  EXPECT_FAILS(open(nullptr, false, {.channels = 9}), 0u, "Unsupported number of audio channels.");
  EXPECT_FAILS(open("System audio output device", true), 0u, "No such device");
  EXPECT_EQ(open("System audio output device"), 2u);
  EXPECT_EQ(open(nullptr, true), 3u);
  EXPECT_FAILS(open(), 0u, "Audio device already open");
  const ScopedEnv name("KIV_AUDIO_DEVICE_NAME", "other");
  EXPECT_FAILS(open(), 0u, "No such device");
  for (const KIV_AudioDeviceID id : {0u, 1u, 4u, 17u}) EXPECT_FAILS(KIV_QueueAudio(id, "", 0), -1, kBadId);
}

TEST_F(AudioDevice, HandsOutFifteenIdsAndKeepsTheFirstForTheLegacyCalls) {
  start({.ProvidesOwnCallbackThread = true});
  for (KIV_AudioDeviceID id = 2; id <= 16; ++id) ASSERT_EQ(open(), id);
  EXPECT_FAILS(open(), 0u, "Too many open audio devices");
  KIV_CloseAudioDevice(9);
  EXPECT_EQ(open(), 9u);

  KIV_AudioSpec spec{.format = KIV_AUDIO_U8, .samples = 100};
  EXPECT_FAILS(KIV_GetAudioStatus(), KIV_AUDIO_STOPPED, kBadId);
  ASSERT_EQ(KIV_OpenAudio(&spec, nullptr), 0);
  EXPECT_STREQ(KIV_GetCurrentAudioDriver(), "fake");
  EXPECT_EQ(fieldsOf(spec), fieldsOf({0, KIV_AUDIO_U8, 0, 0x80, 100, 200}));
  EXPECT_FAILS(KIV_OpenAudio(&spec, nullptr), -1, "Audio device is already opened");
  uint8_t sample = 138;
  KIV_MixAudio(&sample, &sample, 1, KIV_MIX_MAXVOLUME);
  EXPECT_EQ(sample, 148);
}

TEST_F(AudioDevice, LegacyOpenStartsAudioAndFillsARoundedBuffer) {
  const ScopedHint hint("KIV_AUDIODRIVER", "dummy");
  KIV_AudioSpec desired = callback_.attachTo(kQuickSpec);
  desired.samples = 100;
  KIV_AudioSpec obtained;
  ASSERT_EQ(KIV_OpenAudio(&desired, &obtained), 0);
  EXPECT_EQ(obtained.size, 512u);
  EXPECT_EQ(KIV_GetAudioStatus(), KIV_AUDIO_PAUSED);
  EXPECT_EQ(callback_.calls, 0);
  KIV_PauseAudio(0);
  EXPECT_EQ(KIV_GetAudioStatus(), KIV_AUDIO_PLAYING);
  EXPECT_TRUE(callback_.waitForMore(2));
  EXPECT_EQ(callback_.length, 512);
  KIV_CloseAudio();
  EXPECT_EQ(KIV_GetAudioStatus(), KIV_AUDIO_STOPPED);
}

TEST_F(AudioDevice, TakesOnlyTheAllowedChanges) {
  start({.OpenDevice = openAsFloatMono, .ProvidesOwnCallbackThread = true});
  const std::pair<int, KIV_AudioSpec> cases[] = {
      {0, {48000, KIV_AUDIO_S16LSB, 2, 0, 64, 256}},
      {KIV_AUDIO_ALLOW_FREQUENCY_CHANGE, {44100, KIV_AUDIO_S16LSB, 2, 0, 64, 256}},
      {KIV_AUDIO_ALLOW_FORMAT_CHANGE, {48000, KIV_AUDIO_F32LSB, 2, 0, 64, 512}},
      {KIV_AUDIO_ALLOW_CHANNELS_CHANGE, {48000, KIV_AUDIO_S16LSB, 1, 0, 64, 128}},
      {KIV_AUDIO_ALLOW_SAMPLES_CHANGE, {48000, KIV_AUDIO_S16LSB, 2, 0, 40, 160}},
      {KIV_AUDIO_ALLOW_ANY_CHANGE, {44100, KIV_AUDIO_F32LSB, 1, 0, 40, 160}},
  };
  for (const auto& [allowed, expected] : cases) {
    KIV_AudioSpec obtained;
    const KIV_AudioDeviceID id = KIV_OpenAudioDevice(nullptr, 0, &kQuickSpec, &obtained, allowed);
    EXPECT_EQ(fieldsOf(obtained), fieldsOf(expected));
    EXPECT_EQ(audio::findDevice(id)->stream == nullptr, allowed == KIV_AUDIO_ALLOW_ANY_CHANGE);
  }
}

TEST_F(AudioDevice, PlaysThroughAStreamWithoutAllocating) {
  static float buffer[40];
  static std::atomic<float> last_played;
  start({.OpenDevice = openAsFloatMono,
         .PlayDevice = [](KIV_AudioDevice*) { last_played = buffer[39]; },
         .GetDeviceBuf = [](KIV_AudioDevice*) { return reinterpret_cast<uint8_t*>(buffer); }});
  const KIV_AudioDeviceID id = open(nullptr, false, callback_.attachTo(kQuickSpec));
  const AllocationCounter allocations;
  KIV_PauseAudioDevice(id, 0);
  EXPECT_TRUE(callback_.waitForMore(2000));
  EXPECT_NEAR(last_played, 0x1111 / 32768.0, 1e-4);
  EXPECT_EQ(callback_.length, 256);
  KIV_PauseAudioDevice(id, 1);
  EXPECT_TRUE(waitUntil([] { return last_played == 0; }));
  EXPECT_EQ(allocations.count(), 0);
}

TEST_F(AudioDevice, CapturesInPiecesThroughAStreamUntilTheDriverFails) {
  static int samples_left;
  samples_left = 6000;
  start({.OpenDevice = openAsFloatMono, .CaptureFromDevice = [](KIV_AudioDevice*, void* buffer, int) {
           *static_cast<float*>(buffer) = 0.5f;
           return samples_left-- > 0 ? 4 : 0;
         }});
  const KIV_AudioDeviceID id = open(nullptr, true);
  takeEvents();
  KIV_PauseAudioDevice(id, 0);
  int16_t frames[7000][2];
  ASSERT_TRUE(waitUntil([&] { return KIV_GetQueuedAudioSize(id) >= sizeof(frames); }));
  ASSERT_EQ(KIV_DequeueAudio(id, frames, sizeof(frames)), sizeof(frames));
  EXPECT_THAT(std::span(frames).subspan(10, 6500), Each(Each(testing::AllOf(testing::Gt(16370), testing::Lt(16400)))));
  EXPECT_THAT(std::span(frames).subspan(6540), Each(Each(0)));
  EXPECT_EQ(KIV_GetAudioDeviceStatus(id), KIV_AUDIO_STOPPED);
  EXPECT_THAT(takeEvents(), ElementsAre("-capture 2"));
}

TEST_F(AudioDevice, QueuesOnlyWhereThereIsNoCallback) {
  start();
  const KIV_AudioDeviceID output = open();
  const KIV_AudioDeviceID capture = open(nullptr, true);
  const KIV_AudioDeviceID with_callback = open(nullptr, false, callback_.attachTo(kQuickSpec));
  uint8_t bytes[1000] = {};
  EXPECT_FAILS(KIV_QueueAudio(capture, bytes, 0), -1, "This is a capture device, queueing not allowed");
  EXPECT_FAILS(KIV_QueueAudio(with_callback, bytes, 0), -1, "Audio device has a callback, queueing not allowed");
  EXPECT_FAILS(KIV_QueueAudio(output, nullptr, 4), -1, invalid("data"));
  EXPECT_FAILS(KIV_DequeueAudio(capture, nullptr, 4), 0u, invalid("data"));
  EXPECT_EQ(KIV_QueueAudio(output, nullptr, 0), 0);
  EXPECT_EQ(KIV_GetQueuedAudioSize(with_callback), 0u);

  ASSERT_EQ(KIV_QueueAudio(output, bytes, sizeof(bytes)), 0);
  EXPECT_EQ(KIV_DequeueAudio(output, bytes, 4), 0u);
  EXPECT_EQ(KIV_GetQueuedAudioSize(output), sizeof(bytes));
  KIV_ClearQueuedAudio(output);
  EXPECT_EQ(KIV_GetQueuedAudioSize(output), 0u);
}

TEST_F(AudioDevice, TheCallbackRunsLockedOnItsNamedThreadAndMayPauseItself) {
  static char thread_name[16];
  static int unguarded_count;
  unguarded_count = 0;
  start();
  KIV_AudioSpec spec = kQuickSpec;
  spec.callback = [](void*, uint8_t*, int) {
    pthread_getname_np(pthread_self(), thread_name, sizeof(thread_name));
    if (++unguarded_count == 3) KIV_PauseAudioDevice(2, 1);
  };
  ASSERT_EQ(open(nullptr, false, spec), 2u);
  KIV_PauseAudioDevice(2, 0);
  EXPECT_TRUE(waitUntil([] {
    KIV_LockAudioDevice(2);
    const bool reached = unguarded_count == 3;
    KIV_UnlockAudioDevice(2);
    return reached;
  }));
  EXPECT_EQ(KIV_GetAudioDeviceStatus(2), KIV_AUDIO_PAUSED);
  EXPECT_STREQ(thread_name, "KIVAudioP2");
}

TEST_F(AudioDevice, CloseLetsTheDriverWakeTheThreadFirst) {
  static std::vector<std::string> steps;
  static std::binary_semaphore waiting(0), room(0);
  static uint8_t buffer[256];
  steps.clear();
  start({.OpenDevice = [](KIV_AudioDevice* device, const char*) { return device->driver_data = buffer, 0; },
         .ThreadInit = [](KIV_AudioDevice*) { steps.emplace_back("init"); },
         .ThreadDeinit = [](KIV_AudioDevice*) { steps.emplace_back("deinit"); },
         .WaitDevice = [](KIV_AudioDevice*) { waiting.release(), room.acquire(); },
         .GetDeviceBuf = [](KIV_AudioDevice*) { return &buffer[0]; },
         .CloseDevice = [](KIV_AudioDevice*) { steps.emplace_back("close"); },
         .Deinitialize = [] { steps.emplace_back("stop"); },
         .BeginCloseDevice =
             [](KIV_AudioDevice* device) {
               steps.emplace_back(device->shutdown ? "wake" : "too early");
               room.release();
             }});
  ASSERT_NE(open(), 0u);
  waiting.acquire();
  KIV_AudioQuit();
  EXPECT_THAT(steps, ElementsAre("init", "wake", "deinit", "close", "stop"));
}

// Device 2 fails on its first buffer while the test holds its lock, and a watcher, on its thread, closes it. Its thread
// then waits in ThreadDeinit until device 3 is closed, so that the stop of audio meets it on its way out.
TEST_F(AudioDevice, AWatcherOnTheDeviceThreadMayCloseItAndTheThreadFreesIt) {
  static std::vector<std::string> steps;
  static std::binary_semaphore held(0), leave(0);
  static std::atomic<bool> playing, watched;
  static uint8_t buffer[256];
  playing = watched = false;
  start({.OpenDevice = [](KIV_AudioDevice* device, const char*) { return device->driver_data = buffer, 0; },
         .ThreadDeinit =
             [](KIV_AudioDevice* device) {
               if (device->id == 2) leave.acquire();
             },
         .PlayDevice =
             [](KIV_AudioDevice* device) {
               playing = true;
               held.acquire();
               KIV_AudioOpenedDeviceLost(device);
             },
         .GetDeviceBuf = [](KIV_AudioDevice* device) { return device->id == 2 ? buffer : nullptr; },
         .CloseDevice =
             [](KIV_AudioDevice* device) {
               steps.push_back("close " + std::to_string(device->id));
               if (device->id == 3) leave.release();
             },
         .Deinitialize = [] { steps.emplace_back("stop"); }});
  steps.clear();
  const KIV_EventFilter close_it = [](void*, KIV_Event* event) {
    if (event->type != KIV_AUDIODEVICEREMOVED) return 0;
    KIV_CloseAudioDevice(event->audio_device.which);
    steps.emplace_back(KIV_GetAudioDeviceStatus(event->audio_device.which) == KIV_AUDIO_STOPPED ? KIV_GetError() : "");
    KIV_CloseAudioDevice(event->audio_device.which);
    watched = true;
    return 0;
  };
  KIV_AddEventWatch(close_it, nullptr);
  ASSERT_EQ(open(), 2u);
  ASSERT_EQ(open(), 3u);
  ASSERT_TRUE(waitUntil([] { return playing.load(); }));  // and so not under the lock, which its callback takes
  KIV_LockAudioDevice(2);
  held.release();
  ASSERT_TRUE(waitUntil([] { return watched.load(); }));
  EXPECT_FAILS(KIV_GetAudioDeviceStatus(2), KIV_AUDIO_STOPPED, kBadId);
  EXPECT_EQ(KIV_GetAudioDeviceStatus(3), KIV_AUDIO_PAUSED);
  // The ID is free already, and the thread does not wait for the lock: nothing runs under it any more.
  KIV_UnlockAudioDevice(2);
  EXPECT_STREQ(KIV_GetError(), kBadId);

  KIV_AudioQuit();
  KIV_AudioQuit();
  EXPECT_THAT(steps, ElementsAre(kBadId, "close 3", "close 2", "stop"));
  KIV_DelEventWatch(close_it, nullptr);
  EXPECT_TRUE(waitUntil([] { return !hasThreadNamed("KIVAudioP2"); }));
}

TEST_F(AudioDevice, AWatcherMayCloseACaptureDeviceThatFailedOnItsThread) {
  start({.CaptureFromDevice = [](KIV_AudioDevice*, void*, int) { return 0; }});
  KIV_AddEventWatch(closeRemovedDevice, nullptr);
  ASSERT_EQ(open(nullptr, true), 2u);
  KIV_PauseAudioDevice(2, 0);
  EXPECT_TRUE(waitUntil([] { return !hasThreadNamed("KIVAudioC2"); }));
  EXPECT_FAILS(KIV_GetAudioDeviceStatus(2), KIV_AUDIO_STOPPED, kBadId);
  KIV_DelEventWatch(closeRemovedDevice, nullptr);
}

// The thread leaves only once the test has used the ID, and nothing else orders the two, so that the thread sanitizer
// sees a lookup that reads the device as the thread frees it.
TEST_F(AudioDevice, AnIdClosedOnItsThreadIsRefusedWhileTheThreadLeaves) {
  static std::atomic<bool> leaving, looked_up;
  leaving = looked_up = false;
  start({.ThreadDeinit =
             [](KIV_AudioDevice*) {
               leaving = true;
               while (!looked_up.load(std::memory_order_relaxed)) std::this_thread::yield();
             },
         .CaptureFromDevice = [](KIV_AudioDevice*, void*, int) { return 0; }});
  KIV_AddEventWatch(closeRemovedDevice, nullptr);
  ASSERT_EQ(open(nullptr, true), 2u);
  KIV_PauseAudioDevice(2, 0);
  ASSERT_TRUE(waitUntil([] { return leaving.load(); }));
  EXPECT_FAILS(KIV_GetAudioDeviceStatus(2), KIV_AUDIO_STOPPED, kBadId);
  looked_up.store(true, std::memory_order_relaxed);
  EXPECT_TRUE(waitUntil([] { return !hasThreadNamed("KIVAudioC2"); }));
  KIV_DelEventWatch(closeRemovedDevice, nullptr);
}

// An error reported under the device list's lock is echoed to the application's log output, which may ask about a
// device.
TEST_F(AudioDevice, TheLogMayAskAboutADeviceAsAnErrorIsEchoed) {
  static KIV_AudioStatus status;
  status = KIV_AUDIO_PLAYING;
  start();
  ASSERT_EQ(open(), 2u);
  {
    const EchoedErrors echo([](void*, int, KIV_LogPriority, const char*) { status = KIV_GetAudioDeviceStatus(2); });
    EXPECT_EQ(KIV_GetAudioDeviceName(99, 0), nullptr);
  }
  EXPECT_EQ(status, KIV_AUDIO_PAUSED);
}

TEST_F(AudioDevice, TheCallbackMayCloseItsOwnDevice) {
  start();
  KIV_AudioSpec spec = kQuickSpec;
  spec.callback = [](void*, uint8_t*, int) { KIV_CloseAudioDevice(2); };
  ASSERT_EQ(open(nullptr, false, spec), 2u);
  ASSERT_TRUE(hasThreadNamed("KIVAudioP2"));
  KIV_PauseAudioDevice(2, 0);
  EXPECT_TRUE(waitUntil([] { return !hasThreadNamed("KIVAudioP2"); }));
  EXPECT_FAILS(KIV_GetAudioDeviceStatus(2), KIV_AUDIO_STOPPED, kBadId);
  EXPECT_EQ(open(nullptr, false, spec), 2u);
}

// Four threads use the ID of a device that fails on its first buffer, and that a watcher closes on its thread, while
// the test opens it again and again.
TEST_F(AudioDevice, CallsByIdMeetAnOpenDeviceOrNone) {
  static uint8_t buffer[256];
  static std::atomic<int> closed;
  closed = 0;
  start({.PlayDevice = KIV_AudioOpenedDeviceLost, .GetDeviceBuf = [](KIV_AudioDevice*) { return &buffer[0]; }});
  const KIV_EventFilter close_it = [](void*, KIV_Event* event) {
    if (event->type == KIV_AUDIODEVICEREMOVED) KIV_CloseAudioDevice(event->audio_device.which);
    ++closed;
    return 0;
  };
  KIV_AddEventWatch(close_it, nullptr);
  std::atomic<bool> done = false;
  std::vector<std::thread> users;
  for (int i = 0; i < 4; ++i) {
    users.emplace_back([&] {
      while (!done) {
        KIV_LockAudioDevice(2);
        KIV_GetAudioDeviceStatus(2);
        KIV_UnlockAudioDevice(2);
        KIV_PauseAudioDevice(2, 0);
        KIV_GetQueuedAudioSize(2);
      }
      KIV_TLSCleanup();
    });
  }
  for (int round = 1; round <= 300; ++round) {
    ASSERT_EQ(open(), 2u) << KIV_GetError();
    ASSERT_TRUE(waitUntil([&] { return closed == round; }));
  }
  done = true;
  for (std::thread& user : users) user.join();
  KIV_DelEventWatch(close_it, nullptr);
}

// The slot of a device closed on its own thread is free for the next open at once, in the callback itself too.
TEST_F(AudioDevice, ACloseOnTheDeviceThreadFreesTheSlot) {
  static KIV_AudioDeviceID reopened;
  static int legacy_reopened;
  static std::atomic<int> closes;
  reopened = 0;
  legacy_reopened = -1;
  closes = 0;
  start({.OnlyHasDefaultOutputDevice = true});
  KIV_AudioSpec legacy = kQuickSpec;
  legacy.callback = [](void*, uint8_t*, int) {
    KIV_CloseAudio();
    KIV_AudioSpec queued = kQuickSpec;
    legacy_reopened = KIV_OpenAudio(&queued, nullptr);
    ++closes;
  };
  ASSERT_EQ(KIV_OpenAudio(&legacy, nullptr), 0);
  KIV_PauseAudio(0);
  ASSERT_TRUE(waitUntil([] { return closes == 1; }));
  EXPECT_EQ(legacy_reopened, 0) << KIV_GetError();
  EXPECT_EQ(KIV_GetAudioStatus(), KIV_AUDIO_PAUSED);
  KIV_CloseAudio();

  KIV_AudioSpec spec = kQuickSpec;
  spec.callback = [](void*, uint8_t*, int) {
    KIV_CloseAudioDevice(2);
    KIV_AudioSpec queued = kQuickSpec;
    reopened = KIV_OpenAudioDevice(nullptr, 0, &queued, nullptr, 0);
    ++closes;
  };
  ASSERT_EQ(open(nullptr, false, spec), 2u);
  KIV_PauseAudioDevice(2, 0);
  ASSERT_TRUE(waitUntil([] { return closes == 2; }));
  EXPECT_EQ(reopened, 2u) << KIV_GetError();
  EXPECT_EQ(KIV_GetAudioDeviceStatus(2), KIV_AUDIO_PAUSED);
}

struct Stop {
  const char* name;
  void (*call)();
};

constexpr Stop kStops[] = {
    {"audio", KIV_AudioQuit}, {"subsystem", [] { KIV_QuitSubSystem(KIV_INIT_AUDIO); }}, {"everything", KIV_Quit}};

// A callback that stops audio closes every device; its own closes as it returns, and the driver stops then.
TEST_F(AudioDevice, TheCallbackMayStopAudio) {
  static const Stop* stop;
  static std::atomic<bool> returned;
  static std::string restart_error;
  for (const Stop& each : kStops) {
    SCOPED_TRACE(each.name);
    stop = &each;
    returned = false;
    const ScopedEnv dummy("KIV_AUDIODRIVER", "dummy");
    ASSERT_EQ(KIV_Init(KIV_INIT_AUDIO), 0) << KIV_GetError();
    ASSERT_EQ(open(nullptr, true), 2u);
    KIV_AudioSpec spec = kQuickSpec;
    spec.callback = [](void*, uint8_t*, int) {
      if (returned) return;
      stop->call();
      restart_error = KIV_AudioInit("dummy") < 0 ? KIV_GetError() : "";
      returned = true;
    };
    ASSERT_EQ(open(nullptr, false, spec), 3u);
    KIV_PauseAudioDevice(3, 0);
    ASSERT_TRUE(waitUntil([] { return returned.load(); }));
    EXPECT_EQ(restart_error, "Audio is still stopping, and this thread cannot wait for it");
    EXPECT_TRUE(waitUntil([] { return !hasThreadNamed("KIVAudioP3") && !hasThreadNamed("KIVAudioC2"); }));
    EXPECT_EQ(KIV_GetCurrentAudioDriver(), nullptr);
    ASSERT_EQ(KIV_AudioInit("dummy"), 0) << KIV_GetError();
    KIV_QuitSubSystem(KIV_INIT_AUDIO);
    KIV_AudioQuit();
    KIV_Init(KIV_INIT_EVENTS);
  }
}

// Once the stop of audio returns, the thread of a device closed on its own thread has ended and freed all that it had:
// here its thread-local values, whose clean-up takes a while.
TEST_F(AudioDevice, AStopReturnsOnceTheThreadsOfClosedDevicesHaveEnded) {
  static std::atomic<bool> closed;
  closed = false;
  KIV_EventState(KIV_AUDIODEVICEADDED, 0);
  KIV_TLSCleanup();
  const int allocations = KIV_GetNumAllocations();
  start(
      {.ThreadInit = [](KIV_AudioDevice*) { KIV_TLSSet(KIV_TLSCreate(), &kQuickSpec, [](void*) { KIV_Delay(50); }); }});
  KIV_AudioSpec spec = kQuickSpec;
  spec.callback = [](void*, uint8_t*, int) {
    KIV_CloseAudioDevice(2);
    closed = true;
  };
  ASSERT_EQ(open(nullptr, false, spec), 2u);
  KIV_PauseAudioDevice(2, 0);
  ASSERT_TRUE(waitUntil([] { return closed.load(); }));
  KIV_AudioQuit();
  KIV_TLSCleanup();
  EXPECT_EQ(KIV_GetNumAllocations(), allocations);
}

// An error is reported once the device list's lock is let go: the application's log output may stop audio, which
// joins the thread of a device that a watcher closed, and that thread takes the lock as it leaves.
TEST_F(AudioDevice, TheLogMayStopAudioAsAnErrorIsEchoed) {
  stopped_by_log = false;
  start({.ThreadDeinit =
             [](KIV_AudioDevice*) {
               while (!stopped_by_log) std::this_thread::yield();
             },
         .CaptureFromDevice = [](KIV_AudioDevice*, void*, int) { return 0; }});
  KIV_AddEventWatch(closeRemovedDevice, nullptr);
  ASSERT_EQ(open(nullptr, true), 2u);
  KIV_PauseAudioDevice(2, 0);
  EXPECT_TRUE(waitUntil([] {
    KIV_ClearError();
    KIV_GetAudioDeviceStatus(2);
    return std::string_view(KIV_GetError()) == kBadId;
  }));
  {
    const EchoedErrors echo(stopAudioOnce);
    EXPECT_EQ(KIV_GetAudioDeviceName(99, 0), nullptr);
  }
  EXPECT_TRUE(stopped_by_log);
  EXPECT_EQ(KIV_GetCurrentAudioDriver(), nullptr);
  KIV_DelEventWatch(closeRemovedDevice, nullptr);
}

// A stop elsewhere, while a callback stops audio, returns once the driver has stopped and every device thread has
// ended with all that it had: here the callback's thread-local values, whose clean-up takes a while.
TEST_F(AudioDevice, AStopElsewhereAwaitsTheStopOnADeviceThread) {
  static std::vector<std::string> steps;
  static std::atomic<bool> stopping, stop_begun;
  steps.clear();
  stopping = stop_begun = false;
  KIV_EventState(KIV_AUDIODEVICEADDED, 0);
  KIV_TLSCleanup();
  const int allocations = KIV_GetNumAllocations();
  start({.ThreadInit =
             [](KIV_AudioDevice* device) {
               if (!device->iscapture) KIV_TLSSet(KIV_TLSCreate(), &steps, [](void*) { KIV_Delay(50); });
             },
         .ThreadDeinit =
             [](KIV_AudioDevice* device) {
               if (device->iscapture) KIV_Delay(50);  // Only gives a faulty wait its chance.
             },
         .Deinitialize = [] { steps.emplace_back("stop"); }});
  ASSERT_EQ(open(nullptr, true), 2u);
  KIV_AudioSpec spec = kQuickSpec;
  spec.callback = [](void*, uint8_t*, int) {
    if (stopping.exchange(true)) return;
    KIV_AudioQuit();
    stop_begun = true;
  };
  ASSERT_EQ(open(nullptr, false, spec), 3u);
  KIV_PauseAudioDevice(3, 0);
  ASSERT_TRUE(waitUntil([] { return stop_begun.load(); }));
  KIV_AudioQuit();
  EXPECT_THAT(steps, ElementsAre("stop"));
  KIV_TLSCleanup();
  EXPECT_EQ(KIV_GetNumAllocations(), allocations);
}

// An error that a call reports while it holds a device is echoed to a log output, which may stop audio.
TEST_F(AudioDevice, TheLogMayStopAudioWhileACallHoldsADevice) {
  stopped_by_log = false;
  start();
  ASSERT_EQ(open(nullptr, false, callback_.attachTo(kQuickSpec)), 2u);
  {
    const EchoedErrors echo(stopAudioOnce);
    EXPECT_EQ(KIV_QueueAudio(2, "x", 1), -1);
  }
  EXPECT_TRUE(stopped_by_log);
  EXPECT_EQ(KIV_GetCurrentAudioDriver(), nullptr);
  EXPECT_TRUE(audio::hasStopped());
}

// A capture callback that feeds a playback device locks it, while the playback callback stops audio, which waits for
// the capture callback to end.
TEST_F(AudioDevice, ACallbackMayStopAudioWhileAnotherLocksItsDevice) {
  static std::atomic<bool> locking, returned;
  locking = returned = false;
  start();
  KIV_AudioSpec capture = kQuickSpec;
  capture.callback = [](void*, uint8_t*, int) {
    locking = true;
    KIV_LockAudioDevice(3);
    KIV_UnlockAudioDevice(3);
  };
  KIV_AudioSpec playback = kQuickSpec;
  playback.callback = [](void*, uint8_t*, int) {
    if (returned) return;
    while (!locking) std::this_thread::yield();
    KIV_AudioQuit();
    returned = true;
  };
  ASSERT_EQ(open(nullptr, true, capture), 2u);
  ASSERT_EQ(open(nullptr, false, playback), 3u);
  KIV_PauseAudioDevice(2, 0);
  KIV_PauseAudioDevice(3, 0);
  EXPECT_TRUE(waitUntil([] { return returned.load(); }));
  KIV_AudioQuit();
}

// An open on another thread that meets a stop on a device thread fails, and leaves nothing for the stop to wait for.
TEST_F(AudioDevice, AnOpenThatMeetsAStopOnADeviceThreadFails) {
  static std::atomic<bool> opening, returned;
  opening = returned = false;
  start({.OpenDevice = [](KIV_AudioDevice* device, const char*) {
    if (device->iscapture) {
      opening = true;
      while (!returned) std::this_thread::yield();
    }
    return 0;
  }});
  KIV_AudioSpec spec = kQuickSpec;
  spec.callback = [](void*, uint8_t*, int) {
    if (!opening || returned) return;
    KIV_AudioQuit();
    returned = true;
  };
  ASSERT_EQ(open(nullptr, false, spec), 2u);
  KIV_PauseAudioDevice(2, 0);
  EXPECT_FAILS(open(nullptr, true), 0u, "Audio subsystem is not initialized");
  KIV_AudioQuit();
  EXPECT_TRUE(audio::hasStopped());
}

// A thread that held the lock of a device that closed on its own thread cannot unlock it by its ID any more; the
// lock then no longer holds up the pump, which pauses the device's driver.
TEST_F(AudioDevice, ALockLeftOnADeviceThatClosedOnItsThreadHoldsUpNoPause) {
  static audio::PauseHold hold;
  static std::atomic<bool> lost, claimed;
  lost = claimed = false;
  const ScopeExit let_the_thread_leave([] { claimed = true; });  // also when an assertion returns early
  start({.OpenDevice =
             [](KIV_AudioDevice* device, const char*) {
               device->driver_data = device;  // Any mark will do.
               hold.add(device);
               return 0;
             },
         .ThreadDeinit =
             [](KIV_AudioDevice*) {
               while (lost && !claimed) std::this_thread::yield();
             },
         .CaptureFromDevice = [](KIV_AudioDevice*, void*, int) { return 0; },
         .BeginCloseDevice = [](KIV_AudioDevice* device) { hold.remove(device); }});
  KIV_AddEventWatch(closeRemovedDevice, nullptr);
  ASSERT_EQ(open(nullptr, true), 2u);
  KIV_LockAudioDevice(2);
  lost = true;
  KIV_PauseAudioDevice(2, 0);  // The first capture fails, and the watcher closes the device.
  ASSERT_TRUE(waitUntil([] { return KIV_AudioOpenDevices[1] == nullptr; }));
  KIV_UnlockAudioDevice(2);
  EXPECT_STREQ(KIV_GetError(), kBadId);
  std::thread pump([] {
    hold.hold();
    hold.release();
  });
  ASSERT_TRUE(waitUntil([] {
    const ScopedLock lock(hold.mutex());
    return hold.isHolding();
  }));
  claimed = true;
  pump.join();
  KIV_DelEventWatch(closeRemovedDevice, nullptr);
}

// Two callbacks that close their own devices and open new ones, each once the other has closed.
TEST_F(AudioDevice, CallbacksMayReopenTheirDevicesTogether) {
  static std::atomic<int> closed, reopened;
  closed = reopened = 0;
  start();
  static std::atomic<bool> done[2];
  done[0] = done[1] = false;
  KIV_AudioSpec spec = kQuickSpec;
  spec.callback = [](void* userdata, uint8_t*, int) {
    const auto id = static_cast<KIV_AudioDeviceID>(reinterpret_cast<uintptr_t>(userdata));
    if (done[id - 2].exchange(true)) return;
    KIV_CloseAudioDevice(id);
    ++closed;
    while (closed < 2) std::this_thread::yield();
    KIV_AudioSpec queued = kQuickSpec;
    if (KIV_OpenAudioDevice(nullptr, 0, &queued, nullptr, 0) != 0) ++reopened;
  };
  for (const uintptr_t id : {2, 3}) {
    spec.userdata = reinterpret_cast<void*>(id);
    ASSERT_EQ(open(nullptr, false, spec), id);
  }
  KIV_PauseAudioDevice(2, 0);
  KIV_PauseAudioDevice(3, 0);
  EXPECT_TRUE(waitUntil([] { return reopened == 2; }));
}

// An open that has passed the check of the driver's name as a stop on a device thread ends is refused; it never
// reaches the stopped driver. The open waits in its first allocation for the stop.
TEST_F(AudioDevice, AnOpenAsAStopEndsIsRefused) {
  static std::atomic<bool> stalled, stopping, stop_begun;
  static thread_local bool opening = false;
  static KIV_malloc_func real_malloc;
  static KIV_calloc_func real_calloc;
  static KIV_realloc_func real_realloc;
  static KIV_free_func real_free;
  stalled = stopping = stop_begun = false;
  // The allocator changes only while no thread of the library runs.
  KIV_GetMemoryFunctions(&real_malloc, &real_calloc, &real_realloc, &real_free);
  const KIV_malloc_func stalling = [](size_t size) {
    if (opening && !stalled.exchange(true)) {
      while (!stop_begun || !audio::hasStopped()) std::this_thread::yield();
    }
    return real_malloc(size);
  };
  ASSERT_EQ(KIV_SetMemoryFunctions(stalling, real_calloc, real_realloc, real_free), 0);
  start();
  KIV_AudioSpec spec = kQuickSpec;
  spec.callback = [](void*, uint8_t*, int) {
    if (!stalled || stopping.exchange(true)) return;
    KIV_AudioQuit();  // On the device thread it begins the stop and returns.
    stop_begun = true;
  };
  ASSERT_EQ(open(nullptr, false, spec), 2u);
  KIV_PauseAudioDevice(2, 0);
  opening = true;
  EXPECT_FAILS(open(nullptr, true), 0u, "Audio subsystem is not initialized");
  opening = false;
  KIV_AudioQuit();  // returns once the thread that stopped audio has ended
  KIV_SetMemoryFunctions(real_malloc, real_calloc, real_realloc, real_free);
}

// Output and capture are lost together: device 2's watcher stops audio, which waits for device 3's thread, while that
// thread waits to report its own loss to the watchers. It gives up, since its device is closing.
TEST_F(AudioDevice, AWatcherMayStopAudioAsAnotherDeviceReportsItsLoss) {
  static std::atomic<bool> second_lost, reporting, returned;
  second_lost = reporting = returned = false;
  start({.PlayDevice =
             [](KIV_AudioDevice* device) {
               if (device->id == 3 && !second_lost) return;
               if (device->id == 3) reporting = true;
               KIV_AudioOpenedDeviceLost(device);
             },
         .GetDeviceBuf =
             [](KIV_AudioDevice* device) {
               static uint8_t buffers[2][256];
               return buffers[device->id - 2];
             }});
  const KIV_EventFilter stop = [](void*, KIV_Event* event) {
    if (event->type != KIV_AUDIODEVICEREMOVED || event->audio_device.which != 2 || returned) return 0;
    second_lost = true;
    // Device 3 is marked stopped just before it reports its loss.
    while (!reporting || KIV_GetAudioDeviceStatus(3) != KIV_AUDIO_STOPPED) std::this_thread::yield();
    KIV_AudioQuit();
    returned = true;
    return 0;
  };
  KIV_AddEventWatch(stop, nullptr);
  ASSERT_EQ(open(), 2u);
  ASSERT_EQ(open(), 3u);
  EXPECT_TRUE(waitUntil([] { return returned.load(); }));
  KIV_DelEventWatch(stop, nullptr);
}

TEST_F(AudioDevice, OpenFailsCleanlyWithoutMemory) {
  KIV_EventState(KIV_AUDIODEVICEADDED, 0);
  forEachFailingAllocation([](const FailingAllocation& refusal) {
    start({.OpenDevice = openAsFloatMono});
    if (open() == 0) {
      EXPECT_TRUE(refusal.happened());
      EXPECT_THAT(KIV_GetError(), testing::AnyOf(testing::StrEq(kOutOfMemory), testing::StartsWith("Couldn't create")));
    }
    KIV_AudioQuit();
  });
}

}  // namespace
}  // namespace kiv::test
