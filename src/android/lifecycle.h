// The activity's lock, and its pause and resume notices.
#pragma once

#include <atomic>

#include "KIV_mutex.h"
#include "KIV_thread.h"
#include "base/support/lock.h"

namespace kiv::android {

// A recursive mutex that knows whether the calling thread holds it.
class ActivityMutex {
 public:
  constexpr ActivityMutex() = default;
  ActivityMutex(const ActivityMutex&) = delete;

  void lock() {
    mutex_.lock();
    if (levels_++ == 0) holder_.store(KIV_ThreadID(), std::memory_order_relaxed);
  }
  void unlock() {
    if (--levels_ == 0) holder_.store(0, std::memory_order_relaxed);
    mutex_.unlock();
  }
  // Only the holder can find its own id there.
  bool isHeldByCaller() const { return holder_.load(std::memory_order_relaxed) == KIV_ThreadID(); }

 private:
  RecursiveMutex mutex_;
  int levels_ = 0;  // Guarded by mutex_.
  std::atomic<KIV_ThreadIDValue> holder_ = 0;
};

}  // namespace kiv::android

// Keeps Java's window and input notices apart from the library's own work on the window. Java's main thread takes it,
// so whoever holds it must not wait for that thread.
extern constinit kiv::android::ActivityMutex Android_ActivityMutex;

// Java posts them and the video driver's pump takes the posts. Both are null while there is no activity.
extern constinit std::atomic<KIV_Semaphore*> Android_PauseSem;
extern constinit std::atomic<KIV_Semaphore*> Android_ResumeSem;

// Takes the lock at a moment when no pause notice is waiting without a resume notice. A thread that holds it already
// takes it again at once, for the resume that it would wait for comes from Java's main thread, which may be waiting
// for the lock.
void Android_LockActivityMutexOnceRunning();
void Android_UnlockActivityMutex();

namespace kiv::android {

// The two calls above, for a scope.
class [[nodiscard]] RunningActivityLock {
 public:
  RunningActivityLock() { Android_LockActivityMutexOnceRunning(); }
  RunningActivityLock(const RunningActivityLock&) = delete;
  ~RunningActivityLock() { Android_UnlockActivityMutex(); }
};

// A new activity starts with no notice waiting.
void startLifecycle();

}  // namespace kiv::android
