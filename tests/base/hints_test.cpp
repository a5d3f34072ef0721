/*
 * Checks which value of a hint wins, when its callbacks run, and that both hold under threads,
 * callbacks that change hints and failing allocations. Most checks on callbacks register `record`,
 * which appends to the shared `heard`, and compare what takeHeard returns and empties. That string
 * has no lock, so the callbacks that run on several threads work with atomics instead.
 */
#include <atomic>
#include <memory>
#include <thread>

#include "support/test.h"

namespace kiv::test {
namespace {

std::string heard;

// One call becomes "label:old>new ", with "-" for null. An unset hint thus differs from an empty
// one: "a:1> " is a change from "1" to the empty string.
void record(void* label, const char*, const char* old_value, const char* new_value) {
  heard += std::string(static_cast<char*>(label)) + ":" + (old_value ? old_value : "-") + ">" +
           (new_value ? new_value : "-") + " ";
}

std::string takeHeard() { return std::exchange(heard, {}); }

// Callback data is a plain void pointer, so the labels are writable arrays. Their addresses also
// tell two registrations of `record` apart when one is removed.
char a[] = "a";
char b[] = "b";

TEST(Hints, PrioritiesAndTheEnvironmentDecide) {
  EXPECT_TRUE(KIV_SetHint("X", "normal"));
  EXPECT_FALSE(KIV_SetHintWithPriority("X", "default", KIV_HINTPRIORITY_DEFAULT));
  EXPECT_STREQ(KIV_GetHint("X"), "normal");

  const ScopedEnv env("X", "env");
  EXPECT_STREQ(KIV_GetHint("X"), "env");
  // The environment's value outranks a normal one, so this set is refused; override priority gets
  // past it.
  EXPECT_FALSE(KIV_SetHint("X", "again"));
  EXPECT_TRUE(KIV_SetHintWithPriority("X", "override", KIV_HINTPRIORITY_OVERRIDE));
  EXPECT_STREQ(KIV_GetHint("X"), "override");

  KIV_AddHintCallback("X", record, a);
  KIV_ResetHints();
  // The first entry is the call that registration itself makes, with the current value as both old
  // and new. The second is the reset, which drops the override and lets the environment's value
  // show again.
  EXPECT_EQ(takeHeard(), "a:override>override a:override>env ");
  EXPECT_STREQ(KIV_GetHint("X"), "env");
  EXPECT_FALSE(KIV_ResetHint("never set"));
  EXPECT_FALSE(KIV_SetHint(nullptr, "1"));
}

TEST(Hints, ReadAsBooleans) {
  // An empty optional means that the fallback is expected, as for an unset or empty hint. "off"
  // and "no" read as true, while "0x1" reads as false although the number is not zero.
  const std::pair<const char*, std::optional<bool>> cases[] = {{nullptr, {}},    {"", {}},      {"0x1", false},
                                                               {"FALSE", false}, {"off", true}, {"no", true}};
  for (const auto& [text, value] : cases) {
    const ScopedHint hint("X", text);
    for (const bool fallback : {false, true})
      EXPECT_EQ(KIV_GetHintBoolean("X", fallback), value.value_or(fallback)) << text;
  }
}

TEST(Hints, CallbacksRunNewestFirstBeforeARealChange) {
  KIV_AddHintCallback("X", record, b);
  KIV_AddHintCallback("X", record, a);
  // Registering b again moves it to the front instead of adding a second entry: the next change
  // calls b once, then a.
  KIV_AddHintCallback("X", record, b);
  EXPECT_EQ(takeHeard(), "b:->- a:->- b:->- ");
  KIV_SetHint("X", "1");
  // The value is the same, so no callback runs.
  KIV_SetHint("X", "1");
  KIV_DelHintCallback("X", record, b);
  // The argument points into the stored "1", at its terminator, so the new empty value must be
  // copied before the old one is freed.
  KIV_SetHint("X", KIV_GetHint("X") + 1);
  EXPECT_EQ(takeHeard(), "b:->1 a:->1 a:1> ");
  EXPECT_STREQ(KIV_GetHint("X"), "");

  KIV_AddHintCallback("", record, a);
  EXPECT_EQ(KIV_GetError(), invalid("name"));
  KIV_AddHintCallback("X", nullptr, a);
  EXPECT_EQ(KIV_GetError(), invalid("callback"));
}

TEST(Hints, ACallbackMayChangeEverything) {
  const LeakCheck leaks;
  KIV_SetHint("X", "old");
  KIV_AddHintCallback("X", record, a);
  KIV_AddHintCallback("X", record, b);
  const auto meddle = [](void*, const char*, const char*, const char* value) {
    // This frees the list that the running set is walking; the callbacks after this one are then
    // not called, so a records nothing for "clear".
    if (value == std::string("clear")) KIV_ClearHints();
    if (value != std::string("new")) return;
    EXPECT_STREQ(KIV_GetHint("X"), "old");
    KIV_DelHintCallback("X", record, b);
    KIV_SetHint("X", "nested");
  };
  KIV_AddHintCallback("X", meddle, nullptr);
  takeHeard();
  KIV_SetHint("X", "new");
  KIV_SetHint("X", "clear");
  // Setting "new" runs the newest callback first. It removes b and sets "nested", which a hears
  // while the stored value is still "old"; then the outer set goes on to a with its own "new". b
  // is never heard.
  EXPECT_EQ(takeHeard(), "a:old>nested a:old>new ");
}

TEST(Hints, AnOverrideIsNeverReplacedByANormalValue) {
  static std::atomic<bool> normal_stored = false;
  // Yielding in the middle of a set gives the other thread a chance to run there, so the two sets
  // overlap more often.
  KIV_AddHintCallback(
      "X", [](void*, const char*, const char*, const char*) { std::this_thread::yield(); }, nullptr);
  for (int round = 0; round < 300; ++round) {
    // Without the reset, the override of the round before would refuse the normal value at once
    // and there would be no race.
    KIV_ResetHint("X");
    std::atomic<bool> go = false;
    std::thread normal([&] {
      while (!go) {
      }
      normal_stored = KIV_SetHint("X", "normal");
    });
    go = true;
    EXPECT_TRUE(KIV_SetHintWithPriority("X", "override", KIV_HINTPRIORITY_OVERRIDE));
    normal.join();
    ASSERT_STREQ(KIV_GetHint("X"), "override") << "round " << round;
  }
  // A callback that overrides the value being set wins as well.
  KIV_AddHintCallback(
      "Y",
      [](void*, const char*, const char*, const char* value) {
        if (value && value == std::string("normal"))
          KIV_SetHintWithPriority("Y", "override", KIV_HINTPRIORITY_OVERRIDE);
      },
      nullptr);
  // The nested override is made before "normal" is stored, so the outer set has to notice it and
  // report that its own value was not taken.
  EXPECT_FALSE(KIV_SetHint("Y", "normal"));
  EXPECT_STREQ(KIV_GetHint("Y"), "override");
  KIV_ClearHints();
}

// Once the removal has returned, the callback's data may be freed while another thread goes on setting the hint.
TEST(Hints, ARemovalIsFinal) {
  std::atomic<bool> done = false;
  std::thread setter([&] {
    // The values alternate because setting an equal one would call nobody.
    for (int i = 0; !done; ++i) KIV_SetHint("X", i % 2 ? "1" : "0");
  });
  const auto use = [](void* data, const char*, const char*, const char*) {
    auto& calls = *static_cast<std::atomic<int>*>(data);
    std::this_thread::yield();
    ++calls;
  };
  for (int round = 0; round < 300; ++round) {
    // Each round's counter is freed at the end of the round, so a call that came after the removal
    // would write to freed memory.
    auto calls = std::make_unique<std::atomic<int>>(0);
    // Registration makes the first call on this thread, so a count of two shows that the setter
    // thread has reached the callback too.
    KIV_AddHintCallback("X", use, calls.get());
    while (*calls < 2) std::this_thread::yield();
    KIV_DelHintCallback("X", use, calls.get());
    const int after_removal = *calls;
    std::this_thread::yield();
    ASSERT_EQ(*calls, after_removal);
  }
  done = true;
  setter.join();
  KIV_ClearHints();
}

// Each waits for the other to be inside before it removes the other, so one removal has to return without waiting.
TEST(Hints, CallbacksThatRemoveEachOtherOnTwoThreadsBothReturn) {
  static std::atomic<KIV_ThreadIDValue> threads[2];
  static std::atomic<bool> inside[2];
  static KIV_HintCallback callbacks[2];
  static constexpr auto kRemoveTheOther = [](int self) {
    // Both setters run both callbacks, but thread 0 acts only in callback 0 and thread 1 only in
    // callback 1. Each is therefore inside one callback while it removes the other.
    if (KIV_ThreadID() != threads[self]) return;
    inside[self] = true;
    EXPECT_TRUE(waitUntil([&] { return inside[1 - self].load(); }));
    KIV_DelHintCallback("X", callbacks[1 - self], nullptr);
  };
  callbacks[0] = [](void*, const char*, const char*, const char*) { kRemoveTheOther(0); };
  callbacks[1] = [](void*, const char*, const char*, const char*) { kRemoveTheOther(1); };
  for (const KIV_HintCallback callback : callbacks) KIV_AddHintCallback("X", callback, nullptr);
  std::thread setters[2];
  for (int i = 0; i < 2; ++i) {
    setters[i] = std::thread([i] {
      threads[i] = KIV_ThreadID();
      KIV_SetHint("X", i ? "1" : "0");
    });
  }
  for (std::thread& setter : setters) setter.join();
  EXPECT_TRUE(inside[0] && inside[1]);
  KIV_ClearHints();
}

TEST(Hints, RunningOutOfMemoryChangesNothing) {
  forEachFailingAllocation([](const FailingAllocation& failure) {
    const bool stored = KIV_SetHint("X", "1");
    EXPECT_EQ(stored, !failure.happened());
    KIV_AddHintCallback("X", record, a);
    // A successful registration calls `record` at once, so silence means that the callback was not
    // added.
    const bool watched = !takeHeard().empty();
    if (!watched) {
      EXPECT_STREQ(KIV_GetError(), kOutOfMemory);
    }
    const bool changed = KIV_SetHint("X", "2");
    EXPECT_STREQ(KIV_GetHint("X"), changed ? "2" : "1");
    // A set that fails must leave the callback uncalled, just as it leaves the value alone.
    EXPECT_EQ(!takeHeard().empty(), watched && changed);
    KIV_ClearHints();
  });
}

// Stands for an allocator that logs under a mutex of its own, for which the caller of a hint function may be waiting.
TEST(Hints, TheAllocatorMayWaitForAThreadThatLogs) {
  static std::atomic<int> asked = 0;
  static std::atomic<int> answered = 0;
  static constexpr auto kWaitForLogger = [] {
    // The logger copies the newest ticket only after a log call, so seeing this one means that a
    // whole log call ran since it was drawn. If none can finish, the abort ends what would be a
    // deadlock.
    const int ticket = ++asked;
    if (!waitUntil([&] { return answered == ticket; })) std::abort();
  };
  std::jthread logger([](const std::stop_token& stop) {
    for (; !stop.stop_requested(); std::this_thread::yield()) {
      // Read before logging: read afterwards, it could answer a request made while the log call
      // was already under way.
      const int ticket = asked;
      // This call must not allocate through the functions set below, or the logger would wait for
      // an answer that only it can give.
      KIV_LogDebug(KIV_LOGCATEGORY_APPLICATION, "reads the priorities and KIV_LOGGING");
      answered = ticket;
    }
  });
  KIV_SetMemoryFunctions([](size_t size) { return kWaitForLogger(), malloc(size); }, calloc, realloc,
                         [](void* block) { kWaitForLogger(), free(block); });
  KIV_AddHintCallback("X", record, a);
  KIV_SetHint("X", "1");
  KIV_ResetHints();
  KIV_DelHintCallback("X", record, a);
  KIV_ClearHints();
  KIV_LogSetPriority(KIV_LOGCATEGORY_AUDIO, KIV_LOGPRIORITY_INFO);
  KIV_LogResetPriorities();
  // The plain functions must be back before the logger is stopped at the end of the scope, since
  // later allocations would get no answer.
  KIV_SetMemoryFunctions(malloc, calloc, realloc, free);
  EXPECT_GT(asked, 0);
}

TEST(Hints, AnotherThreadMayReportErrorsMeanwhile) {
  std::atomic<bool> done = false;
  std::thread reporter([&] {
    while (!done) KIV_SetError("reads KIV_LOGGING and the priorities");
    KIV_TLSCleanup();
  });
  for (int i = 0; i < 2000; ++i) {
    KIV_SetHint("KIV_LOGGING", i % 2 ? "app=info" : "*=critical");
    // Cycles through categories 100 to 106, while every fiftieth round resets them all, so the
    // reporter reads priorities that come and go.
    KIV_LogSetPriority(100 + i % 7, KIV_LOGPRIORITY_WARN);
    if (i % 50 == 0) KIV_LogResetPriorities();
  }
  done = true;
  reporter.join();
}

}  // namespace
}  // namespace kiv::test
