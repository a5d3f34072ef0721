/*
 * Tests threads, thread-local slots, mutexes, conditions, semaphores and atomics, with most of the
 * weight on what happens as a thread ends. Bodies that need a result go through one helper that
 * creates a thread and joins it; detached threads are observed through the global allocation count
 * instead. Error messages live in thread-local storage, so setting an error serves throughout as a
 * simple way to make a thread allocate its table. Barriers, joins and polling make the outcomes
 * independent of scheduling.
 */
#include <pthread.h>

#include <atomic>
#include <barrier>
#include <csignal>
#include <thread>

#include "support/test.h"

namespace kiv::test {
namespace {

template <class Body>
int runOnThread(Body body, const char* name = nullptr) {
  int status = -2;
  // The thread receives the address of the local body, which stays valid because this waits for
  // the thread before returning.
  KIV_WaitThread(KIV_CreateThread([](void* data) -> int { return (*static_cast<Body*>(data))(); }, name, &body),
                 &status);
  return status;
}

TEST(Thread, IsNamedAndDeafToProcessSignals) {
  const int status = runOnThread(
      [] {
        char name[32];
        pthread_getname_np(pthread_self(), name, sizeof name);
        // Linux keeps 15 characters of a thread name and the terminator.
        EXPECT_STREQ(name, "a name of twent");
        sigset_t blocked;
        // Without a new set this only reads the current mask.
        pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
        EXPECT_TRUE(sigismember(&blocked, SIGTERM));
        // A fault signal concerns the thread that caused it, so it must stay deliverable.
        EXPECT_FALSE(sigismember(&blocked, SIGSEGV));
        EXPECT_EQ(KIV_SetThreadPriority(KIV_THREADPRIORITY_HIGH), 0);
        return 42;
      },
      "a name of twenty one");
  EXPECT_EQ(status, 42);
}

TEST(Thread, TakesItsStackSizeFromAWellFormedHint) {
  const auto stack_size = [](const char* hint) {
    // Must outlive the creation of the thread, which is when the stack size is chosen.
    const ScopedHint size("KIV_THREAD_STACK_SIZE", hint);
    return runOnThread([] {
      pthread_attr_t attributes;
      size_t bytes = 0;
      pthread_getattr_np(pthread_self(), &attributes);
      pthread_attr_getstacksize(&attributes, &bytes);
      pthread_attr_destroy(&attributes);
      return static_cast<int>(bytes);
    });
  };
  const int usual = stack_size(nullptr);
  for (const char* malformed : {"104857600k", "-1", ""}) EXPECT_EQ(stack_size(malformed), usual);
  // The system may round the size up, so only a lower bound is checked.
  EXPECT_GE(stack_size("104857600"), 104857600);
}

TEST(Thread, IsFreedOnceWhicheverOfDetachAndEndComesFirst) {
  const int baseline = KIV_GetNumAllocations();
  for (int i = 0; i < 200; ++i) {
    KIV_Thread* thread = KIV_CreateThread([](void*) { return KIV_SetError("uses a slot"); }, "racer", nullptr);
    // Lets odd threads get a head start so that some end before they are detached, while the
    // others tend to be detached first.
    if (i % 2) std::this_thread::yield();
    KIV_DetachThread(thread);
  }
  // Detached threads cannot be joined, so this waits for their blocks to be gone. A block freed
  // twice or never would keep the count off the baseline.
  EXPECT_TRUE(waitUntil([&] { return KIV_GetNumAllocations() == baseline; }));
}

TEST(Thread, IsRefusedWithoutAFunction) {
  const LeakCheck leaks;
  EXPECT_FAILS(KIV_CreateThread(nullptr, "idle", nullptr), nullptr, invalid("fn"));
  EXPECT_FAILS(KIV_CreateThreadWithStackSize(nullptr, "idle", 0, nullptr), nullptr, invalid("fn"));
}

TEST(Thread, CreationReportsExhaustion) {
  EXPECT_EQ(forEachFailingAllocation([](const FailingAllocation& failure) {
              KIV_Thread* thread = KIV_CreateThread([](void*) { return 0; }, "name", nullptr);
              EXPECT_EQ(!thread, failure.happened());
              EXPECT_STREQ(KIV_GetError(), thread ? "" : kOutOfMemory);
              KIV_WaitThread(thread, nullptr);
            }),
            2);
}

void exerciseSlots() {
  static std::string ended;
  const LeakCheck leaks;
  const KIV_TLSID early = KIV_TLSCreate();
  const auto end = [](void* value) {
    KIV_SetError("%s", value ? static_cast<char*>(value) : "null");
    ended += std::string(KIV_GetError()) + " ";
  };
  runOnThread([&] {
    // The destructor of a later slot sets an error again, so the record must be made anew during
    // the cleanup and still be freed.
    KIV_SetError("makes the record, whose slot is cleaned first");
    KIV_TLSSet(early, "early", end);
    // Adds a slot while the cleanup is running. Slot 500 lies beyond those in use, so the table
    // must grow and the new destructor must still run, after that of slot 100.
    KIV_TLSSet(early + 1, nullptr, [](void*) { KIV_TLSSet(500, "added", [](void*) { ended += "added "; }); });
    // The destructor is called even though the value is null, which produces the "null" in the
    // result.
    KIV_TLSSet(100, nullptr, end);
    EXPECT_STREQ(static_cast<char*>(KIV_TLSGet(early)), "early");
    return 0;
  });
  EXPECT_EQ(ended, "early null added ");
  EXPECT_EQ(KIV_TLSGet(early), nullptr);
}

TEST(ThreadLocals, DestructorsRunInOrderAndMayUseTheLibrary) { exerciseSlots(); }

TEST(ThreadLocals, WorkWhenThePlatformHasNoKeyLeft) {
  // Takes the remaining pthread keys until the system refuses, so the library has to manage
  // without one of its own.
  for (pthread_key_t key; pthread_key_create(&key, nullptr) == 0;) {
  }
  exerciseSlots();
}

TEST(ThreadLocals, RefuseImpossibleSlots) {
  EXPECT_FAILS(KIV_TLSSet(0, "", nullptr), -1, invalid("id"));
  // Growing the table to such an index is refused as exhausted memory. Reading the same slot just
  // gives null.
  EXPECT_FAILS(KIV_TLSSet(0xFFFFFFFC, "", nullptr), -1, kOutOfMemory);
  EXPECT_EQ(KIV_TLSGet(0), nullptr);
  EXPECT_EQ(KIV_TLSGet(0xFFFFFFFC), nullptr);
}

TEST(ThreadLocals, FirstUseFromManyThreadsLosesNothing) {
  constexpr int kThreads = 8;
  // Declared before the threads, which are joined as their vector is destroyed, so it outlives
  // them.
  std::barrier together(kThreads);
  std::vector<std::jthread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      together.arrive_and_wait();
      KIV_SetError("%d", i);
      // Ten minutes in milliseconds. A start time spoiled by the race would give a far larger
      // value.
      EXPECT_LT(KIV_GetTicks64(), 600'000u);
      // Each thread checks its message only after the others have set theirs, so a shared record
      // would show.
      together.arrive_and_wait();
      EXPECT_EQ(KIV_GetError(), std::to_string(i));
      KIV_TLSCleanup();
    });
  }
}

