// The log output, the assertion handler, timer callbacks, thread-local destructors, hint callbacks and the memory
// functions, each calling what its header allows on a second thread, while this thread logs, asserts, sets hints and
// adds timers.
#include <atomic>
#include <cstdlib>

#include "support/callback_table.h"
#include "support/test.h"

namespace kiv::test {
namespace {

// Callbacks act only on the second thread, so that this thread's paths run them for nothing.
constinit thread_local bool on_second_thread = false;

// The flag is thread-local, so raising it here leaves callbacks that run at the same time on other
// threads idle.
void act(void (*action)()) {
  on_second_thread = true;
  action();
  on_second_thread = false;
}

KIV_AssertData site{.condition = "a row's"};
KIV_AssertState reportOnce() { return KIV_ReportAssertion(&site, "row", "rows.cpp", 1); }

// Returning 0 ends the timer after one run, so rounds do not pile up repeating timers.
uint32_t logOnce(uint32_t, void*) {
  KIV_Log("from a timer");
  return 0;
}

uint32_t reportFromATimer(uint32_t, void*) {
  reportOnce();
  return 0;
}

void logALine() { KIV_Log("from this thread"); }
void addATimerThatLogs() { KIV_AddTimer(0, logOnce, nullptr); }
void toggleAHint() {
  // The count alternates the value between 1 and 0, so that sets in a row change it. It is atomic
  // because both threads may toggle.
  static std::atomic<int> round = 0;
  KIV_SetHint("X", ++round % 2 ? "1" : "0");
}

// What a callback may call, each a row's action.
void stopTheTimers() { KIV_QuitSubSystem(KIV_INIT_TIMER); }
void quit() { KIV_Quit(); }
void reportAnError() {
  KIV_SetError("from a callback");
  // The error belongs to the thread, so text set elsewhere in the meantime must not show up here.
  if (std::string(KIV_GetError()) != "from a callback") std::abort();
}
void setAndReadHints() {
  // Writes the opposite of what it read. The hint is Y because the callback of hintRow watches X
  // without lowering the flag, and setting X from inside it would call it again without end.
  KIV_SetHint("Y", KIV_GetHintBoolean("Y", false) ? "0" : "1");
  KIV_GetHint("X");
}
// The interval of 100 seconds keeps the timer from running before it is removed.
void addAndRemoveATimer() { KIV_RemoveTimer(KIV_AddTimer(100'000, logOnce, nullptr)); }
void cleanUpThreadLocals() { KIV_TLSCleanup(); }
void setAndReadAThreadLocal() {
  // The slot is made on the first call and shared by later ones. When this runs inside a
  // destructor, the value set here needs a further pass of destructors.
  static const KIV_TLSID slot = KIV_TLSCreate();
  KIV_TLSSet(slot, "value", [](void*) { KIV_Log("a later destructor"); });
  KIV_TLSGet(slot);
}
void replaceTheOutput() {
  // Installs the same function again, so the output keeps reacting in the rounds that follow.
  KIV_LogOutputFunction function = nullptr;
  void* userdata = nullptr;
  KIV_LogGetOutputFunction(&function, &userdata);
  KIV_LogSetOutputFunction(function, userdata);
}
void addAndRemoveACallback() {
  // Held in one variable so that adding and removing pass the same pointer; removal has to find
  // what was added.
  const KIV_HintCallback ignore = [](void*, const char*, const char*, const char*) {};
  KIV_AddHintCallback("Y", ignore, nullptr);
  KIV_DelHintCallback("Y", ignore, nullptr);
}

void logOnTheSecondThread() {
  // The text is the cue that the function set by installOutput waits for.
  act([] { KIV_Log("act"); });
}

// The output function cannot capture, so the action goes through a static pointer that each row's
// set-up overwrites.
void installOutput(void (*action)()) {
  static void (*installed)();
  installed = action;
  KIV_LogSetOutputFunction(
      [](void*, int, KIV_LogPriority, const char* text) {
        // Both checks are needed: the flag leaves out this text from other threads, and the text
        // leaves out other lines that the second thread logs.
        if (on_second_thread && text == std::string("act")) {
          on_second_thread = false;  // The action's own lines are not acted on.
          installed();
          on_second_thread = true;
        }
      },
      nullptr);
}

CallbackRow outputRow(std::string name, void (*action)(), std::function<void()> meanwhile) {
  return {
      .name = std::move(name),
      .set_up = [action] { installOutput(action); },
      .provoke =
          [] {
            // Repeated in each round because the action may have stopped the timers or quit the
            // library in the round before.
            KIV_InitSubSystem(KIV_INIT_TIMER);
            logOnTheSecondThread();
          },
      .meanwhile = std::move(meanwhile),
      .tear_down = [] { KIV_Quit(); },
      .rounds = 50,
  };
}

// The handler answers ignore but on the second thread, where it acts first.
CallbackRow handlerRow(std::string name, void (*action)(), std::function<void()> meanwhile) {
  // One pointer serves all rows made here, and they are all made before the first test runs. It is
  // therefore assigned in the set-up; assigned while building, it would hold the last row's action
  // for all of them.
  static void (*installed)();
  return {
      .name = std::move(name),
      .set_up =
          [action] {
            installed = action;
            KIV_SetAssertionHandler(
                [](const KIV_AssertData*, void*) {
                  // The flag stays up during the action, so an action that asserts must not be
                  // given to this kind of row: it would nest one report in another.
                  if (on_second_thread) installed();
                  return KIV_AssertState{KIV_ASSERTSTATE_IGNORE};
                },
                nullptr);
          },
      .provoke =
          [] {
            KIV_InitSubSystem(KIV_INIT_TIMER);
            // The flag is up only around the report, so starting the timers does not count as
            // provoking.
            act([] { reportOnce(); });
          },
      .meanwhile = std::move(meanwhile),
      .tear_down =
          [] {
            KIV_Quit();
            // The default handler returns only after the quit, and the reset then makes sure that
            // the global site is in no report when the next row starts.
            KIV_SetAssertionHandler(nullptr, nullptr);
            KIV_ResetAssertionReport();
          },
      .rounds = 50,
  };
}

CallbackRow timerRow(std::string name, void (*action)(), std::function<void()> meanwhile) {
  static void (*installed)();
  static std::atomic<int> runs = 0;
  return {
      .name = std::move(name),
      .set_up = [action] { installed = action; },
      .provoke =
          [] {
            KIV_InitSubSystem(KIV_INIT_TIMER);
            // Read before the timer is added; a timer that ran in between would otherwise go
            // unnoticed and the wait would time out.
            const int before = runs;
            KIV_AddTimer(
                0,
                [](uint32_t, void*) {
                  installed();
                  // Counted after the action, so the wait below ends only when the action has
                  // returned. No flag is needed here, as the callback belongs to this row alone.
                  ++runs;
                  return 0u;
                },
                nullptr);
            if (!waitUntil([&] { return runs > before; })) std::abort();
          },
      .meanwhile = std::move(meanwhile),
      .tear_down = [] { KIV_Quit(); },
      .rounds = 50,
  };
}

CallbackRow destructorRow(std::string name, void (*action)(), std::function<void()> meanwhile) {
  static void (*installed)();
  return {
      .name = std::move(name),
      .set_up = [action] { installed = action; },
      .provoke =
          [] {
            // Waiting for the thread makes sure its destructors have run by the end of the round.
            // The thread's function only sets a value, and the action runs when the thread winds
            // up.
            KIV_WaitThread(KIV_CreateThread(
                               [](void*) {
                                 static const KIV_TLSID slot = KIV_TLSCreate();
                                 return KIV_TLSSet(slot, "value", [](void*) { installed(); });
                               },
                               "destructs", nullptr),
                           nullptr);
          },
      .meanwhile = std::move(meanwhile),
      .tear_down = [] { KIV_Quit(); },
  };
}

CallbackRow hintRow(std::string name, void (*action)(), std::function<void()> meanwhile) {
  static void (*installed)();
  const auto callback = [](void*, const char*, const char*, const char*) {
    // A set of X from this thread also calls the callback, which then does nothing.
    if (on_second_thread) installed();
  };
  return {
      .name = std::move(name),
      .set_up =
          [action, callback] {
            installed = action;
            KIV_AddHintCallback("X", callback, nullptr);
          },
      .provoke = [] { act(toggleAHint); },
      .meanwhile = std::move(meanwhile),
      .tear_down = [] { KIV_Quit(); },
  };
}

// The memory functions act on every call of the second thread, and are the test's own again afterwards.
struct Allocator {
  // The replacements are plain functions without user data, so the action and the functions to
  // forward to are static.
  static inline void (*action)();
  static inline KIV_malloc_func malloc_func;
  static inline KIV_calloc_func calloc_func;
  static inline KIV_realloc_func realloc_func;
  static inline KIV_free_func free_func;

  static void install(void (*acting)()) {
    // Set before the functions are installed, because from then on an allocation may call it.
    action = acting;
    KIV_GetMemoryFunctions(&malloc_func, &calloc_func, &realloc_func, &free_func);
    // The comma runs the action before the real call. The wrappers add nothing to a block, so one
    // allocated through them can be freed after restore, and the other way round.
    KIV_SetMemoryFunctions([](size_t size) { return actFirst(), malloc_func(size); },
                           [](size_t count, size_t size) { return actFirst(), calloc_func(count, size); },
                           [](void* block, size_t size) { return actFirst(), realloc_func(block, size); },
                           [](void* block) { actFirst(), free_func(block); });
  }
  static void actFirst() {
    if (!on_second_thread) return;
    // Lowered during the action, whose own allocations would otherwise start it again and recurse.
    on_second_thread = false;
    action();
    on_second_thread = true;
  }
  static void restore() { KIV_SetMemoryFunctions(malloc_func, calloc_func, realloc_func, free_func); }
};

// The second thread makes threads, timers and hints, which allocate and free; nothing is left.
CallbackRow allocatorRow(std::string name, void (*action)()) {
  static int baseline;
  return {
      .name = std::move(name),
      .set_up =
          [action] {
            // An error record takes memory. It is made before the baseline is read, so that it
            // counts on both sides of the comparison.
            KIV_SetError("this thread keeps its table");
            baseline = KIV_GetNumAllocations();
            Allocator::install(action);
          },
      .provoke =
          [] {
            act([] {
              // The inner thread sets an error so that it has a table to free when it ends. Its
              // own flag is down, so the action runs for the creating thread's allocations, not
              // for its own.
              KIV_WaitThread(KIV_CreateThread([](void*) { return KIV_SetError("has a table"); }, "allocates", nullptr),
                             nullptr);
              addAndRemoveATimer();
              toggleAHint();
            });
            // Outside act, so the frees made here do not run the action.
            KIV_TLSCleanup();
          },
      .meanwhile = [] { addATimerThatLogs(), logALine(); },
      .tear_down =
          [] {
            KIV_Quit();
            Allocator::restore();
            // The quit may have freed this thread's record, so it is made again before the count
            // is compared with the baseline.
            KIV_SetError("this thread keeps its table");
            KIV_LogSetPriority(KIV_LOGCATEGORY_ERROR, KIV_LOGPRIORITY_DEBUG);  // As before; the quit reset it.
            EXPECT_EQ(KIV_GetNumAllocations(), baseline);
          },
  };
}

const auto logAndAddTimers = [] { logALine(), addATimerThatLogs(); };
const auto logAndSetHints = [] { logALine(), toggleAHint(); };

// Each row pairs a callback and what it does on the second thread with what this thread does
// meanwhile, mostly work that takes the same paths. Rows whose action stops the timers or quits
// run beside new timers, hints or log lines, so shutting down meets work in progress.
const CallbackRow kRows[] = {
    outputRow("LogOutputStopsTheTimers", stopTheTimers, logAndAddTimers),
    outputRow("LogOutputQuits", quit, logAndAddTimers),
    outputRow("LogOutputLogs", logALine, logALine),
    outputRow("LogOutputReplacesItself", replaceTheOutput, logALine),
    outputRow("LogOutputReportsAnError", reportAnError, logALine),
    outputRow("LogOutputSetsAndReadsHints", setAndReadHints, logAndSetHints),
    outputRow("LogOutputAddsAndRemovesATimer", addAndRemoveATimer, logAndAddTimers),
    outputRow(
        "LogOutputReportsAnAssertion", [] { reportOnce(); }, [] { logALine(), reportOnce(); }),
    handlerRow("AssertionHandlerLogs", logALine, [] { logALine(), reportOnce(); }),
    handlerRow("AssertionHandlerStopsTheTimers", stopTheTimers, [] { KIV_AddTimer(0, reportFromATimer, nullptr); }),
    handlerRow("AssertionHandlerQuits", quit, [] { KIV_AddTimer(0, reportFromATimer, nullptr); }),
    handlerRow("AssertionHandlerReportsAnError", reportAnError, [] { logALine(), reportOnce(); }),
    handlerRow("AssertionHandlerSetsAndReadsHints", setAndReadHints, logAndSetHints),
    handlerRow("AssertionHandlerBesideAReset", addAndRemoveATimer, KIV_ResetAssertionReport),
    handlerRow("AssertionHandlerResetsTheReport", KIV_ResetAssertionReport, [] { logALine(), reportOnce(); }),
    timerRow("TimerCallbackLogs", logALine, logAndAddTimers),
    timerRow("TimerCallbackStopsTheTimers", stopTheTimers, logAndAddTimers),
    timerRow("TimerCallbackQuits", quit, logAndSetHints),
    timerRow("TimerCallbackReportsAnError", reportAnError, logALine),
    timerRow("TimerCallbackSetsAndReadsHints", setAndReadHints, logAndSetHints),
    timerRow("TimerCallbackAddsAndRemovesATimer", addAndRemoveATimer, logAndAddTimers),
    timerRow(
        "TimerCallbackReportsAnAssertion", [] { reportOnce(); }, [] { reportOnce(); }),
    destructorRow("ThreadLocalDestructorLogs", logALine, logALine),
    destructorRow("ThreadLocalDestructorCleansUp", cleanUpThreadLocals, logALine),
    destructorRow("ThreadLocalDestructorQuits", quit, logALine),
    destructorRow("ThreadLocalDestructorSetsAndReadsAValue", setAndReadAThreadLocal, logALine),
    destructorRow("ThreadLocalDestructorReportsAnError", reportAnError, logALine),
    destructorRow("ThreadLocalDestructorSetsAndReadsHints", setAndReadHints, logAndSetHints),
    destructorRow("ThreadLocalDestructorAddsAndRemovesATimer", addAndRemoveATimer, logAndAddTimers),
    hintRow("HintCallbackLogs", logALine, logAndSetHints),
    hintRow("HintCallbackReportsAnError", reportAnError, logAndSetHints),
    hintRow("HintCallbackSetsAndReadsHints", setAndReadHints, logAndSetHints),
    hintRow("HintCallbackAddsAndRemovesATimer", addAndRemoveATimer, logAndAddTimers),
    hintRow("HintCallbackAddsAndRemovesACallback", addAndRemoveACallback, logAndSetHints),
    hintRow("HintCallbackQuits", quit, logALine),
    allocatorRow("AllocatorReadsAndSetsErrors", reportAnError),
    allocatorRow("AllocatorLogs", logALine),
    allocatorRow("AllocatorReadsHints", [] { KIV_GetHint("X"); }),
    allocatorRow("AllocatorRemovesATimer", [] { KIV_RemoveTimer(1); }),
};

class CoreCallbacks : public testing::TestWithParam<CallbackRow> {};

TEST_P(CoreCallbacks, RunBesideTheOtherPaths) {
  // Keeps the default handler from asking a person or ending the process in rows that assert
  // without a handler of their own.
  const ScopedEnv no_prompt("KIV_ASSERT", "ignore");
  const CapturedLog log;
  KIV_LogSetPriority(KIV_LOGCATEGORY_ERROR, KIV_LOGPRIORITY_DEBUG);
  // A copy, because the parameter is const and its provoke is replaced below.
  CallbackRow row = GetParam();
  // The capture copies the old function before the assignment, so the wrapper calls the original
  // and not itself. The cleanup has to sit in here, as it works on the thread that calls it.
  row.provoke = [provoke = row.provoke] {
    provoke();
    KIV_TLSCleanup();  // The second thread is not the library's, and would keep its error record.
  };
  runRow(row);
  KIV_LogResetPriorities();
  KIV_Quit();
}

INSTANTIATE_TEST_SUITE_P(Rows, CoreCallbacks, testing::ValuesIn(kRows), rowName);

}  // namespace
}  // namespace kiv::test
