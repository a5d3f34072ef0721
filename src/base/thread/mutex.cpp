// The application's mutexes and condition variables.
#include <pthread.h>

#include <cerrno>

#include "KIV_mutex.h"
#include "base/support/owned.h"
#include "base/thread/deadline.h"

struct KIV_Mutex {
  pthread_mutex_t native;
};

struct KIV_Cond {
  pthread_cond_t native;
};

namespace {

// Turns the result of a pthread function into the interface's; `timed_out` is the one that is not an error.
int report(const char* function, int result, int timed_out = 0) {
  if (result == 0) return 0;
  // A result of 0 has already returned, so the default `timed_out` of 0 matches nothing and every
  // other result is an error.
  return result == timed_out ? KIV_TIMED_OUT : KIV_SetError("%s() failed", function);
}

}  // namespace

// The mutex is recursive: its owner may lock it again, and must unlock it as many times as it
// locked it.
KIV_Mutex* KIV_CreateMutex() {
  auto mutex = kiv::make<KIV_Mutex>();
  if (!mutex) return kiv::outOfMemory();
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  const int result = report("pthread_mutex_init", pthread_mutex_init(&mutex->native, &attributes));
  pthread_mutexattr_destroy(&attributes);
  // After a failed init the owning pointer frees the memory, without a pthread_mutex_destroy on a
  // mutex that never came to be.
  return result == 0 ? mutex.release() : nullptr;
}

void KIV_DestroyMutex(KIV_Mutex* mutex) {
  if (mutex) pthread_mutex_destroy(&mutex->native);
  kiv::destroy(mutex);
}

// Locking, trying and unlocking a null mutex all succeed and do nothing.
int KIV_LockMutex(KIV_Mutex* mutex) {
  return mutex ? report("pthread_mutex_lock", pthread_mutex_lock(&mutex->native)) : 0;
}

// EBUSY means another thread holds the mutex, and becomes KIV_TIMED_OUT without an error text.
int KIV_TryLockMutex(KIV_Mutex* mutex) {
  return mutex ? report("pthread_mutex_trylock", pthread_mutex_trylock(&mutex->native), EBUSY) : 0;
}

int KIV_UnlockMutex(KIV_Mutex* mutex) {
  return mutex ? report("pthread_mutex_unlock", pthread_mutex_unlock(&mutex->native)) : 0;
}

KIV_Cond* KIV_CreateCond() {
  auto cond = kiv::make<KIV_Cond>();
  return cond && report("pthread_cond_init", pthread_cond_init(&cond->native, nullptr)) == 0 ? cond.release() : nullptr;
}

void KIV_DestroyCond(KIV_Cond* cond) {
  if (cond) pthread_cond_destroy(&cond->native);
  kiv::destroy(cond);
}

int KIV_CondSignal(KIV_Cond* cond) {
  if (!cond) return kiv::invalidParameter("cond");
  return report("pthread_cond_signal", pthread_cond_signal(&cond->native));
}

int KIV_CondBroadcast(KIV_Cond* cond) {
  if (!cond) return kiv::invalidParameter("cond");
  return report("pthread_cond_broadcast", pthread_cond_broadcast(&cond->native));
}

// The caller must hold the mutex, and should test its condition again afterwards, since a wait can
// end without a signal. A mutex locked more than once may stay locked during the wait, so that no
// other thread can change the condition.
int KIV_CondWait(KIV_Cond* cond, KIV_Mutex* mutex) {
  if (!cond || !mutex) return kiv::invalidParameter(cond ? "mutex" : "cond");
  return report("pthread_cond_wait", pthread_cond_wait(&cond->native, &mutex->native));
}

int KIV_CondWaitTimeout(KIV_Cond* cond, KIV_Mutex* mutex, uint32_t ms) {
  if (!cond || !mutex) return kiv::invalidParameter(cond ? "mutex" : "cond");
  // The deadline is a fixed moment, so a wait repeated after EINTR lasts only for what is left of
  // `ms`.
  const timespec deadline = kiv::deadlineAfter(ms);
  int result = EINTR;
  while (result == EINTR) result = pthread_cond_timedwait(&cond->native, &mutex->native, &deadline);
  return report("pthread_cond_timedwait", result, ETIMEDOUT);
}
