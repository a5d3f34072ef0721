// The activity's lock, and its pause and resume notices.
#pragma once

#include <atomic>

#include "KIV_mutex.h"
#include "base/support/lock.h"

// Keeps Java's window and input notices apart from the library's own work on the window. Java's main thread takes it,
// so whoever holds it must not wait for that thread.
extern constinit kiv::RecursiveMutex Android_ActivityMutex;

// Java posts them and the video driver's pump takes the posts. Both are null while there is no activity.
extern constinit std::atomic<KIV_Semaphore*> Android_PauseSem;
extern constinit std::atomic<KIV_Semaphore*> Android_ResumeSem;

// Takes the lock at a moment when no pause notice is waiting without a resume notice.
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
