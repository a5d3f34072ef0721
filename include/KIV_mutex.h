/**
 * @file
 * Mutexes, condition variables and semaphores. Any thread may call these.
 * Where a function returns -1 or NULL it has set the error text, unless it says otherwise.
 */
#ifndef KIV_MUTEX_H
#define KIV_MUTEX_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** A recursive mutex. */
typedef struct KIV_Mutex KIV_Mutex;

/** A condition variable. */
typedef struct KIV_Cond KIV_Cond;

/** A counting semaphore. */
typedef struct KIV_Semaphore KIV_Semaphore;

/** The result of a try or a timed wait that got nothing. It is not an error. */
#define KIV_TIMED_OUT 1

/** The time-out with which KIV_SemWaitTimeout() waits for ever. */
#define KIV_WAIT_FOREVER 0xFFFFFFFFu

/** Returns a new mutex, or NULL. */
KIV_API KIV_Mutex* KIV_CreateMutex(void);

/** Frees a mutex that nobody holds. Ignores NULL. */
KIV_API void KIV_DestroyMutex(KIV_Mutex* mutex);

/** Waits until it holds the mutex. Returns 0, also for NULL, or -1. */
KIV_API int KIV_LockMutex(KIV_Mutex* mutex);

/** Returns 0 when it took the mutex (or for NULL), KIV_TIMED_OUT when another thread holds it, or -1. */
KIV_API int KIV_TryLockMutex(KIV_Mutex* mutex);

/** Undoes one lock. Returns 0, also for NULL, or -1. */
KIV_API int KIV_UnlockMutex(KIV_Mutex* mutex);

/** Returns a new condition variable, or NULL; it sets no error text when memory runs out. */
KIV_API KIV_Cond* KIV_CreateCond(void);

/** Frees a condition variable that nobody waits on. Ignores NULL. */
KIV_API void KIV_DestroyCond(KIV_Cond* cond);

/** Wakes one waiter. Returns 0 or -1. */
KIV_API int KIV_CondSignal(KIV_Cond* cond);

/** Wakes every waiter. Returns 0 or -1. */
KIV_API int KIV_CondBroadcast(KIV_Cond* cond);

/** Releases `mutex`, which the caller has locked once, until it is woken. Returns 0 or -1. */
KIV_API int KIV_CondWait(KIV_Cond* cond, KIV_Mutex* mutex);

/** KIV_CondWait() for at most `ms` milliseconds of the wall clock. Returns 0, KIV_TIMED_OUT or -1. */
KIV_API int KIV_CondWaitTimeout(KIV_Cond* cond, KIV_Mutex* mutex, uint32_t ms);

/** Returns a new semaphore, or NULL. */
KIV_API KIV_Semaphore* KIV_CreateSemaphore(uint32_t initial_value);

/** Frees a semaphore that nobody waits on. Ignores NULL. */
KIV_API void KIV_DestroySemaphore(KIV_Semaphore* sem);

/** Lowers the count if it is above 0. Returns 0, KIV_TIMED_OUT or -1. */
KIV_API int KIV_SemTryWait(KIV_Semaphore* sem);

/** Waits until it can lower the count. Returns 0 or -1. */
KIV_API int KIV_SemWait(KIV_Semaphore* sem);

/** KIV_SemWait() for at most `ms` milliseconds of the wall clock. Returns 0, KIV_TIMED_OUT or -1. */
KIV_API int KIV_SemWaitTimeout(KIV_Semaphore* sem, uint32_t ms);

/** Returns the count; 0, with the error text set, for NULL. */
KIV_API uint32_t KIV_SemValue(KIV_Semaphore* sem);

/** Raises the count. Returns 0 or -1. */
KIV_API int KIV_SemPost(KIV_Semaphore* sem);

KIV_END_DECLS

#endif