TEST(ThreadLocals, ADestructorMayCleanUpOrQuitAndRunsOnce) {
  const LeakCheck leaks;
  static int runs = 0;
  const KIV_TLSID slot = KIV_TLSCreate();
  for (const KIV_TLSDestructor destructor :
       {+[](void*) { ++runs, KIV_TLSCleanup(); }, +[](void*) { ++runs, KIV_Quit(); }}) {
    runs = 0;
    runOnThread([&] { return KIV_TLSSet(slot, "value", destructor); });
    // The destructor starts a cleanup of its own, so its slot must be emptied before it is called,
    // or it would run again.
    EXPECT_EQ(runs, 1);
    KIV_TLSSet(slot, "value", destructor);
    // Repeats the check on a thread that goes on living, where the slot must then read as null.
    KIV_TLSCleanup();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(KIV_TLSGet(slot), nullptr);
  }
}

// The table of a thread that ends goes last, through the application's free.
TEST(ThreadLocals, AFreeThatAsksForTheErrorLeavesNothingAsThreadsEnd) {
  static KIV_free_func free_func;
  static std::atomic<int> freeing = 0;  // A detached thread's last free ends after its block is counted.
  KIV_malloc_func malloc_func;
  KIV_calloc_func calloc_func;
  KIV_realloc_func realloc_func;
  KIV_GetMemoryFunctions(&malloc_func, &calloc_func, &realloc_func, &free_func);
  // Makes this thread's table before the baseline is taken, so that it does not count as a leak.
  KIV_SetError("this thread keeps its table");
  const int baseline = KIV_GetNumAllocations();
  KIV_SetMemoryFunctions(malloc_func, calloc_func, realloc_func, [](void* block) {
    ++freeing;
    // Asks for the error in the middle of a free, which can create a new table for a thread whose
    // old one is just going.
    if (*KIV_GetError() == '\0') KIV_SetError("freed");
    free_func(block);
    --freeing;
  });
  for (int i = 0; i < 20; ++i) {
    runOnThread([] { return KIV_SetError("has a table"); });
    KIV_DetachThread(KIV_CreateThread([](void*) { return KIV_SetError("has a table"); }, "detached", nullptr));
  }
  // Both conditions are needed: the count can be back at the baseline while a detached thread is
  // still inside the replaced free.
  EXPECT_TRUE(waitUntil([&] { return KIV_GetNumAllocations() == baseline && freeing == 0; }))
      << KIV_GetNumAllocations() - baseline << " blocks left";
  KIV_SetMemoryFunctions(malloc_func, calloc_func, realloc_func, free_func);
}

