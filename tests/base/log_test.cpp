/*
 * Tests how log messages are filtered, trimmed and handed to the output function, and how that
 * output behaves while threads, timers and errors interfere. Priorities come from a hint unless
 * the application has set its own. The threaded tests use atomic flags to force a particular
 * overlap between an output call and another thread, then check which side had to wait. Output
 * functions and timer callbacks are lambdas without captures, so the state they share with a test
 * is static and is reset where a loop reuses it.
 */
#include <atomic>
#include <thread>

#include "support/test.h"

namespace kiv::test {
namespace {

TEST(Log, TheHintSetsPriorities) {
  // A lone word sets all categories, while a list holds category=priority pairs with * for the
  // categories not named. The first pair naming a category decides: in "app=9,app=1,*=2" the 9 is
  // out of range, so app falls to the * value 2 and not to 1. An abbreviation means the first
  // category it fits, so "a" is APPLICATION and leaves AUDIO alone. A lone word inside a list
  // spoils the list, as in "warn,app=debug".
  const struct {
    const char* hint;
    std::array<KIV_LogPriority, 4> priorities;  // Of APPLICATION, ASSERT, AUDIO and category 25.
  } cases[] = {
      {nullptr, {3, 4, 5, 5}},
      {"debug", {2, 2, 2, 2}},
      {"", {7, 7, 7, 7}},
      {"nonsense", {3, 4, 5, 5}},
      {"app=verbose,*=warn", {1, 4, 4, 4}},
      {"AUDIO=Quiet", {3, 4, 7, 5}},
      {"4=debug,25x=6", {3, 4, 2, 6}},
      {"a=w,as=c", {4, 6, 5, 5}},
      {"=e", {5, 4, 5, 5}},
      {"app=0,audio=", {7, 4, 7, 5}},
      {"app=9,app=1,*=2", {2, 2, 2, 2}},
      {"app=99999999999999999999", {3, 4, 5, 5}},
      {"applications=debug", {3, 4, 5, 5}},
      {"warn,app=debug", {3, 4, 5, 5}},
  };
  for (const auto& [text, priorities] : cases) {
    const ScopedHint hint("KIV_LOGGING", text);
    // With no usable hint the four defaults are 3, 4, 5 and 5, which is what malformed entries
    // must leave in place.
    EXPECT_EQ((std::array{KIV_LogGetPriority(0), KIV_LogGetPriority(2), KIV_LogGetPriority(4), KIV_LogGetPriority(25)}),
              priorities)
        << text;
  }
}

TEST(Log, TheApplicationsPrioritiesBeatTheHint) {
  const ScopedHint hint("KIV_LOGGING", "debug");
  KIV_LogSetPriority(4, KIV_LOGPRIORITY_CRITICAL);
  EXPECT_EQ(KIV_LogGetPriority(4), KIV_LOGPRIORITY_CRITICAL);
  KIV_LogSetAllPriority(KIV_LOGPRIORITY_WARN);
  KIV_LogSetPriority(5, KIV_LOGPRIORITY_INFO);
  // Setting all priorities also replaces the one set earlier for category 4, whereas category 5
  // was set afterwards and keeps its own.
  EXPECT_EQ(KIV_LogGetPriority(4), KIV_LOGPRIORITY_WARN);
  EXPECT_EQ(KIV_LogGetPriority(5), KIV_LOGPRIORITY_INFO);
  KIV_LogResetPriorities();
  // The hint is still in force, so a reset leads back to its "debug" and not to the built-in
  // default.
  EXPECT_EQ(KIV_LogGetPriority(5), KIV_LOGPRIORITY_DEBUG);
}

TEST(Log, DeliversWholeMessagesWithoutTheirLineEnd) {
  CapturedLog log;
  const std::string long_text(300, 'x');
  // One line end, "\n" or "\r\n", is removed: "b\n\n" keeps its first newline, and the lone "\r"
  // of "c\r" is no line end.
  for (const char* text : {"a\r\n", "b\n\n", "\n", "c\r", long_text.c_str()}) KIV_Log("%s", text);
  KIV_LogDebug(KIV_LOGCATEGORY_APPLICATION, "below the category");
  for (const KIV_LogPriority priority : {0u, 7u, ~0u})
    KIV_LogMessage(KIV_LOGCATEGORY_TEST, priority, "no such priority");
  {
    // A long message that cannot get its memory is dropped and not cut short, so the text of 300
    // characters is expected only once below.
    const FailingAllocation failure(1);
    KIV_Log("%s", long_text.c_str());
  }
  EXPECT_THAT(log.take(), testing::ElementsAre("a", "b\n", "", "c\r", long_text));
}

TEST(Log, TheDefaultOutputWritesToAndroidAndStandardError) {
  const ScopedEnv host_log("KIV_HOST_LOG", "1");
  // Threshold 0 lets even the message of priority 0 through, which is then printed with "?" and an
  // empty priority name.
  KIV_LogSetAllPriority(0);
  testing::internal::CaptureStderr();
  KIV_LogWarn(KIV_LOGCATEGORY_AUDIO, "a");
  KIV_LogCritical(9, "b");
  KIV_LogMessage(-1, 0, "c");
  KIV_LogSetOutputFunction(nullptr, nullptr);
  KIV_Log("silenced");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "W/KIV/AUDIO: a\nWARN: a\nF/KIV/RESERVED: b\nCRITICAL: b\n?/KIV/CUSTOM: c\n: c\n");
}

// The timer thread logs without pause, so that it waits to log while the output runs on this thread.
TEST(Log, AnOutputMayStopTheTimerThreadWhileItLogs) {
  for (const KIV_InitFlags stop : {KIV_INIT_TIMER, KIV_INIT_EVERYTHING}) {
    const CapturedLog captured;
    // Lambdas that become plain function pointers cannot capture, so they reach the test's state
    // through statics.
    static KIV_InitFlags stopped;
    static std::atomic<int> ticks;
    static std::atomic<bool> stopping;
    stopped = stop;
    ticks = 0;
    stopping = false;
    KIV_LogSetOutputFunction(
        [](void*, int, KIV_LogPriority, const char* text) {
          if (text != std::string("stop")) return;
          // This must come before the quit, which waits for the timer thread; otherwise the
          // callback would go on logging and never return.
          stopping = true;
          stopped == KIV_INIT_EVERYTHING ? KIV_Quit() : KIV_QuitSubSystem(stopped);
        },
        nullptr);
    ASSERT_EQ(KIV_Init(KIV_INIT_TIMER), 0);
    KIV_AddTimer(
        0,
        [](uint32_t, void*) {
          while (!stopping) KIV_Log("tick %d", ++ticks);
          return 0u;
        },
        nullptr);
    // Ticks must already be arriving, so that the timer thread is busy logging when "stop" is
    // sent.
    ASSERT_TRUE(waitUntil([] { return ticks > 10; }));
    KIV_Log("stop");
    EXPECT_EQ(KIV_WasInit(KIV_INIT_TIMER), 0u);
    KIV_Quit();
  }
}

// The output waits to stop the timers for the timer thread, whose callback waits to replace the output for the output.
TEST(Log, AnOutputMayStopTheTimersWhileATimerCallbackReplacesIt) {
  const CapturedLog captured;
  static std::atomic<bool> inside;
  static std::atomic<bool> replacing;
  static std::atomic<bool> replaced;
  for (const KIV_InitFlags stop : {KIV_INIT_TIMER, KIV_INIT_EVERYTHING}) {
    static KIV_InitFlags stopped;
    stopped = stop;
    inside = false;
    replacing = false;
    replaced = false;
    KIV_LogSetOutputFunction(
        [](void*, int, KIV_LogPriority, const char* text) {
          if (text != std::string("stop")) return;
          inside = true;
          // Each side waits for the other's flag, so the output call and the timer callback are
          // certain to overlap before the quit.
          EXPECT_TRUE(waitUntil([] { return replacing.load(); }));
          stopped == KIV_INIT_EVERYTHING ? KIV_Quit() : KIV_QuitSubSystem(stopped);
        },
        nullptr);
    ASSERT_EQ(KIV_Init(KIV_INIT_TIMER), 0);
    KIV_AddTimer(
        0,
        [](uint32_t, void*) {
          EXPECT_TRUE(waitUntil([] { return inside.load(); }));
          replacing = true;
          KIV_LogSetOutputFunction(nullptr, nullptr);
          // The quit ends only after this callback, so the replacement has to return while the
          // output is still running.
          replaced = true;
          return 0u;
        },
        nullptr);
    KIV_Log("stop");
    EXPECT_TRUE(replaced);
    KIV_Quit();
  }
}

TEST(Log, ErrorsOfTheOutputsOwnWorkAreNotLoggedAgain) {
  const CapturedLog captured;
  static int calls = 0;
  KIV_LogSetOutputFunction(
      [](void*, int, KIV_LogPriority, const char*) {
        ++calls;
        KIV_RWops* stream = KIV_RWFromConstMem("x", 1);
        // The stream is read-only, so this sets an error inside the output, which would call the
        // output again if it were logged.
        EXPECT_EQ(KIV_WriteU8(stream, 1), 0u);
        KIV_RWclose(stream);
        KIV_SetError("the output failed");
      },
      nullptr);
  // Lowers the threshold of the error category so that KIV_SetError reaches the output at all.
  KIV_LogSetPriority(KIV_LOGCATEGORY_ERROR, KIV_LOGPRIORITY_DEBUG);
  KIV_SetError("logged once");
  KIV_LogResetPriorities();
  EXPECT_EQ(calls, 1);
  EXPECT_STREQ(KIV_GetError(), "the output failed");
}

TEST(Log, ReplacingTheOutputWaitsForItsCallsOnOtherThreads) {
  const CapturedLog captured;
  static std::atomic<bool> entered = false;
  static std::atomic<bool> replacing = false;
  static std::atomic<bool> replaced = false;
  KIV_LogSetOutputFunction(
      [](void*, int, KIV_LogPriority, const char*) {
        entered = true;
        EXPECT_TRUE(waitUntil([] { return replacing.load(); }));
        // Gives the replacer a chance to get ahead. If it is slow, replaced is still false, so
        // timing alone cannot fail the check.
        std::this_thread::yield();
        EXPECT_FALSE(replaced);
      },
      nullptr);
  std::thread logger([] { KIV_Log("slow"); });
  // The replacement may start only once the output is being called, or there would be nothing to
  // wait for.
  ASSERT_TRUE(waitUntil([] { return entered.load(); }));
  std::thread replacer([] {
    replacing = true;
    KIV_LogSetOutputFunction(nullptr, nullptr);
    replaced = true;
  });
  replacer.join();
  logger.join();
}

}  // namespace
}  // namespace kiv::test
