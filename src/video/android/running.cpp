// Creations that wait for the activity to run.
#include "KIV_timer.h"
#include "android/jni/types.h"
#include "base/support/failure.h"
#include "events/watchers.h"
#include "render/android_calls.h"
#include "video/android/driver.h"
#include "video/device.h"

using namespace kiv::android;

namespace {

constexpr uint32_t kPausedPollMs = 50;

bool refuse() {
  kiv::fail(
      "Can't create a window, GL context or renderer while the activity is paused, in an event watcher or under the "
      "activity's lock");
  return false;
}

// What a creation that waits for the resume gives up meanwhile, as the pump would: the calling thread's context on the
// window, and with it the window's claim that a context may still draw on its surface. A context current on another
// thread stays the pump's to give up. All under the activity's lock.
class StandAside {
 public:
  StandAside() {
    if (!Android_Window || dataOf(Android_Window)->context_released || KIV_HasExternalGLContext() ||
        KIV_GL_GetCurrentWindow() != Android_Window) {
      return;
    }
    window_id_ = Android_Window->id;
    context_ = KIV_GL_GetCurrentContext();
    KIV_GL_MakeCurrent(Android_Window, nullptr);
    dataOf(Android_Window)->context_released = true;
  }

  // Once the activity runs again, unless the window has gone meanwhile.
  void comeBack() const {
    if (!window_id_ || !Android_Window || Android_Window->id != window_id_) return;
    dataOf(Android_Window)->context_released = false;
    if (context_) KIV_GL_MakeCurrent(Android_Window, context_);
  }

 private:
  uint32_t window_id_ = 0;
  KIV_GLContext context_ = nullptr;
};

}  // namespace

bool Android_LockActivityMutexOnceRunning() {
  Android_ActivityMutex.lock();
  if (!Android_Stopped && !isPauseUnanswered()) return true;
  // Java's thread inside a native, or a watcher that it runs, may be the one that would send the resume next.
  if (Android_Stopped || kiv::events::isCallerWatching() || kiv::jni::isInsideNative()) {
    Android_ActivityMutex.unlock();
    return refuse();
  }
  const StandAside aside;
  bool quit = false;
  while (isPauseUnanswered()) {
    const kiv::ScopedUnlock unlocked(Android_ActivityMutex);
    KIV_Delay(kPausedPollMs);
    // The quit wakes whoever waits, but what follows is the activity's end, not a resume.
    quit = KIV_HasEvent(KIV_QUIT);
  }
  if (!quit) {
    aside.comeBack();
    return true;
  }
  Android_ActivityMutex.unlock();
  return refuse();
}

void Android_UnlockActivityMutex() { Android_ActivityMutex.unlock(); }

bool Android_AwaitRunning() {
  if (!Android_LockActivityMutexOnceRunning()) return false;
  Android_UnlockActivityMutex();
  return true;
}
