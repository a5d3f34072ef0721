#include "joystick/lock.h"

#include <pthread.h>

#include <atomic>
#include <utility>

#include "base/support/immortal.h"
#include "base/support/lock.h"
#include "joystick/controller/controller.h"
#include "joystick/core.h"

namespace {

// Recursive by hand, since its owner must be able to tell that it is the owner, which of its levels are the
// application's, and let go of the library's all at once.
class KIV_JoystickLock {
 public:
  bool held() const { return owner_.load(std::memory_order_relaxed) == pthread_self(); }
  int depth() const { return held() ? depth_ : 0; }
  int applicationDepth() const { return held() ? application_depth_ : 0; }
  int libraryDepth() const { return depth() - applicationDepth(); }

  void lock(int levels) {
    if (!held()) {
      mutex_.lock();
      owner_.store(pthread_self(), std::memory_order_relaxed);
    }
    depth_ += levels;
  }

  void unlock(int levels) {
    if (!held()) return;
    depth_ -= levels;
    if (depth_ > 0) return;
    owner_.store(pthread_t{}, std::memory_order_relaxed);
    mutex_.unlock();
  }

  void lockForApplication() {
    lock(1);
    ++application_depth_;
  }

  void unlockForApplication() {
    if (applicationDepth() == 0) return;  // Not the application's to undo.
    --application_depth_;
    unlock(1);
  }

 private:
  kiv::Mutex mutex_;
  std::atomic<pthread_t> owner_{};  // A thread finds its own id here only if it wrote it, so no ordering is needed.
  int depth_ = 0;
  int application_depth_ = 0;  // Of depth_, the levels of KIV_LockJoysticks.
};

constinit KIV_JoystickLock joystick_lock;

// The Lock objects alive on all threads, one of which may be inside an Unlocked.
constinit int scope_count = 0;

struct JoystickOutbox {
  kiv::events::Outbox outbox;
};
constinit kiv::events::Outbox& joystick_outbox = kiv::immortal<JoystickOutbox>().outbox;

}  // namespace

void KIV_LockJoysticks() { joystick_lock.lockForApplication(); }

void KIV_UnlockJoysticks() { joystick_lock.unlockForApplication(); }

bool KIV_JoysticksLocked() { return joystick_lock.held(); }

namespace kiv::joystick {

Lock::Lock() {
  joystick_lock.lock(1);
  ++scope_count;
}

Lock::~Lock() {
  if (--scope_count == 0) {
    controller::open_controllers.freeRetired();
    open_joysticks.freeRetired();
  }
  const bool outermost = joystick_lock.libraryDepth() == 1;
  joystick_lock.unlock(1);
  if (outermost) joystick_outbox.deliver();
}

Unlocked::Unlocked() : levels_(joystick_lock.applicationDepth() > 0 ? 0 : joystick_lock.depth()) {
  joystick_lock.unlock(levels_);
}

Unlocked::~Unlocked() {
  if (levels_ > 0) joystick_lock.lock(levels_);
}

bool isHeldByApplication() { return joystick_lock.applicationDepth() > 0; }

events::Outbox& outbox() { return joystick_outbox; }

}  // namespace kiv::joystick
