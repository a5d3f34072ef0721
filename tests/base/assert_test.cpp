/*
 * Reports assertions from two fixed sites and checks what the handlers answer, what the log and
 * the report then hold, and how the process ends. The sites are global and the library records
 * counts and the always-ignore mark in them, so the steps within a test build on each other. Cases
 * that end the process run as death tests in a child, where 42 is the expected exit code. The
 * later tests let reports meet timers, logging and resets on other threads.
 */
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "fake_layers.h"

namespace kiv::test {
namespace {

KIV_AssertData first{.condition = "one"};
KIV_AssertData second{.condition = "two"};

KIV_AssertState report(KIV_AssertData& site) { return KIV_ReportAssertion(&site, "f", "file.c", 7); }

void answerAlways(KIV_AssertState answer) {
  // A handler is a plain function pointer, so its lambda cannot capture; a static variable carries
  // the answer instead.
  static KIV_AssertState stored;
  stored = answer;
  KIV_SetAssertionHandler([](const KIV_AssertData*, void*) { return stored; }, nullptr);
}

TEST(Assert, TheMacroRetriesUntilTheConditionHolds) {
  answerAlways(KIV_ASSERTSTATE_RETRY);
  int tries = 0;
  KIV_ASSERT(++tries == 3);
  EXPECT_STREQ(KIV_GetAssertionReport()->condition, "++tries == 3");
  // The condition fails for 1 and 2 and holds for 3, so two failures are counted.
  EXPECT_EQ(KIV_GetAssertionReport()->trigger_count, 2u);
}

TEST(Assert, QuitReportsOnlyToAnApplicationsHandler) {
  CapturedLog log;
  answerAlways(KIV_ASSERTSTATE_ALWAYS_IGNORE);
  EXPECT_EQ(report(first), KIV_ASSERTSTATE_IGNORE);
  answerAlways(KIV_ASSERTSTATE_BREAK);
  EXPECT_EQ(report(second), KIV_ASSERTSTATE_BREAK);
  // The site is already marked as always ignored, so the handler that now answers break is not
  // asked. The count is at its maximum and must stay there instead of wrapping to 0.
  first.trigger_count = UINT32_MAX;
  for (int i = 0; i < 2; ++i) EXPECT_EQ(report(first), KIV_ASSERTSTATE_IGNORE);

  // A null handler brings back the default, and user data alone does not make it an application's.
  // This quit prints nothing and keeps the report, or the next one could not print it.
  KIV_SetAssertionHandler(nullptr, &log);
  KIV_Quit();
  EXPECT_TRUE(log.take().empty());
  answerAlways(KIV_ASSERTSTATE_BREAK);
  KIV_Quit();
  EXPECT_THAT(log.take(),
              testing::ElementsAre(
                  "\n\nKIV assertion report.", "All KIV assertions between last init/quit:\n",
                  "'two'\n    * f (file.c:7)\n    * triggered 1 time.\n    * always ignore: no.",
                  "'one'\n    * f (file.c:7)\n    * triggered 4294967295 times.\n    * always ignore: yes.", ""));
  EXPECT_EQ(KIV_GetAssertionReport(), nullptr);
  // The quit also cleared the always-ignore mark, so the handler is asked again.
  EXPECT_EQ(report(first), KIV_ASSERTSTATE_BREAK);
}

TEST(Assert, TheDefaultHandlerAsksEnvironmentThenBoxThenConsole) {
  const CapturedLog log;
  {
    const ScopedEnv env("KIV_ASSERT", "retry");
    EXPECT_EQ(report(first), KIV_ASSERTSTATE_RETRY);
    EXPECT_EQ(layers.takeCalls(), "");
  }
  // The box is shown but no button is pressed, which counts as ignore. The full-screen window has
  // to be minimized first and restored afterwards.
  layers.pressed_button = -1;
  layers.window_flags = KIV_WINDOW_FULLSCREEN;
  EXPECT_EQ(report(first), KIV_ASSERTSTATE_IGNORE);
  EXPECT_EQ(layers.takeCalls(), "minimize box-over-window restore ");
  EXPECT_EQ(layers.box_message, "Assertion failure at f (file.c:7), triggered 2 times:\n  'one'");

  layers = {};
  const TemporaryDirectory directory;
  // The console does not know the first line and reads on to b. The direct call further down finds
  // the input at its end, which means abort.
  ASSERT_TRUE(std::freopen(directory.write("typed", "what?\nb\n").c_str(), "r", stdin));
  EXPECT_EQ(report(first), KIV_ASSERTSTATE_BREAK);
  EXPECT_EQ(layers.takeCalls(), "box ");
  EXPECT_EQ(KIV_GetDefaultAssertionHandler()(&first, nullptr), KIV_ASSERTSTATE_ABORT);
}

TEST(Assert, AbortingAndNestingEndTheProcess) {
  const ScopedEnv env("KIV_ASSERT", "no such answer");
  EXPECT_EXIT(report(first), testing::ExitedWithCode(42), "triggered 1 time:");
  // This handler asserts while it handles an assertion, which must end the process instead of
  // recursing.
  KIV_SetAssertionHandler([](const KIV_AssertData*, void*) { return report(second); }, nullptr);
  EXPECT_EXIT(report(first), testing::ExitedWithCode(42), "KIV assertion report");
}

// This thread's handler answers once the timer thread is about to report; that report must not wait for it.
void abortBesideATimersReport(KIV_AssertionHandler handler) {
  static std::atomic<bool> timer_reports = false;
  static KIV_AssertionHandler main_handler;
  static KIV_ThreadIDValue main_thread;
  main_handler = handler;
  main_thread = KIV_ThreadID();
  KIV_SetAssertionHandler(
      [](const KIV_AssertData* data, void* userdata) -> KIV_AssertState {
        // The timer thread gets its answer at once, so only the main thread plays the slow
        // handler.
        if (KIV_ThreadID() != main_thread) return KIV_ASSERTSTATE_IGNORE;
        if (!waitUntil([] { return timer_reports.load(); })) std::abort();
        // The flag is set just before the timer's report, so the pause gives that thread time to
        // get into it.
        KIV_Delay(5);
        return main_handler(data, userdata);
      },
      nullptr);
  if (KIV_Init(KIV_INIT_TIMER) < 0) std::abort();
  KIV_AddTimer(
      0,
      [](uint32_t, void*) {
        timer_reports = true;
        report(second);
        return 0u;
      },
      nullptr);
  report(first);
  std::_Exit(42);  // After a handler that quit by itself.
}

TEST(Assert, AnAbortQuitsWhileAnotherThreadReports) {
  EXPECT_EXIT(
      abortBesideATimersReport([](const KIV_AssertData*, void*) -> KIV_AssertState { return KIV_ASSERTSTATE_ABORT; }),
      testing::ExitedWithCode(42), "");
  EXPECT_EXIT(abortBesideATimersReport([](const KIV_AssertData*, void*) -> KIV_AssertState {
                KIV_Quit();
                return KIV_ASSERTSTATE_IGNORE;
              }),
              testing::ExitedWithCode(42), "");
  // The input is replaced inside the statement, so it happens in the child and the parent keeps
  // its own.
  EXPECT_EXIT(
      {
        const TemporaryDirectory directory;
        if (!std::freopen(directory.write("typed", "a\n").c_str(), "r", stdin)) std::abort();
        abortBesideATimersReport(KIV_GetDefaultAssertionHandler());
      },
      testing::ExitedWithCode(42), "");
}

// The default handler logs, and the output reports assertions of its own.
TEST(Assert, AHandlerMayLogWhileAnOutputReports) {
  const ScopedEnv env("KIV_ASSERT", "ignore");
  const CapturedLog captured;
  KIV_SetAssertionHandler(nullptr, nullptr);
  KIV_LogSetOutputFunction(
      [](void*, int, KIV_LogPriority, const char* text) {
        // Reporting logs through this same function, so reacting to other texts as well would
        // recurse without end.
        if (text == std::string("reports")) report(second);
      },
      nullptr);
  std::atomic<bool> done = false;
  // One thread goes from a report into the log, the other from the log into a report. If each held
  // a lock while waiting for the other's, done would never be set and the wait would fail.
  std::thread reporter([&] {
    for (int i = 0; i < 300; ++i) report(first);
    done = true;
  });
  EXPECT_TRUE(waitUntil([&] {
    KIV_Log("reports");
    return done.load();
  }));
  reporter.join();
  KIV_ResetAssertionReport();
}

TEST(Assert, TheReportIsResetWhileOtherThreadsReport) {
  // The first report marks the site and later ones return early, until a reset clears the mark and
  // the next report enters the site anew.
  const ScopedEnv env("KIV_ASSERT", "always_ignore");
  const CapturedLog captured;
  KIV_SetAssertionHandler(nullptr, nullptr);
  std::atomic<bool> done = false;
  std::thread reporter([&] {
    for (int i = 0; i < 2000; ++i) report(first);
    done = true;
  });
  while (!done) KIV_ResetAssertionReport();
  reporter.join();
  // The reporter may have added its site after the loop's last reset, so the report is sure to be
  // empty only after the join and one more.
  KIV_ResetAssertionReport();
  EXPECT_EQ(KIV_GetAssertionReport(), nullptr);
}

}  // namespace
}  // namespace kiv::test
