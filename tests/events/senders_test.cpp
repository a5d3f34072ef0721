#include "events/senders.h"

#include "fixture.h"

namespace kiv::test {
namespace {

using WindowEvents = WithWindow;
using DisplayEvents = WithWindow;
using Drops = WithWindow;

TEST_F(WindowEvents, ChangeTheFlagsAndAreSentOnlyAsNews) {
  constexpr KIV_WindowFlags kShown = KIV_WINDOW_SHOWN, kHidden = KIV_WINDOW_HIDDEN;
  constexpr KIV_WindowFlags kMinimized = KIV_WINDOW_MINIMIZED, kMaximized = KIV_WINDOW_MAXIMIZED;
  const struct {
    uint8_t event;
    KIV_WindowFlags before, after;
  } cases[] = {
      {KIV_WINDOWEVENT_SHOWN, kHidden | kMinimized, kShown},
      {KIV_WINDOWEVENT_HIDDEN, kShown | kMinimized, kHidden | kMinimized},
      {KIV_WINDOWEVENT_MINIMIZED, kMaximized, kMinimized},
      {KIV_WINDOWEVENT_MAXIMIZED, kMinimized, kMaximized},
      {KIV_WINDOWEVENT_RESTORED, kMinimized, 0},
      {KIV_WINDOWEVENT_RESTORED, kMaximized, 0},
      {KIV_WINDOWEVENT_ENTER, 0, KIV_WINDOW_MOUSE_FOCUS},
      {KIV_WINDOWEVENT_LEAVE, KIV_WINDOW_MOUSE_FOCUS, 0},
      {KIV_WINDOWEVENT_FOCUS_GAINED, 0, KIV_WINDOW_INPUT_FOCUS},
      {KIV_WINDOWEVENT_FOCUS_LOST, KIV_WINDOW_INPUT_FOCUS, 0},
  };
  for (const auto& [event, before, after] : cases) {
    SCOPED_TRACE(+event);
    window->flags = before;
    EXPECT_TRUE(KIV_PostWindowEvent(window, event, 0, 0));
    EXPECT_FALSE(KIV_PostWindowEvent(window, event, 0, 0));
    EXPECT_EQ(window->flags, after);
    const auto events = takeEvents();
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0].window.event, event);
    EXPECT_EQ(events[0].window.windowid, window->id);
  }
  EXPECT_FALSE(KIV_PostWindowEvent(nullptr, KIV_WINDOWEVENT_EXPOSED, 0, 0));
}

TEST_F(WindowEvents, ANewerEventSupersedesThoseOfItsOwnWindow) {
  KIV_Window* other = makeWindow();
  takeEvents();
  KIV_PostWindowEvent(other, KIV_WINDOWEVENT_MOVED, 9, 9);
  for (const int place : {1, 2}) {
    KIV_PostWindowEvent(window, KIV_WINDOWEVENT_EXPOSED, 0, 0);
    KIV_PostWindowEvent(window, KIV_WINDOWEVENT_MOVED, place, place);
  }
  EXPECT_FALSE(KIV_PostWindowEvent(window, KIV_WINDOWEVENT_MOVED, KIV_POS_UNDEFINED + 1, 5));
  EXPECT_EQ(takeLines(), (Lines{"moved 9,9", "exposed", "moved 2,2"}));

  KIV_PostWindowEvent(window, KIV_WINDOWEVENT_RESIZED, 10, 20);
  EXPECT_EQ(takeLines(), (Lines{"size 10,20", "resized 10,20"}));
  KIV_PostWindowEvent(window, KIV_WINDOWEVENT_RESIZED, 11, 21);
  KIV_PostWindowEvent(window, KIV_WINDOWEVENT_SIZE_CHANGED, 30, 40);
  EXPECT_EQ(takeLines(), (Lines{"resized 30,40", "size 30,40"}));
}

