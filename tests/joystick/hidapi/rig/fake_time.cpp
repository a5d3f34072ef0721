#include "joystick/hidapi/rig/fake_time.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string_view>

#include "KIV_mutex.h"
#include "KIV_thread.h"
#include "KIV_timer.h"
#include "base/timer/ticks.h"
#include "joystick/hidapi/device_list.h"

namespace {

std::atomic<uint64_t> now = 0;
std::atomic<uint64_t> stalled_until = 0;

// Lets the rumble thread pass while anybody holds it open.
class Gate {
 public:
  void open() { change(+1); }
  void close() { change(-1); }
  void reset() { change(-holders_); }
  void pass() {
    await([this] { return holders_ > 0; });
  }

  // The condition is looked at again at each signal.
  void signal() { change(0); }
  void await(const auto& condition) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, condition);
  }

 private:
  void change(int by) {
    const std::lock_guard lock(mutex_);
    holders_ += by;
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  int holders_ = 0;
} gate;

bool isRumbleThread() {
  char name[16] = "";
  pthread_getname_np(pthread_self(), name, sizeof name);
  return std::string_view(name) == "HIDAPI Rumble";
}

bool anyPending(bool only_updating) {
  return std::ranges::any_of(kiv::hidapi::devices(), [=](const auto& device) {
    return device->pending_rumble > 0 && (device->updating || !only_updating);
  });
}

}  // namespace

namespace kiv::test {

void resetTime(uint32_t ticks) {
  now = ticks;
  stalled_until = 0;
  gate.reset();
}

void advanceTime(uint32_t ms) { now += ms; }

void flushOutput() {
  const joystick::Lock lock;
  // A device in its update is locked by this very thread, and would hold up the queue.
  if (now < stalled_until || anyPending(true) || !anyPending(false)) return;
  gate.open();
  gate.await([] { return !anyPending(false); });
  gate.close();
}

void stallOutput(uint32_t ms) { stalled_until = now + ms; }

void unleashOutput() { gate.open(); }

}  // namespace kiv::test

void KIV_TicksStart() {}
void KIV_TicksStop() {}
uint64_t KIV_GetTicks64() { return now; }
uint32_t KIV_GetTicks() { return static_cast<uint32_t>(now); }
uint64_t KIV_GetPerformanceCounter() { return now; }
uint64_t KIV_GetPerformanceFrequency() { return 1000; }

void KIV_Delay(uint32_t ms) {
  if (!KIV_JoysticksLocked()) return gate.signal();  // The rumble thread rests after each request.
  kiv::test::flushOutput();
  now += ms;
}

// The linker routes the library's calls of these two through here.
extern "C" {
int __real_KIV_SemWait(KIV_Semaphore* semaphore);
void __real_KIV_WaitThread(KIV_Thread* thread, int* status);

int __wrap_KIV_SemWait(KIV_Semaphore* semaphore) {
  const int result = __real_KIV_SemWait(semaphore);
  if (isRumbleThread()) gate.pass();
  return result;
}

void __wrap_KIV_WaitThread(KIV_Thread* thread, int* status) {
  gate.open();
  __real_KIV_WaitThread(thread, status);
  gate.close();
}
}
