#include <cstdio>

#include "fake_layers.h"

namespace kiv::test {
namespace {

KIV_AssertData first{.condition = "one"};
KIV_AssertData second{.condition = "two"};

KIV_AssertState report(KIV_AssertData& site) { return KIV_ReportAssertion(&site, "f", "file.c", 7); }

void answerAlways(KIV_AssertState answer) {
  static KIV_AssertState stored;
  stored = answer;
  KIV_SetAssertionHandler([](const KIV_AssertData*, void*) { return stored; }, nullptr);
}

TEST(Assert, TheMacroRetriesUntilTheConditionHolds) {
  answerAlways(KIV_ASSERTSTATE_RETRY);
  int tries = 0;
  KIV_ASSERT(++tries == 3);
  EXPECT_STREQ(KIV_GetAssertionReport()->condition, "++tries == 3");
  EXPECT_EQ(KIV_GetAssertionReport()->trigger_count, 2u);
}

TEST(Assert, QuitReportsOnlyToAnApplicationsHandler) {
  CapturedLog log;
  answerAlways(KIV_ASSERTSTATE_ALWAYS_IGNORE);
  EXPECT_EQ(report(first), KIV_ASSERTSTATE_IGNORE);
  answerAlways(KIV_ASSERTSTATE_BREAK);
  EXPECT_EQ(report(second), KIV_ASSERTSTATE_BREAK);
  first.trigger_count = UINT32_MAX;
  for (int i = 0; i < 2; ++i) EXPECT_EQ(report(first), KIV_ASSERTSTATE_IGNORE);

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
  EXPECT_EQ(report(first), KIV_ASSERTSTATE_BREAK);
}

TEST(Assert, TheDefaultHandlerAsksEnvironmentThenBoxThenConsole) {
  const CapturedLog log;
  {
    const ScopedEnv env("KIV_ASSERT", "retry");
    EXPECT_EQ(report(first), KIV_ASSERTSTATE_RETRY);
    EXPECT_EQ(layers.takeCalls(), "");
  }
  layers.pressed_button = -1;
  layers.window_flags = KIV_WINDOW_FULLSCREEN;
  EXPECT_EQ(report(first), KIV_ASSERTSTATE_IGNORE);
  EXPECT_EQ(layers.takeCalls(), "minimize box-over-window restore ");
  EXPECT_EQ(layers.box_message, "Assertion failure at f (file.c:7), triggered 2 times:\n  'one'");

  layers = {};
  const TemporaryDirectory directory;
  ASSERT_TRUE(std::freopen(directory.write("typed", "what?\nb\n").c_str(), "r", stdin));
  EXPECT_EQ(report(first), KIV_ASSERTSTATE_BREAK);
  EXPECT_EQ(layers.takeCalls(), "box ");
  EXPECT_EQ(KIV_GetDefaultAssertionHandler()(&first, nullptr), KIV_ASSERTSTATE_ABORT);
}

TEST(Assert, AbortingAndNestingEndTheProcess) {
  const ScopedEnv env("KIV_ASSERT", "no such answer");
  EXPECT_EXIT(report(first), testing::ExitedWithCode(42), "triggered 1 time:");
  KIV_SetAssertionHandler([](const KIV_AssertData*, void*) { return report(second); }, nullptr);
  EXPECT_EXIT(report(first), testing::ExitedWithCode(42), "KIV assertion report");
}

}  // namespace
}  // namespace kiv::test