TEST_F(WindowEvents, TheRecordFollowsEvenWhenNothingIsSent) {
  KIV_EventState(KIV_WINDOWEVENT, KIV_DISABLE);
  EXPECT_FALSE(KIV_PostWindowEvent(window, KIV_WINDOWEVENT_MOVED, 3, 4));
  window->flags |= KIV_WINDOW_FULLSCREEN;
  KIV_PostWindowEvent(window, KIV_WINDOWEVENT_MOVED, 0, 0);
  KIV_PostWindowEvent(window, KIV_WINDOWEVENT_RESIZED, 640, 480);
  window->flags &= ~KIV_WINDOW_FULLSCREEN;
  EXPECT_THAT(window->windowed, testing::FieldsAre(3, 4, 100, 50));
  EXPECT_EQ(pair(window->w, window->h), "640,480");

  KIV_PostWindowEvent(window, KIV_WINDOWEVENT_RESIZED, 640, 480);
  EXPECT_EQ(window->windowed.w, 640);
}

TEST_F(WindowEvents, ClosingTheOnlyWindowAsksToQuit) {
  const auto close = [&] {
    takeEvents();
    KIV_PostWindowEvent(window, KIV_WINDOWEVENT_CLOSE, 0, 0);
    return takeLines();
  };
  KIV_Window* other = makeWindow();
  EXPECT_EQ(close(), Lines{"close"});
  KIV_DestroyWindow(other);
  EXPECT_EQ(close(), (Lines{"close", "quit"}));
  {
    const ScopedHint stay("KIV_QUIT_ON_LAST_WINDOW_CLOSE", "0");
    EXPECT_EQ(close(), Lines{"close"});
  }
  KIV_EventState(KIV_WINDOWEVENT, KIV_DISABLE);
  EXPECT_EQ(close(), Lines{"quit"});
}

TEST_F(DisplayEvents, ReportOnlyANewOrientation) {
  KIV_VideoDisplay* display = &device().displays[0];
  EXPECT_TRUE(KIV_PostDisplayEvent(display, KIV_DISPLAYEVENT_ORIENTATION, 3));
  EXPECT_FALSE(KIV_PostDisplayEvent(display, KIV_DISPLAYEVENT_ORIENTATION, 0));
  EXPECT_FALSE(KIV_PostDisplayEvent(display, KIV_DISPLAYEVENT_ORIENTATION, 3));
  EXPECT_FALSE(KIV_PostDisplayEvent(nullptr, KIV_DISPLAYEVENT_MOVED, 0));
  EXPECT_THAT(takeEvents().at(0).display, testing::FieldsAre(KIV_DISPLAYEVENT, testing::_, 0, 1, 3));

  KIV_EventState(KIV_DISPLAYEVENT, KIV_DISABLE);
  EXPECT_FALSE(KIV_PostDisplayEvent(display, KIV_DISPLAYEVENT_ORIENTATION, 1));
  EXPECT_EQ(display->orientation, 1);
}

TEST_F(Drops, ComeInRunsForEachWindow) {
  KIV_EventState(KIV_DROPBEGIN, KIV_DISABLE);  // Makes no difference.
  KIV_PostDropFile(window, "a");
  KIV_PostDropFile(window, "b");
  KIV_PostDropComplete(nullptr);
  KIV_PostDropComplete(window);
  KIV_PostDropFile(window, "c");
  EXPECT_EQ(takeLines(), (Lines{"begin", "file a", "file b", "begin", "complete", "complete", "begin", "file c"}));

  device().AcceptDragAndDrop = [](KIV_Window*, bool accept) { calls.emplace_back(accept ? "accept" : "refuse"); };
  for (const KIV_EventType type : {KIV_DROPTEXT, KIV_DROPFILE, KIV_DROPFILE}) KIV_EventState(type, KIV_DISABLE);
  EXPECT_EQ(takeCalls(), (Lines{"accept", "refuse", "refuse"}));
  EXPECT_FALSE(KIV_PostDropFile(nullptr, "d"));
  EXPECT_EQ(takeLines(), Lines{});
}

TEST(DropText, IsNeitherLeakedNorMissingWhenMemoryIsShort) {
  const int failures = forEachFailingAllocation([](const FailingAllocation&) {
    if (KIV_InitSubSystem(KIV_INIT_EVENTS) == 0) {
      const bool queued = KIV_PostDropFile(nullptr, "a");
      EXPECT_EQ(takeLines(KIV_DROPFILE, KIV_DROPFILE), queued ? Lines{"file a"} : Lines{});
      KIV_PostDropComplete(nullptr);
    }
    KIV_Quit();
  });
  EXPECT_GE(failures, 3);
}

}  // namespace
}  // namespace kiv::test
