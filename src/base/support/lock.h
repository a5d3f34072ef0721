// Locks that need neither creation nor destruction, so they can live as long as the process, and their guards.
#pragma once

#include <pthread.h>

#include "KIV_atomic.h"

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
