// Locks that need neither creation nor destruction, so they can live as long as the process, and their guards.
#pragma once

#include <pthread.h>

#include <atomic>

#include "KIV_atomic.h"
#include "KIV_thread.h"

namespace kiv {

template <bool kRecursive>
class BasicMutex {
 public:
  constexpr BasicMutex() = default;
  BasicMutex(const BasicMutex&) = delete;

  void lock() { pthread_mutex_lock(&mutex_); }
  [[nodiscard]] bool tryLock() { return pthread_mutex_trylock(&mutex_) == 0; }
  void unlock() { pthread_mutex_unlock(&mutex_); }
  pthread_mutex_t* native() { return &mutex_; }

 private:
  static constexpr pthread_mutex_t kPlain = PTHREAD_MUTEX_INITIALIZER;
  static constexpr pthread_mutex_t kReentrant = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;

  pthread_mutex_t mutex_ = kRecursive ? kReentrant : kPlain;
};

using Mutex = BasicMutex<false>;
using RecursiveMutex = BasicMutex<true>;

// A recursive mutex that knows whether the calling thread holds it.
class TrackedMutex {
 public:
  constexpr TrackedMutex() = default;
  TrackedMutex(const TrackedMutex&) = delete;

  void lock() {
    mutex_.lock();
    if (levels_++ == 0) holder_.store(KIV_ThreadID(), std::memory_order_relaxed);
  }
  [[nodiscard]] bool tryLock() {
    if (!mutex_.tryLock()) return false;
    if (levels_++ == 0) holder_.store(KIV_ThreadID(), std::memory_order_relaxed);
    return true;
  }
  void unlock() {
    if (--levels_ == 0) holder_.store(0, std::memory_order_relaxed);
    mutex_.unlock();
  }
  // Only the holder can find its own id there.
  bool isHeldByCaller() const { return holder_.load(std::memory_order_relaxed) == KIV_ThreadID(); }
  // For the holder.
  int levels() const { return levels_; }

 private:
  RecursiveMutex mutex_;
  int levels_ = 0;  // Guarded by mutex_.
  std::atomic<KIV_ThreadIDValue> holder_ = 0;
};

// For sections of a few instructions.
class SpinLock {
 public:
  void lock() { KIV_AtomicLock(&word_); }
  [[nodiscard]] bool tryLock() { return KIV_AtomicTryLock(&word_); }
  void unlock() { KIV_AtomicUnlock(&word_); }

 private:
  KIV_SpinLock word_ = 0;
};

// Holds anything with lock() and unlock() for its scope.
template <class Lock>
class [[nodiscard]] ScopedLock {
 public:
  explicit ScopedLock(Lock& lock) : lock_(lock) { lock_.lock(); }
  ScopedLock(const ScopedLock&) = delete;
  ~ScopedLock() { lock_.unlock(); }

 private:
  Lock& lock_;
};

// Lets go of a held lock for its scope.
template <class Lock>
class [[nodiscard]] ScopedUnlock {
 public:
  explicit ScopedUnlock(Lock& lock) : lock_(lock) { lock_.unlock(); }
  ScopedUnlock(const ScopedUnlock&) = delete;
  ~ScopedUnlock() { lock_.lock(); }

 private:
  Lock& lock_;
};

}  // namespace kiv
