/*
 * Passes the activity's pause, resume and quit notices from Java to the library through two
 * counting semaphores. startLifecycle() creates or empties them, the native methods post to them,
 * and nativeQuit() destroys them.
 */
#include "android/lifecycle.h"

#include "KIV_error.h"
#include "KIV_events.h"
#include "android/assets.h"
#include "android/natives.h"
#include "android/system_log.h"
#include "events/senders.h"

constinit kiv::TrackedMutex Android_ActivityMutex;
constinit std::atomic<KIV_Semaphore*> Android_PauseSem = nullptr;
constinit std::atomic<KIV_Semaphore*> Android_ResumeSem = nullptr;
constinit bool Android_Stopped = false;

namespace {

// A missing semaphore counts as 0, so without an activity no pause is unanswered.
uint32_t postsOf(KIV_Semaphore* semaphore) { return semaphore ? KIV_SemValue(semaphore) : 0; }

void drain(KIV_Semaphore* semaphore) {
  while (semaphore && KIV_SemTryWait(semaphore) == 0) {
  }
}

void createOrDrain(std::atomic<KIV_Semaphore*>& semaphore, const char* name) {
  // A semaphore that is still there is reused, so its old posts must go first.
  drain(semaphore);
  if (!semaphore) semaphore = KIV_CreateSemaphore(0);
  if (!semaphore) KIV_ANDROID_LOG(ERROR, "failed to create %s semaphore", name);
}

}  // namespace

// Compares posts not yet taken: two pauses and one resume give true, one of each gives false.
bool kiv::android::isPauseUnanswered() { return postsOf(Android_PauseSem) > postsOf(Android_ResumeSem); }

void kiv::android::startLifecycle() {
  {
    // The lock covers the flag alone, as createOrDrain() may log.
    const kiv::ScopedLock lock(Android_ActivityMutex);
    Android_Stopped = false;
  }
  createOrDrain(Android_PauseSem, "Android_PauseSem");
  createOrDrain(Android_ResumeSem, "Android_ResumeSem");
}

void KIV_NATIVE(KIVActivity, nativePause)(JNIEnv*, jclass) {
  KIV_ANDROID_LOG(VERBOSE, "nativePause()");
  KIV_SemPost(Android_PauseSem);
}

void KIV_NATIVE(KIVActivity, nativeResume)(JNIEnv*, jclass) {
  KIV_ANDROID_LOG(VERBOSE, "nativeResume()");
  KIV_SemPost(Android_ResumeSem);
}

void KIV_NATIVE(KIVActivity, nativeSendQuit)(JNIEnv*, jclass) {
  // Flushing must come first, or it would discard the quit events posted next.
  KIV_FlushEvents(KIV_FIRSTEVENT, KIV_LASTEVENT);
  KIV_PostQuit();
  KIV_PostTypeOnlyEvent(KIV_APP_TERMINATING);
  // Whoever waits for the activity to run must wake up to see the request.
  drain(Android_PauseSem);
  KIV_SemPost(Android_ResumeSem);
}

void KIV_NATIVE(KIVActivity, nativeQuit)(JNIEnv*, jclass) {
  {
    const kiv::ScopedLock lock(Android_ActivityMutex);
    // The pointer becomes null before the semaphore is destroyed, so later loads find null.
    KIV_DestroySemaphore(Android_PauseSem.exchange(nullptr));
    KIV_DestroySemaphore(Android_ResumeSem.exchange(nullptr));
  }
  Android_JNI_DestroyAssetManager();
  if (const char* error = KIV_GetError(); *error != '\0') {
    KIV_ANDROID_LOG(ERROR, "KIVActivity thread ends (error=%s)", error);
  } else {
    KIV_ANDROID_LOG(VERBOSE, "KIVActivity thread ends");
  }
}
