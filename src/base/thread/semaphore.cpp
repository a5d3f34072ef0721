/*
 * Wraps POSIX semaphores for the threads of one process. The blocking waits go through one helper
 * that resumes after signals, and a timed wait passes it a fixed end time. Running out of time is
 * an ordinary result, apart from errors, which set a text.
 */
#include <semaphore.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "KIV_mutex.h"
#include "base/support/owned.h"
#include "base/thread/deadline.h"

struct KIV_Semaphore {
  sem_t native;
};

namespace {

// Repeats a wait that a signal interrupted, and returns 0 or its error number.
int waitThroughSignals(auto wait) {
  while (wait() != 0) {
    // errno is read straight after the failed wait, before another call can change it.
    if (errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace

KIV_Semaphore* KIV_CreateSemaphore(uint32_t initial_value) {
  auto sem = kiv::make<KIV_Semaphore>();
  if (!sem) return kiv::outOfMemory();
  // On failure the owning pointer frees the memory, and sem_destroy is not called.
  if (sem_init(&sem->native, 0, initial_value) != 0) return kiv::fail("sem_init() failed");
  return sem.release();
}

void KIV_DestroySemaphore(KIV_Semaphore* sem) {
  if (sem) sem_destroy(&sem->native);
  kiv::destroy(sem);
}

int KIV_SemTryWait(KIV_Semaphore* sem) {
  if (!sem) return kiv::invalidParameter("sem");
  return sem_trywait(&sem->native) == 0 ? 0 : KIV_TIMED_OUT;
}

int KIV_SemWait(KIV_Semaphore* sem) {
  if (!sem) return kiv::invalidParameter("sem");
  if (waitThroughSignals([&] { return sem_wait(&sem->native); }) != 0) return kiv::fail("sem_wait() failed");
  return 0;
}

int KIV_SemWaitTimeout(KIV_Semaphore* sem, uint32_t ms) {
  if (!sem) return kiv::invalidParameter("sem");
  if (ms == 0) return KIV_SemTryWait(sem);
  // Caught before the deadline is computed, which would otherwise take the constant for a number
  // of milliseconds.
  if (ms == KIV_WAIT_FOREVER) return KIV_SemWait(sem);
  // Computed once, outside the repeated wait, so that signals cannot prolong the time-out.
  const timespec deadline = kiv::deadlineAfter(ms);
  const int error = waitThroughSignals([&] { return sem_timedwait(&sem->native, &deadline); });
  if (error == ETIMEDOUT) return KIV_TIMED_OUT;
  if (error != 0) return kiv::fail("sem_timedwait returned an error: %s", std::strerror(error));
  return 0;
}

uint32_t KIV_SemValue(KIV_Semaphore* sem) {
  int value = 0;
  if (sem) {
    sem_getvalue(&sem->native, &value);
  } else {
    kiv::invalidParameter("sem");
  }
  // POSIX lets sem_getvalue report waiting threads as a negative number, which becomes 0 here. A
  // null semaphore also gives 0, with the error set.
  return std::max(value, 0);
}

int KIV_SemPost(KIV_Semaphore* sem) {
  if (!sem) return kiv::invalidParameter("sem");
  if (sem_post(&sem->native) != 0) return kiv::fail("sem_post() failed");
  return 0;
}
