/*
 * Exercises the tick counters and the timers, including what happens to an addition or removal
 * while the timer thread starts or stops. Timer callbacks run on that thread and report through
 * atomics, which the test thread polls with waitUntil. passTime serves as a barrier: it adds a
 * one-shot timer and waits for it, so that earlier work of the worker is over. Callbacks here are
 * plain function pointers or lambdas without captures, so what they share with a test is a static
 * or comes in through the data pointer.
 */
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "support/test.h"

namespace kiv::test {
namespace {

using Count = std::atomic<int>;

// Returning 0 ends the timer, so the count goes up once for each timer added.
uint32_t countOnce(uint32_t, void* count) {
  ++*static_cast<Count*>(count);
  return 0;
}

// A non-zero return keeps the timer going and is its next interval, here 1 ms, until it is removed
// or the timers stop.
uint32_t countForEver(uint32_t, void* count) {
  ++*static_cast<Count*>(count);
  return 1;
}

// Returns once the worker has run everything that was due before now.
void passTime(uint32_t ms) {
  // The callback writes to this local through a pointer, so the wait below also keeps the variable
  // alive until the callback is done with it.
  Count fired = 0;
  KIV_AddTimer(ms, countOnce, &fired);
  ASSERT_TRUE(waitUntil([&] { return fired == 1; }));
}

TEST(Ticks, AdvanceByAtLeastTheDelay) {
  const auto begun = std::chrono::steady_clock::now();
  const uint64_t ticks = KIV_GetTicks64();
  const uint64_t counter = KIV_GetPerformanceCounter();
  KIV_Delay(30);
  const uint64_t elapsed = KIV_GetTicks64() - ticks;
  EXPECT_GE(elapsed, 28u);
  // Multiplying before dividing keeps the milliseconds; the integer division then drops the
  // fraction, so 29.9 ms counts as 29.
  EXPECT_GE((KIV_GetPerformanceCounter() - counter) * 1000 / KIV_GetPerformanceFrequency(), 29u);
  // This is the upper bound: 30 ticks must have taken at least 15 ms by the steady clock. That
  // clock is read before the first tick reading and after the last, so its span covers theirs.
  EXPECT_LE(std::chrono::milliseconds(elapsed) / 2, std::chrono::steady_clock::now() - begun);
}

TEST(Timers, RepeatUntilTheyEndOrAreRemoved) {
  const LeakCheck leaks;
  Count once = 0;
  Count often = 0;
  EXPECT_EQ(KIV_AddTimer(0, countOnce, &once), 1);
  EXPECT_EQ(KIV_AddTimer(1, countForEver, &often), 2);
  ASSERT_TRUE(waitUntil([&] { return often >= 5; }));
  // Timer 1 has ended by its own return of 0 and there is nothing left to remove. Timer 2 is live,
  // and can be removed just once.
  EXPECT_FALSE(KIV_RemoveTimer(1));
  EXPECT_TRUE(KIV_RemoveTimer(2));
  EXPECT_FALSE(KIV_RemoveTimer(2));
  // The worker is let past what was already due before the count is read, so a run that overlapped
  // the removal is included in `at_removal`.
  passTime(2);
  const int at_removal = often;
  // Three timers have come and gone by now, and adding and running one more must not allocate.
  const AllocationCounter allocations;
  passTime(5);
  EXPECT_EQ(allocations.count(), 0);
  EXPECT_EQ(often, at_removal);
  EXPECT_EQ(once, 1);

  KIV_AddTimer(1, countForEver, &often);
  KIV_Quit();
  // The two calls of passTime took ids 3 and 4, so the timer added just above was 5. KIV_Quit has
  // ended it, and the numbering then starts from 1 again.
  EXPECT_FAILS(KIV_RemoveTimer(5), 0, "");
  const Started again(KIV_INIT_TIMER);
  EXPECT_EQ(KIV_AddTimer(1000, countOnce, &once), 1);
}

TEST(Timers, RunInDueOrderAndWaitOutLongIntervals) {
  const Started timers(KIV_INIT_TIMER);
  static std::string order;
  static Count early = 0;
  static Count done = 0;
  static constexpr auto kNote = [](uint32_t, void* label) {
    // The string is not atomic. It is appended to before `done` goes up, so a thread that has seen
    // the new count may read it.
    order += static_cast<char*>(label);
    ++done;
    // About 46 days. Taken as a signed number this interval would be negative and the note would
    // run again at once, adding a letter to `order`.
    return 0xF0000000u;
  };
  // Both delays are above INT32_MAX, so a signed comparison of due times would run them straight
  // away and raise `early`.
  KIV_AddTimer(0x90000000u, countOnce, &early);
  KIV_AddTimer(0xFFFFFFFFu, countOnce, &early);
  // Adding from within a callback keeps the worker busy until the three are in, so a delay between
  // two additions can't let "a" run before "c" exists.
  const auto add_three = [](uint32_t, void*) {
    KIV_AddTimer(1, kNote, const_cast<char*>("a"));
    KIV_AddTimer(20, kNote, const_cast<char*>("b"));
    KIV_AddTimer(40, kNote, const_cast<char*>("c"));
    return 0u;
  };
  KIV_AddTimer(0, add_three, nullptr);
  ASSERT_TRUE(waitUntil([] { return done >= 3; }));
  passTime(2);
  EXPECT_EQ(order, "abc");
  EXPECT_EQ(early, 0);
}

TEST(Timers, OfTwoAddedTogetherAndDueTogetherTheNewerRunsFirst) {
  const Started timers(KIV_INIT_TIMER);
  static std::string order;
  static Count done = 0;
  static constexpr auto kNote = [](uint32_t, void* label) {
    order += static_cast<char*>(label);
    ++done;
    return 0u;
  };
  // The order is defined only when both are due in the same tick. The tick is therefore read
  // before and after: 41 and 41 make both due at 42, while 41 and 42 leave it open, so the pair is
  // removed and the callback tries again 1 ms later. Neither can run in between, since this
  // callback occupies the worker.
  const auto add_within_one_tick = [](uint32_t, void*) {
    const uint64_t tick = KIV_GetTicks64();
    const KIV_TimerID ids[] = {KIV_AddTimer(1, kNote, const_cast<char*>("older ")),
                               KIV_AddTimer(1, kNote, const_cast<char*>("newer "))};
    if (KIV_GetTicks64() == tick) return 0u;
    for (const KIV_TimerID id : ids) KIV_RemoveTimer(id);
    return 1u;
  };
  KIV_AddTimer(0, add_within_one_tick, nullptr);
  ASSERT_TRUE(waitUntil([] { return done == 2; }));
  EXPECT_EQ(order, "newer older ");
}

TEST(Timers, ACallbackCannotRestartThemWhileTheyStop) {
  static Count entered = 0;
  // Keeps adding until an addition is refused, which happens once KIV_Quit on the test thread has
  // begun the stop. The accepted timers are 100 seconds away; if one ran all the same, or this
  // callback ran again, `entered` would pass 1.
  const auto add_until_refused = [](uint32_t, void*) {
    ++entered;
    EXPECT_TRUE(waitUntil([] { return KIV_AddTimer(100'000, countOnce, &entered) == 0; }));
    EXPECT_STREQ(KIV_GetError(), kUnsupported);
    return 1u;
  };
  const LeakCheck leaks;
  KIV_AddTimer(0, add_until_refused, nullptr);
  ASSERT_TRUE(waitUntil([] { return entered == 1; }));
  KIV_Quit();
  EXPECT_EQ(entered, 1);
}

// The callback goes on after its stop has returned; KIV_Quit waits for it, and the data it uses may then go.
TEST(Timers, ACallbackMayStopThemAndQuitWaitsForIt) {
  const LeakCheck leaks;
  struct Work {
    std::atomic<bool> stopped = false;
    std::atomic<bool> finished = false;
  };
  auto work = std::make_unique<Work>();
  ASSERT_EQ(KIV_Init(KIV_INIT_TIMER), 0);
  const auto stop = [](uint32_t, void* data) {
    auto& work = *static_cast<Work*>(data);
    KIV_QuitSubSystem(KIV_INIT_TIMER);
    work.stopped = true;
    // Gives the test thread time to enter KIV_Quit while the callback is still running; a quit
    // that did not wait would find `finished` false.
    KIV_Delay(20);
    work.finished = true;
    // Asks for another run, which must not come: `work` is freed after the quit.
    return 1u;
  };
  KIV_AddTimer(0, stop, work.get());
  ASSERT_TRUE(waitUntil([&] { return work->stopped.load(); }));
  KIV_Quit();
  EXPECT_TRUE(work->finished);
  work.reset();
  EXPECT_EQ(KIV_Init(KIV_INIT_TIMER), 0) << KIV_GetError();
  passTime(1);
  KIV_Quit();
}

// The worker leaves its schedule while another thread walks the live timers for an id that none has.
TEST(Timers, MayBeRemovedWhileTheyStop) {
  std::atomic<bool> done = false;
  std::thread remover([&] {
    while (!done) KIV_RemoveTimer(INT32_MAX);
  });
  for (int round = 0; round < 20; ++round) {
    ASSERT_EQ(KIV_Init(KIV_INIT_TIMER), 0);
    // A thousand timers make both the removal's walk and the stop long enough to overlap. They are
    // 100 seconds away, so their null data is not used.
    for (int i = 0; i < 1000; ++i) KIV_AddTimer(100'000, countForEver, nullptr);
    passTime(0);  // Now the worker has them all in its schedule.
    KIV_QuitSubSystem(KIV_INIT_TIMER);
  }
  done = true;
  remover.join();
  KIV_Quit();
}

// A value that a callback leaves behind is destroyed on the timer thread as it ends, while the timers stop: by
// KIV_Quit on this thread, which waits for that end, or by the callback itself.
TEST(Timers, AThreadLocalDestructorOnTheTimerThreadIsRefusedARestart) {
  static const KIV_TLSID slot = KIV_TLSCreate();
  static Count refused;
  static constexpr auto kAddAtTheEnd = [](void*) {
    // Comparing with a std::string compares the texts, not the pointers.
    if (KIV_AddTimer(100'000, countOnce, nullptr) == 0 && KIV_GetError() == std::string(kUnsupported)) ++refused;
  };
  for (const bool by_callback : {false, true}) {
    const LeakCheck leaks;
    static Count ran;
    ran = 0;
    refused = 0;
    ASSERT_EQ(KIV_Init(KIV_INIT_TIMER), 0);
    // The data pointer serves as a flag: non-null makes the callback stop the timers itself. `ran`
    // goes up after that, so the test thread calls KIV_Quit with the stop already requested.
    KIV_AddTimer(
        0,
        [](uint32_t, void* by_callback) {
          KIV_TLSSet(slot, "value", kAddAtTheEnd);
          if (by_callback) KIV_QuitSubSystem(KIV_INIT_TIMER);
          ++ran;
          return 0u;
        },
        by_callback ? &ran : nullptr);
    ASSERT_TRUE(waitUntil([] { return ran == 1; }));
    KIV_Quit();
    EXPECT_EQ(refused, 1) << by_callback;
  }
}

// The timer callback's KIV_Quit waits, as it clears the hints, for a hint callback that starts the timers again on
// this thread, and so waits for the end of the timer thread.
TEST(Timers, AHintCallbackMayStartThemWhileATimerCallbackQuits) {
  const LeakCheck leaks;
  static std::atomic<bool> armed = false;
  static std::atomic<bool> inside = false;
  static std::atomic<KIV_TimerID> added = 0;
  ASSERT_EQ(KIV_Init(KIV_INIT_TIMER), 0);
  KIV_AddHintCallback(
      "X",
      [](void*, const char*, const char*, const char*) {
        // Calls that come before `armed` is set pass straight through. Afterwards the two
        // callbacks meet in turn: this one sets `inside`, the timer callback then quits, and this
        // one goes on once the timers count as stopped.
        if (!armed) return;
        inside = true;
        EXPECT_TRUE(waitUntil([] { return KIV_WasInit(KIV_INIT_TIMER) == 0; }));
        added = KIV_AddTimer(100'000, countOnce, nullptr);
      },
      nullptr);
  KIV_AddTimer(
      0,
      [](uint32_t, void*) {
        EXPECT_TRUE(waitUntil([] { return inside.load(); }));
        KIV_Quit();
        return 0u;
      },
      nullptr);
  armed = true;
  KIV_SetHint("X", "1");
  // Numbering starts from 1 with each start, so this id shows that the addition started the timers
  // afresh.
  EXPECT_EQ(added, 1);
  KIV_Quit();
}

// Counts this process's threads by name through Linux's /proc. A thread that ends between the
// listing and the opening gives an empty name and is not counted.
int timerThreads() {
  int count = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::string name;
    std::getline(std::ifstream(task.path() / "comm"), name);
    count += name == "KIVTimer";
  }
  return count;
}

// Another thread's KIV_AddTimer is starting the timers, held up in the allocator, as this thread quits.
TEST(Timers, AStopWaitsForAStartUnderWay) {
  static KIV_malloc_func malloc_func;
  KIV_calloc_func calloc_func;
  KIV_realloc_func realloc_func;
  KIV_free_func free_func;
  KIV_GetMemoryFunctions(&malloc_func, &calloc_func, &realloc_func, &free_func);
  static std::atomic<KIV_ThreadIDValue> starter = 0;
  static std::atomic<bool> starting = false;
  static std::atomic<bool> quitting = false;
  KIV_SetMemoryFunctions(
      [](size_t size) {
        // Holds up just the adder's first allocation in a round: other threads fail the id check,
        // and exchange lets later ones through.
        if (starter == KIV_ThreadID() && !starting.exchange(true)) {
          EXPECT_TRUE(waitUntil([] { return quitting.load(); }));
          KIV_Delay(20);  // For the quit to reach the stop.
        }
        return malloc_func(size);
      },
      calloc_func, realloc_func, free_func);
  for (int round = 0; round < 3; ++round) {
    starting = false;
    quitting = false;
    std::thread adder([] {
      starter = KIV_ThreadID();
      KIV_AddTimer(100'000, countOnce, nullptr);
      KIV_TLSCleanup();
    });
    ASSERT_TRUE(waitUntil([] { return starting.load(); }));
    quitting = true;
    KIV_Quit();
    adder.join();
    // A joined thread may stay in the system's list a moment longer, under emulation above all.
    EXPECT_TRUE(waitUntil([] { return timerThreads() == 0; })) << "round " << round;
    KIV_Quit();
  }
  KIV_SetMemoryFunctions(malloc_func, calloc_func, realloc_func, free_func);
}

// Each failure of KIV_AddTimer is echoed into the log, whose output removes a timer.
TEST(Timers, AreAddedAndRemovedByALogOutputAndAnAllocatorAsAnAdditionFails) {
  const CapturedLog captured;
  // An addition that reported its failure while holding a lock that removal needs would hang here.
  KIV_LogSetOutputFunction([](void*, int, KIV_LogPriority, const char*) { KIV_RemoveTimer(1); }, nullptr);
  KIV_LogSetPriority(KIV_LOGCATEGORY_ERROR, KIV_LOGPRIORITY_DEBUG);
  {
    const FailingAllocation exhausted(1, FailingAllocation::kFromThenOn);
    EXPECT_FAILS(KIV_AddTimer(1000, countOnce, nullptr), 0, kOutOfMemory);
  }
  static Count refused = 0;
  const auto add_once_stopped = [](uint32_t, void*) {
    KIV_QuitSubSystem(KIV_INIT_TIMER);
    if (KIV_AddTimer(1000, countOnce, nullptr) == 0) ++refused;
    return 0u;
  };
  ASSERT_EQ(KIV_Init(KIV_INIT_TIMER), 0);
  KIV_AddTimer(0, add_once_stopped, nullptr);
  ASSERT_TRUE(waitUntil([] { return refused == 1; }));
  KIV_Quit();

  static KIV_malloc_func malloc_func;
  KIV_calloc_func calloc_func;
  KIV_realloc_func realloc_func;
  KIV_free_func free_func;
  KIV_GetMemoryFunctions(&malloc_func, &calloc_func, &realloc_func, &free_func);
  KIV_SetMemoryFunctions(
      [](size_t size) {
        // Logging from inside the allocator makes the output remove a timer in the middle of an
        // addition, wherever that allocates.
        KIV_Log("allocates");
        return malloc_func(size);
      },
      calloc_func, realloc_func, free_func);
  Count fired = 0;
  EXPECT_NE(KIV_AddTimer(0, countOnce, &fired), 0);
  EXPECT_TRUE(waitUntil([&] { return fired == 1; }));
  KIV_Quit();
  KIV_SetMemoryFunctions(malloc_func, calloc_func, realloc_func, free_func);
  KIV_LogResetPriorities();
}

TEST(Timers, ReportExhaustion) {
  // An addition must fail exactly when the injected failure struck. Quitting at the end of each
  // run makes the next one go through the start of the timers again.
  forEachFailingAllocation([](const FailingAllocation& failure) {
    Count count = 0;
    const KIV_TimerID id = KIV_AddTimer(100'000, countOnce, &count);
    EXPECT_EQ(id == 0, failure.happened());
    EXPECT_STREQ(KIV_GetError(), id ? "" : kOutOfMemory);
    KIV_Quit();
  });
}

}  // namespace
}  // namespace kiv::test
