// The activity's lock, and its pause and resume notices.
#pragma once

#include <atomic>

#include "KIV_mutex.h"
#include "base/support/lock.h"

namespace kiv::android {

// A recursive mutex that knows whether the calling thread holds it, and whether one of the levels that it holds was
// taken once the activity was running.
class ActivityMutex : public TrackedMutex {
 public:
  // For the holder.
  bool hasRunningLevel() const { return running_levels_ > 0; }
  void countRunningLevel(int change) { running_levels_ += change; }

 private:
  int running_levels_ = 0;  // Those of the levels that Android_LockActivityMutexOnceRunning took; guarded by the mutex.
};

}  // namespace kiv::android

// Keeps Java's window and input notices apart from the library's own work on the window. Java's main thread takes it,
// so whoever holds it must not wait for that thread.
extern constinit kiv::android::ActivityMutex Android_ActivityMutex;

// Java posts them and the video driver's pump takes the posts. Both are null while there is no activity.
extern constinit std::atomic<KIV_Semaphore*> Android_PauseSem;
extern constinit std::atomic<KIV_Semaphore*> Android_ResumeSem;

// Takes the lock at a moment when no pause notice is waiting without a resume notice, and returns true. Within a hold
// that it took, it takes the lock again at once: the resume that it would wait for comes from Java's main thread, which
// may be waiting for the lock. Within any other hold, or in an event watcher, while the activity is paused, it takes
// nothing, sets the error and returns false: that holder may be Java's main thread itself, and watchers run under the
// watchers' lock, which Java's main thread needs for its notices before it sends the resume.
bool Android_LockActivityMutexOnceRunning();
void Android_UnlockActivityMutex();

namespace kiv::android {

// The two calls above, for a scope.
class [[nodiscard]] RunningActivityLock {
 public:
  RunningActivityLock() : held_(Android_LockActivityMutexOnceRunning()) {}
  RunningActivityLock(const RunningActivityLock&) = delete;
  ~RunningActivityLock() {
    if (held_) Android_UnlockActivityMutex();
  }

  // False when it was refused, with the error set.
  explicit operator bool() const { return held_; }

 private:
  bool held_;
};

// A new activity starts with no notice waiting.
void startLifecycle();

}  // namespace kiv::android
