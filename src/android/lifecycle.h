// The activity's lock, and its pause and resume notices.
#pragma once

#include <atomic>

#include "KIV_mutex.h"
#include "base/support/lock.h"

// Keeps Java's window and input notices apart from the library's own work on the window. Java's main thread takes it,
// so it is held only over the library's own bookkeeping: never while an event is posted, a log line written or any
// other application code runs. Java's notices gather what they post under it and post after it.
extern constinit kiv::TrackedMutex Android_ActivityMutex;

// Java posts them and the video driver's pump takes the posts. Both are null while there is no activity.
extern constinit std::atomic<KIV_Semaphore*> Android_PauseSem;
extern constinit std::atomic<KIV_Semaphore*> Android_ResumeSem;

// From the pump's stop, which gives up the window's context, to its resume, within one activity and one start of
// video. Guarded by Android_ActivityMutex.
extern constinit bool Android_Stopped;

namespace kiv::android {

// Whether a pause notice waits without a resume notice. Java's main thread is the one that would send it.
bool isPauseUnanswered();

// A new activity starts with no notice waiting, and not stopped.
void startLifecycle();

}  // namespace kiv::android
