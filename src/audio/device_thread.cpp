// The thread that moves one device's audio between the application and the driver.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "KIV_timer.h"
#include "audio/android_calls.h"
#include "audio/core.h"
#include "audio/stream.h"
#include "base/thread/semaphore_ptr.h"
#include "base/thread/spawn.h"

namespace kiv::audio {
namespace {

void fillWithSilence(uint8_t* buffer, const KIV_AudioSpec& spec, size_t from = 0) {
  std::memset(buffer + from, spec.silence, spec.size - from);
}

void sleepOneBuffer(const KIV_AudioDevice& device) { KIV_Delay(bufferMilliseconds(device.spec)); }

// False when the device is paused. A close that has begun lets no callback start; one on this thread does not even
// take the lock, which another thread may hold and not find by the ID any more.
bool runCallback(KIV_AudioDevice& device, uint8_t* buffer) {
  const KIV_AudioSpec& spec = device.callback_spec;
  if (device.shutdown) return false;
  if (device.mixer_lock) device.mixer_lock->lock();
  const bool running = !device.paused && !device.shutdown;
  if (running) {
    const CallbackScope call(device);
    spec.callback(spec.userdata, buffer, static_cast<int>(spec.size));
  }
  if (device.mixer_lock) device.mixer_lock->unlock();
  return running;
}

void render(KIV_AudioDevice& device, uint8_t* buffer) {
  if (!runCallback(device, buffer)) fillWithSilence(buffer, device.callback_spec);
}

// Audio for a device that cannot take it goes to the work buffer, and is dropped there at the pace of playing it.
uint8_t* nextOutputBuffer(KIV_AudioDevice& device) {
  uint8_t* buffer = device.enabled ? driver.impl.GetDeviceBuf(&device) : nullptr;
  return buffer ? buffer : device.work_buffer.get();
}

void play(KIV_AudioDevice& device, const uint8_t* buffer) {
  if (buffer == device.work_buffer.get()) return sleepOneBuffer(device);
  driver.impl.PlayDevice(&device);
  driver.impl.WaitDevice(&device);
}

bool streamHolds(const KIV_AudioDevice& device, const KIV_AudioSpec& spec) {
  return !device.shutdown && device.stream->available() >= spec.size;
}

void playOnce(KIV_AudioDevice& device) {
  if (!device.stream) {
    uint8_t* buffer = nextOutputBuffer(device);
    render(device, buffer);
    return play(device, buffer);
  }
  render(device, device.work_buffer.get());
  // With nothing to play, nothing else would pace the callback.
  if (device.stream->put({device.work_buffer.get(), device.callback_spec.size}) < 0) sleepOneBuffer(device);
  while (streamHolds(device, device.spec)) {
    uint8_t* buffer = nextOutputBuffer(device);
    device.stream->get({buffer, device.spec.size});
    play(device, buffer);
  }
}

// Fills `buffer` from the driver, and with silence where that fails.
void record(KIV_AudioDevice& device, uint8_t* buffer) {
  uint32_t filled = 0;
  if (device.enabled) {
    while (filled < device.spec.size) {
      const auto missing = static_cast<int>(device.spec.size - filled);
      const int read = driver.impl.CaptureFromDevice(&device, buffer + filled, missing);
      if (read <= 0) {
        KIV_AudioOpenedDeviceLost(&device);
        break;
      }
      filled += static_cast<uint32_t>(std::min(read, missing));
    }
  } else {
    sleepOneBuffer(device);
  }
  fillWithSilence(buffer, device.spec, filled);
}

void captureOnce(KIV_AudioDevice& device) {
  if (device.paused) {
    sleepOneBuffer(device);
    if (device.stream) device.stream->clear();
    return driver.impl.FlushCapture(&device);
  }
  uint8_t* buffer = device.work_buffer.get();
  record(device, buffer);
  if (!device.stream) {
    runCallback(device, buffer);
    return;
  }
  device.stream->put({buffer, device.spec.size});
  while (streamHolds(device, device.callback_spec)) {
    device.stream->get({buffer, device.callback_spec.size});
    runCallback(device, buffer);
  }
}

constinit thread_local KIV_AudioDevice* running_device = nullptr;

// Lives on the opening thread's stack until the semaphore is posted.
struct Startup {
  KIV_AudioDevice& device;
  KIV_Semaphore* started;
};

int runDeviceThread(void* data) {
  const auto [device, started] = *static_cast<Startup*>(data);
  Android_JNI_AudioSetThreadPriority(device.iscapture, static_cast<int>(device.id));
  device.thread_id = KIV_ThreadID();
  running_device = &device;
  KIV_SemPost(started);
  awaitLetRun(device);
  driver.impl.ThreadInit(&device);

  if (device.iscapture) {
    while (!device.shutdown) captureOnce(device);
    driver.impl.FlushCapture(&device);
  } else {
    while (!device.shutdown) playOnce(device);
    KIV_Delay(2 * bufferMilliseconds(device.spec));  // Lets the last buffers sound.
  }

  driver.impl.ThreadDeinit(&device);
  device.thread_id = 0;  // The system may give the ID to another thread.
  leaveDevice(device);
  return 0;
}

}  // namespace

KIV_AudioDevice* runningDevice() { return running_device; }

void forgetRunningDevice() { running_device = nullptr; }

int startDeviceThread(KIV_AudioDevice& device) {
  const SemaphorePtr started(KIV_CreateSemaphore(0));
  if (!started) return fail("Couldn't create audio thread startup semaphore");

  char name[32];
  std::snprintf(name, sizeof(name), "KIVAudio%c%u", device.iscapture ? 'C' : 'P', device.id);
  Startup startup{device, started.get()};
  addUser(&device);  // The thread's, which its end lets go of.
  // Nobody else reaches the device before it is listed, which is after this.
  device.thread = KIV_SpawnThread(runDeviceThread, name, 0, &startup);
  if (!device.thread) {
    release(&device);
    return fail("Couldn't create audio thread");
  }
  KIV_SemWait(started.get());
  return 0;
}

}  // namespace kiv::audio
