// A device callback, a watcher of audio events, a log output and a memory function, each calling what KIV_audio.h
// allows on a second thread, while this thread opens, pauses and closes a device of its own whose callback locks the
// second thread's device, and stops and restarts audio.
#include <atomic>
#include <thread>

#include "audio/fake_driver.h"
#include "support/callback_table.h"

namespace kiv::test {
namespace {

std::atomic<KIV_AudioDeviceID> provoked = 0;  // The second thread's device.
std::atomic<KIV_AudioDeviceID> other = 0;     // This thread's.
std::atomic<KIV_AudioDeviceID> queue = 0;     // Open for the whole row, unless audio stops.
std::atomic<bool> acted = false;
constinit thread_local bool act_here = false;  // On the second thread, in its audio call.

void closeOwn() { KIV_CloseAudioDevice(provoked); }
void closeOther() { KIV_CloseAudioDevice(other); }
void stopAudio() { KIV_AudioQuit(); }
void lockOther() {
  KIV_LockAudioDevice(other);
  KIV_UnlockAudioDevice(other);
}
// Not to the device whose queue may be allocating: the header forbids that.
void queueToOther() {
  static const uint8_t bytes[64] = {};
  if (queue != provoked) KIV_QueueAudio(queue, bytes, sizeof bytes);
}

using Action = void (*)();

// The callback of this thread's device takes the lock of the second thread's.
void lockProvoked(void*, uint8_t*, int) {
  KIV_LockAudioDevice(provoked);
  KIV_UnlockAudioDevice(provoked);
}

void startFake() {
  static KIV_AudioDriverImpl impl;
  impl = {.OpenDevice = [](KIV_AudioDevice*, const char*) { return 0; },
          // A capture device is lost at once, so that its thread posts the removal to the watchers.
          .CaptureFromDevice = [](KIV_AudioDevice*, void*, int) { return 0; },
          .HasCaptureSupport = true};
  static constexpr KIV_AudioBootstrap kTable[] = {{"fake", "", [](KIV_AudioDriverImpl* filled) {
                                                     *filled = impl;
                                                     return 1;
                                                   }}};
  ASSERT_EQ(audio::start(kTable, nullptr), 0);
}

KIV_AudioDeviceID openPlayback(KIV_AudioCallback callback) {
  KIV_AudioSpec spec = kQuickSpec;
  spec.callback = callback;
  const KIV_AudioDeviceID id = KIV_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0);
  KIV_PauseAudioDevice(id, 0);
  return id;
}

// Until the action has run, or the device has gone by other means.
void awaitAction(KIV_AudioDeviceID id) {
  while (!acted && KIV_GetAudioDeviceStatus(id) == KIV_AUDIO_PLAYING) std::this_thread::yield();
}

void silent(void*, uint8_t*, int) {}

// This thread's share, which a stop on the second thread cuts short at any point.
void openPauseClose(bool may_stop, KIV_AudioCallback callback = lockProvoked) {
  static int round = 0;
  other = openPlayback(callback);
  KIV_PauseAudioDevice(other, 1);
  KIV_PauseAudioDevice(other, 0);
  std::this_thread::yield();
  KIV_CloseAudioDevice(other);
  if (may_stop && ++round % 16 == 0) {
    startFake();
    queue = openPlayback(nullptr);
  }
  KIV_ClearError();
}

bool stops(Action act) { return act == stopAudio; }

// The second thread restarts audio after a stop of its own; only one thread at a time may start or stop audio. Its
// error texts go with its thread-local values, which nothing else frees on that thread.
template <Action kAct>
void endRound() {
  if (stops(kAct) && !KIV_GetCurrentAudioDriver()) {
    startFake();
    queue = openPlayback(nullptr);
  }
  KIV_TLSCleanup();
}

template <Action kAct>
void actingCallback(void*, uint8_t*, int) {
  if (acted) return;
  kAct();
  acted = true;
}

// Only the second thread's devices record, and are lost.
template <Action kAct>
int actingWatcher(void*, KIV_Event* event) {
  if (event->type == KIV_AUDIODEVICEREMOVED && event->audio_device.iscapture && !acted) {
    provoked = event->audio_device.which;
    kAct();
    acted = true;
  }
  return 0;
}

template <Action kAct>
void actingLog(void*, int, KIV_LogPriority, const char*) {
  if (!act_here) return;
  act_here = false;
  kAct();
  acted = true;
}

KIV_LogOutputFunction previous_log;
void* previous_log_userdata;

KIV_malloc_func real_malloc;
KIV_calloc_func real_calloc;
KIV_realloc_func real_realloc;
KIV_free_func real_free;

template <Action kAct>
void actNow() {
  if (!act_here) return;
  act_here = false;
  kAct();
  acted = true;
}

template <Action kAct>
void* actingMalloc(size_t size) {
  actNow<kAct>();
  return real_malloc(size);
}

template <Action kAct>
void* actingRealloc(void* memory, size_t size) {
  actNow<kAct>();
  return real_realloc(memory, size);
}

template <Action kAct>
void actingFree(void* memory) {
  if (memory) actNow<kAct>();
  real_free(memory);
}

template <Action kAct>
CallbackRow callbackRow(std::string name) {
  return {.name = std::move(name),
          .provoke =
              [] {
                acted = false;
                provoked = openPlayback(actingCallback<kAct>);
                awaitAction(provoked);
                KIV_CloseAudioDevice(provoked);
                endRound<kAct>();
              },
          // Two callbacks that lock each other's devices take two locks in opposite orders.
          .meanwhile = [] { openPauseClose(!stops(kAct), kAct == lockOther ? silent : lockProvoked); },
          .rounds = 60};
}

template <Action kAct>
CallbackRow watcherRow(std::string name) {
  return {.name = std::move(name),
          .set_up = [] { KIV_AddEventWatch(actingWatcher<kAct>, nullptr); },
          .provoke =
              [] {
                acted = false;
                KIV_AudioSpec spec = kQuickSpec;
                spec.callback = [](void*, uint8_t*, int) {};
                provoked = KIV_OpenAudioDevice(nullptr, 1, &spec, nullptr, 0);
                KIV_PauseAudioDevice(provoked, 0);
                while (!acted && KIV_GetAudioDeviceStatus(provoked) != KIV_AUDIO_STOPPED) std::this_thread::yield();
                KIV_CloseAudioDevice(provoked);
                endRound<kAct>();
              },
          .meanwhile = [] { openPauseClose(!stops(kAct)); },
          .tear_down = [] { KIV_DelEventWatch(actingWatcher<kAct>, nullptr); },
          .rounds = 60};
}

// The error is reported while the call holds the device. Here no callback reports an error, and this thread reports
// none while it holds a device: the log holds a lock of its own around the output.
template <Action kAct>
CallbackRow logRow(std::string name) {
  return {.name = std::move(name),
          .set_up =
              [] {
                KIV_LogGetOutputFunction(&previous_log, &previous_log_userdata);
                KIV_LogSetOutputFunction(actingLog<kAct>, nullptr);
                KIV_LogSetPriority(KIV_LOGCATEGORY_ERROR, KIV_LOGPRIORITY_DEBUG);
                other = openPlayback(silent);
              },
          .provoke =
              [] {
                acted = false;
                provoked = openPlayback(silent);
                act_here = true;
                KIV_QueueAudio(provoked, "x", 1);  // It has a callback.
                act_here = false;
                KIV_CloseAudioDevice(provoked);
                endRound<kAct>();
              },
          .meanwhile =
              [] {
                KIV_PauseAudioDevice(other, 1);
                KIV_PauseAudioDevice(other, 0);
              },
          .tear_down =
              [] {
                KIV_LogResetPriorities();
                KIV_LogSetOutputFunction(previous_log, previous_log_userdata);
              },
          .rounds = 100};
}

// The memory functions run under the device's lock, in the queue's allocation and in its release of packets; so here
// no other callback locks that device.
template <Action kAct>
CallbackRow memoryRow(std::string name) {
  return {
      .name = std::move(name),
      .set_up = [] { KIV_SetMemoryFunctions(actingMalloc<kAct>, real_calloc, actingRealloc<kAct>, actingFree<kAct>); },
      .provoke =
          [] {
            static uint8_t bytes[3 * 8192] = {};
            acted = false;
            provoked = openPlayback(nullptr);
            act_here = true;
            KIV_QueueAudio(provoked, bytes, sizeof bytes);
            act_here = true;
            KIV_ClearQueuedAudio(provoked);
            act_here = false;
            KIV_CloseAudioDevice(provoked);
            endRound<kAct>();
          },
      .meanwhile = [] { openPauseClose(!stops(kAct), silent); },
      .tear_down = [] { KIV_SetMemoryFunctions(real_malloc, real_calloc, real_realloc, real_free); },
      .rounds = 100};
}

const CallbackRow kRows[] = {
    callbackRow<closeOwn>("CallbackClosesItsDevice"),
    callbackRow<closeOther>("CallbackClosesAnotherThatLocksIt"),
    callbackRow<stopAudio>("CallbackStopsAudio"),
    callbackRow<lockOther>("CallbackLocksAnother"),
    callbackRow<queueToOther>("CallbackQueuesToAnother"),
    watcherRow<closeOwn>("WatcherClosesTheLostDevice"),
    watcherRow<closeOther>("WatcherClosesAnotherThatLocksIt"),
    watcherRow<stopAudio>("WatcherStopsAudio"),
    watcherRow<lockOther>("WatcherLocksAnother"),
    watcherRow<queueToOther>("WatcherQueuesToAnother"),
    logRow<closeOwn>("LogOutputClosesTheDevice"),
    logRow<closeOther>("LogOutputClosesAnother"),
    logRow<stopAudio>("LogOutputStopsAudio"),
    logRow<lockOther>("LogOutputLocksAnother"),
    logRow<queueToOther>("LogOutputQueuesToAnother"),
    memoryRow<closeOwn>("MemoryFunctionClosesTheDevice"),
    memoryRow<closeOther>("MemoryFunctionClosesAnother"),
    memoryRow<stopAudio>("MemoryFunctionStopsAudio"),
    memoryRow<lockOther>("MemoryFunctionLocksAnother"),
    memoryRow<queueToOther>("MemoryFunctionQueuesToAnother"),
};

class AudioCallbacks : public testing::TestWithParam<CallbackRow> {
 protected:
  // The memory functions change only while no thread of the library runs.
  AudioCallbacks() { KIV_GetMemoryFunctions(&real_malloc, &real_calloc, &real_realloc, &real_free); }
  ~AudioCallbacks() override { KIV_Quit(); }
};

TEST_P(AudioCallbacks, RunBesideTheOtherPaths) {
  const ScopedEnv no_name("KIV_AUDIO_DEVICE_NAME", nullptr);
  CallbackRow row = GetParam();
  const auto set_up = row.set_up;
  row.set_up = [set_up] {
    if (set_up) set_up();
    ASSERT_EQ(KIV_Init(KIV_INIT_EVENTS), 0);
    startFake();
    queue = openPlayback(nullptr);
  };
  const auto tear_down = row.tear_down;
  row.tear_down = [tear_down] {
    KIV_AudioQuit();
    if (tear_down) tear_down();
  };
  runRow(row);
  KIV_FlushEvents(KIV_FIRSTEVENT, KIV_LASTEVENT);
}

INSTANTIATE_TEST_SUITE_P(Rows, AudioCallbacks, testing::ValuesIn(kRows), rowName);

}  // namespace
}  // namespace kiv::test
