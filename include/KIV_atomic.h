/**
 * @file
 * Atomic operations, all sequentially consistent, and spin locks. Any thread may call these; none fails.
 */
#ifndef KIV_ATOMIC_H
#define KIV_ATOMIC_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** An integer that is touched only through the functions here. */
typedef struct KIV_AtomicInt {
  int32_t value; /**< The value. */
} KIV_AtomicInt;

/** A lock for very short sections: 0 when free. It is not recursive. */
typedef int32_t KIV_SpinLock;

/** Stores `new_value` if the value is `old_value`, and tells whether it did. */
KIV_API KIV_Bool KIV_AtomicCAS(KIV_AtomicInt* atomic, int old_value, int new_value);

/** Stores `new_value` if the pointer is `old_value`, and tells whether it did. */
KIV_API KIV_Bool KIV_AtomicCASPtr(void** location, void* old_value, void* new_value);

/** Stores `value` and returns the previous one. */
KIV_API int KIV_AtomicSet(KIV_AtomicInt* atomic, int value);

/** Stores `value` and returns the previous pointer. */
KIV_API void* KIV_AtomicSetPtr(void** location, void* value);

/** Adds `value`, wrapping at 32 bits, and returns the previous value. */
KIV_API int KIV_AtomicAdd(KIV_AtomicInt* atomic, int value);

/** Returns the value. */
KIV_API int KIV_AtomicGet(KIV_AtomicInt* atomic);

/** Returns the pointer. */
KIV_API void* KIV_AtomicGetPtr(void** location);

/** A full memory barrier, for the thread that publishes. */
KIV_API void KIV_MemoryBarrierReleaseFunction(void);

/** A full memory barrier, for the thread that consumes. */
KIV_API void KIV_MemoryBarrierAcquireFunction(void);

/** Takes the lock if it is free, and tells whether it did. */
KIV_API KIV_Bool KIV_AtomicTryLock(KIV_SpinLock* lock);

/** Waits until it has taken the lock. */
KIV_API void KIV_AtomicLock(KIV_SpinLock* lock);

/** Releases the lock. */
KIV_API void KIV_AtomicUnlock(KIV_SpinLock* lock);

KIV_END_DECLS

#endif