TEST(Synchronisation, MutexesAreRecursiveAndConditionsWake) {
  KIV_Mutex* mutex = KIV_CreateMutex();
  KIV_Cond* cond = KIV_CreateCond();
  ASSERT_EQ(KIV_LockMutex(mutex), 0);
  EXPECT_EQ(KIV_TryLockMutex(mutex), 0);
  EXPECT_EQ(runOnThread([&] { return KIV_TryLockMutex(mutex); }), KIV_TIMED_OUT);
  // Undoes the second lock. Waiting on a condition releases the mutex once, so it must be held
  // exactly once.
  KIV_UnlockMutex(mutex);
  EXPECT_FAILS(KIV_CondWaitTimeout(cond, mutex, 1), KIV_TIMED_OUT, "");
  EXPECT_FAILS(KIV_CondWait(cond, nullptr), -1, invalid("mutex"));
  EXPECT_FAILS(KIV_CondWaitTimeout(nullptr, nullptr, 0), -1, invalid("cond"));

  bool ready = false;
  // This thread still holds the mutex, so the signaller cannot set ready before the wait below
  // releases it, and the broadcast is not lost.
  std::thread signaller([&] {
    KIV_LockMutex(mutex);
    ready = true;
    KIV_CondBroadcast(cond);
    KIV_UnlockMutex(mutex);
  });
  while (!ready) ASSERT_EQ(KIV_CondWait(cond, mutex), 0);
  KIV_UnlockMutex(mutex);
  // The signaller must be done with the mutex and condition before they are destroyed.
  signaller.join();
  KIV_DestroyCond(cond);
  KIV_DestroyMutex(mutex);

  const FailingAllocation exhausted(1, FailingAllocation::kFromThenOn);
  EXPECT_FAILS(KIV_CreateMutex(), nullptr, kOutOfMemory);
  EXPECT_FAILS(KIV_CreateCond(), nullptr, "");
  EXPECT_EQ(KIV_LockMutex(nullptr), 0);
}

TEST(Synchronisation, SemaphoresCount) {
  KIV_Semaphore* sem = KIV_CreateSemaphore(2);
  // The count is positive, so this returns at once whatever the timeout. It goes from 2 to 1 here
  // and to 0 with the next wait.
  EXPECT_EQ(KIV_SemWaitTimeout(sem, 999), 0);
  EXPECT_EQ(KIV_SemValue(sem), 1u);
  EXPECT_EQ(KIV_SemWaitTimeout(sem, 0), 0);
  EXPECT_EQ(KIV_SemTryWait(sem), KIV_TIMED_OUT);
  EXPECT_FAILS(KIV_SemWaitTimeout(sem, 1), KIV_TIMED_OUT, "");
  std::thread poster([&] { KIV_SemPost(sem); });
  EXPECT_EQ(KIV_SemWaitTimeout(sem, KIV_WAIT_FOREVER), 0);
  poster.join();
  KIV_DestroySemaphore(sem);
  EXPECT_FAILS(KIV_SemPost(nullptr), -1, invalid("sem"));
  // The count exceeds the largest value a POSIX semaphore can hold.
  EXPECT_FAILS(KIV_CreateSemaphore(UINT32_MAX), nullptr, "sem_init() failed");
}

TEST(Atomics, CountAndExclude) {
  KIV_AtomicInt count{0};
  KIV_SpinLock lock = 0;
  int guarded = 0;
  {
    // The inner scope joins the threads, so the totals are final when they are checked: four
    // threads with 5000 rounds each give 20000.
    std::vector<std::jthread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([&] {
        for (int i = 0; i < 5000; ++i) {
          KIV_AtomicAdd(&count, -1);
          KIV_AtomicLock(&lock);
          ++guarded;
          KIV_AtomicUnlock(&lock);
        }
      });
    }
  }
  EXPECT_EQ(guarded, 20000);
  // The count is -20000 and not the expected 0, so the exchange must leave it alone, as the next
  // line confirms.
  EXPECT_FALSE(KIV_AtomicCAS(&count, 0, 1));
  EXPECT_EQ(KIV_AtomicSet(&count, 5), -20000);
  EXPECT_EQ(KIV_AtomicGet(&count), 5);
  void* pointer = nullptr;
  EXPECT_TRUE(KIV_AtomicCASPtr(&pointer, nullptr, &count));
  EXPECT_EQ(KIV_AtomicGetPtr(&pointer), &count);
  EXPECT_EQ(KIV_AtomicSetPtr(&pointer, nullptr), &count);
}

}  // namespace
}  // namespace kiv::test
