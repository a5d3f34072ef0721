#include "android/devices/devices.h"

#include <pthread.h>

#include <atomic>
#include <cerrno>

static std::atomic<uint32_t> skipped_ticks = 0;

extern "C" {

uint32_t __real_KIV_GetTicks();
uint32_t __wrap_KIV_GetTicks() { return __real_KIV_GetTicks() + skipped_ticks; }

int __real_pthread_cond_timedwait(pthread_cond_t*, pthread_mutex_t*, const timespec*);
int __wrap_pthread_cond_timedwait(pthread_cond_t* condition, pthread_mutex_t* mutex, const timespec* deadline) {
  if (!kiv::test::instead_of_waiting) return __real_pthread_cond_timedwait(condition, mutex, deadline);
  pthread_mutex_unlock(mutex);
  kiv::test::instead_of_waiting();
  pthread_mutex_lock(mutex);
  return ETIMEDOUT;
}
}

namespace kiv::test {

std::function<void()> instead_of_waiting;

void runWith(KIV_InitFlags flags, const std::function<void()>& main) {
  runApplication([&] {
    KIV_SetHint("KIV_ACCELEROMETER_AS_JOYSTICK", "0");
    const Started started(flags);
    main();
  });
}

void makeScanDue() { skipped_ticks += 3000; }

std::vector<std::string> takeInput() {
  using std::to_string;
  std::vector<std::string> texts;
  for (KIV_Event event; KIV_PollEvent(&event);) {
    if (event.type == KIV_KEYDOWN) texts.push_back("key " + to_string(event.keyboard.keysym.scancode));
    if (event.type == KIV_JOYBUTTONDOWN) texts.push_back("down " + to_string(event.joy_button.button));
    if (event.type == KIV_JOYBUTTONUP) texts.push_back("up " + to_string(event.joy_button.button));
    if (event.type == KIV_JOYAXISMOTION) texts.push_back("axis " + to_string(event.joy_axis.axis));
  }
  return texts;
}

}  // namespace kiv::test
