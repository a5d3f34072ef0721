/*
 * Wraps the compiler's atomic built-ins for integers, pointers and a spin lock that is 0 when free
 * and 1 when held, all sequentially consistent except the unlock, which only releases.
 */
#include "KIV_atomic.h"
#include "KIV_timer.h"

namespace {

constexpr int kOrder = __ATOMIC_SEQ_CST;

template <class T>
bool compareAndSwap(T* location, T expected, T desired) {
  // On failure the built-in writes the value found into `expected`, a copy here, so callers learn
  // only whether the swap happened.
  return __atomic_compare_exchange_n(location, &expected, desired, false, kOrder, kOrder);
}

void yieldProcessor() {
#ifdef __aarch64__
  asm volatile("yield" ::: "memory");
#else
  __builtin_ia32_pause();
#endif
}

}  // namespace

KIV_Bool KIV_AtomicCAS(KIV_AtomicInt* atomic, int old_value, int new_value) {
  return compareAndSwap(&atomic->value, old_value, new_value);
}

KIV_Bool KIV_AtomicCASPtr(void** location, void* old_value, void* new_value) {
  return compareAndSwap(location, old_value, new_value);
}

int KIV_AtomicSet(KIV_AtomicInt* atomic, int value) { return __atomic_exchange_n(&atomic->value, value, kOrder); }

void* KIV_AtomicSetPtr(void** location, void* value) { return __atomic_exchange_n(location, value, kOrder); }

// Returns the value before the addition: adding 3 to 5 stores 8 and gives 5.
int KIV_AtomicAdd(KIV_AtomicInt* atomic, int value) { return __atomic_fetch_add(&atomic->value, value, kOrder); }

// The two reads are read-modify-writes that change nothing, so that they also release, like every other operation.
int KIV_AtomicGet(KIV_AtomicInt* atomic) { return __atomic_fetch_or(&atomic->value, 0, kOrder); }

void* KIV_AtomicGetPtr(void** location) {
  void* value = nullptr;
  // Swaps null for null, so the location never changes; when it holds anything else, the failed
  // exchange puts that into `value`.
  __atomic_compare_exchange_n(location, &value, nullptr, false, kOrder, kOrder);
  return value;
}

void KIV_MemoryBarrierReleaseFunction() { __atomic_thread_fence(kOrder); }

void KIV_MemoryBarrierAcquireFunction() { __atomic_thread_fence(kOrder); }

KIV_Bool KIV_AtomicTryLock(KIV_SpinLock* lock) { return __atomic_exchange_n(lock, 1, kOrder) == 0; }

void KIV_AtomicLock(KIV_SpinLock* lock) {
  for (int spins_left = 32; !KIV_AtomicTryLock(lock);) {
    // The first 32 failures only pause the processor; later ones call KIV_Delay, since the holder
    // may need this processor to reach its unlock.
    if (spins_left > 0) {
      --spins_left;
      yieldProcessor();
    } else {
      KIV_Delay(0);
    }
  }
}

void KIV_AtomicUnlock(KIV_SpinLock* lock) { __atomic_store_n(lock, 0, __ATOMIC_RELEASE); }
