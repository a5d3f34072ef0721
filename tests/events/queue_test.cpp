/*
 * Checks the event queue: taking events by type range, its limits, filters and watchers, stops and
 * restarts, and use from several threads. Most tests push user events whose code serves as a
 * label, then compare the codes that come out with the order expected. Observer notes the same
 * codes as filters and watchers see them, which shows who ran and when. The threaded tests check
 * counts and order, or force two calls to overlap before they go on.
 */
#include <array>
#include <atomic>
#include <thread>

#include "fixture.h"

namespace kiv::test {
namespace {

using Queue = WithEvents;

int count(KIV_EventType first = KIV_FIRSTEVENT, KIV_EventType last = KIV_LASTEVENT) {
  // Without a buffer a peek returns the number of matching events.
  return KIV_PeepEvents(nullptr, 0, KIV_EVENTACTION_PEEK, first, last);
}

// A filter or watcher that notes what it sees, and then does whatever the test wants.
struct Observer {
  std::string name;
  // Observers may share one list, which then shows the order in which they ran. It must outlive
  // their registration.
  Lines* seen;
  std::function<int(KIV_Event&)> then = [](KIV_Event&) { return 1; };

  static int call(void* userdata, KIV_Event* event) {
    auto* self = static_cast<Observer*>(userdata);
    // Noted before then runs, so a rewritten code shows up with the next observer.
    self->seen->push_back(self->name + std::to_string(event->user.code));
    return self->then(*event);
  }
  // The pair of function and userdata identifies the entry, so observers differ although they
  // share call.
  void add() { KIV_AddEventWatch(call, this); }
  void remove() { KIV_DelEventWatch(call, this); }
};

TEST_F(Queue, PeeksGetsAndFlushesByTypeRange) {
  for (int i = 0; i < 6; ++i) ASSERT_EQ(pushUser(i, KIV_USEREVENT + i % 3), 1);

  KIV_Event events[3];
  // Types cycle through three values, so codes 1, 2, 4 and 5 match, and the third of them is 4.
  ASSERT_EQ(KIV_PeepEvents(events, 3, KIV_EVENTACTION_PEEK, KIV_USEREVENT + 1, KIV_USEREVENT + 2), 3);
  EXPECT_EQ(events[2].user.code, 4);
  // Without a buffer even a get just counts: all six events are still there afterwards.
  EXPECT_EQ(KIV_PeepEvents(nullptr, 1, KIV_EVENTACTION_GET, KIV_FIRSTEVENT, KIV_LASTEVENT), 6);
  EXPECT_EQ(KIV_PeepEvents(events, -1, KIV_EVENTACTION_GET, KIV_FIRSTEVENT, KIV_LASTEVENT), 0);

  EXPECT_EQ(takeLines(KIV_USEREVENT + 1, KIV_USEREVENT + 1), (Lines{"1", "4"}));
  EXPECT_FALSE(KIV_HasEvent(KIV_USEREVENT + 1));
  KIV_FlushEvent(KIV_USEREVENT + 2);
  EXPECT_TRUE(KIV_HasEvents(KIV_FIRSTEVENT, KIV_USEREVENT));
  EXPECT_EQ(takeLines(), (Lines{"0", "3"}));
}

TEST_F(Queue, APushIsStampedAndFilteredButAnAddIsNot) {
  KIV_Event event = {.common = {KIV_USEREVENT, 0xDEADBEEF}};
  const uint32_t before = KIV_GetTicks();
  // A copy is pushed, so that event surely keeps its odd timestamp for the add below.
  KIV_Event pushed = event;
  KIV_PushEvent(&pushed);
  EXPECT_THAT(takeEvents().at(0).common.timestamp, testing::AllOf(testing::Ge(before), testing::Le(KIV_GetTicks())));

  KIV_SetEventFilter(dropAll, nullptr);
  EXPECT_EQ(KIV_PushEvent(&pushed), 0);
  EXPECT_EQ(KIV_PeepEvents(&event, 1, KIV_EVENTACTION_ADD, 0, 0), 1);
  EXPECT_EQ(takeEvents().at(0).common.timestamp, 0xDEADBEEF);
}

TEST_F(Queue, RefusesBadArgumentsAndKeepsWhatItHas) {
  pushUser(7);
  KIV_Event event = {};
  EXPECT_FAILS(KIV_PushEvent(nullptr), -1, invalid("event"));
  EXPECT_FAILS(KIV_PeepEvents(nullptr, 1, KIV_EVENTACTION_ADD, 0, 0), -1, invalid("events"));
  EXPECT_FAILS(KIV_PeepEvents(nullptr, 0, KIV_EVENTACTION_ADD, 0, 0), 0, "");
  EXPECT_FAILS(KIV_PeepEvents(&event, 1, 3, KIV_FIRSTEVENT, KIV_LASTEVENT), -1, invalid("action"));
  KIV_AddEventWatch(nullptr, nullptr);
  KIV_FilterEvents(nullptr, nullptr);
  EXPECT_EQ(KIV_GetError(), invalid("callback"));
  pushUser(8);
  EXPECT_EQ(takeLines(), (Lines{"7", "8"}));
}

TEST_F(Queue, HoldsAtMost65535Events) {
  for (int i = 0; i < 65534; ++i) ASSERT_EQ(pushUser(i), 1);
  KIV_Event three[3] = {};
  // With 65534 events queued, one of the three fits. The result tells how many were added, and the
  // error is set all the same.
  EXPECT_FAILS(KIV_PeepEvents(three, 3, KIV_EVENTACTION_ADD, 0, 0), 1, "Event queue is full (65535 events)");
  EXPECT_FAILS(pushUser(-1), -1, "Event queue is full (65535 events)");
  EXPECT_EQ(count(), 65535);

  ASSERT_EQ(KIV_PeepEvents(three, 1, KIV_EVENTACTION_GET, KIV_FIRSTEVENT, KIV_LASTEVENT), 1);
  EXPECT_EQ(three[0].user.code, 0);
  EXPECT_EQ(pushUser(-1), 1);
}

TEST_F(Queue, NeedsMemoryOnlyToGrow) {
  pushUser(0);
  // Leaves one used entry behind, which the next push can take without allocating. The push after
  // that needs a new one and fails.
  takeEvents();
  const FailingAllocation no_memory(1, FailingAllocation::kFromThenOn);
  EXPECT_EQ(pushUser(1), 1);
  EXPECT_FAILS(pushUser(2), -1, "");
  EXPECT_EQ(takeLines(), Lines{"1"});
}

TEST_F(Queue, KeepsItsOwnCopyOfSystemMessages) {
  for (const uint32_t subsystem : {11, 22}) {
    KIV_SysWMMessage message = {.subsystem = subsystem};
    KIV_Event event = {.sys_wm = {KIV_SYSWMEVENT, 0, &message}};
    KIV_PushEvent(&event);
    // Changes the original after the push, so a queue that kept the pointer would hand out 0.
    message.subsystem = 0;
  }
  KIV_PostTypeOnlyEvent(KIV_SYSWMEVENT);  // Disabled by default.
  KIV_Event bare = events::blankEvent(KIV_SYSWMEVENT);
  KIV_PushEvent(&bare);

  KIV_Event got[4];
  ASSERT_EQ(KIV_PeepEvents(got, 4, KIV_EVENTACTION_GET, KIV_FIRSTEVENT, KIV_LASTEVENT), 3);
  KIV_SysWMMessage other = {};
  bare.sys_wm.msg = &other;
  for (int i = 0; i < 3; ++i) KIV_PushEvent(&bare);  // Reuses the entries.
  // The messages taken out must still be intact after the later pushes.
  EXPECT_EQ(got[0].sys_wm.msg->subsystem, 11U);
  EXPECT_EQ(got[1].sys_wm.msg->subsystem, 22U);
  EXPECT_EQ(got[2].sys_wm.msg, nullptr);
}

TEST_F(Queue, DisablingATypeFlushesItAndSilencesItsSenders) {
  KIV_PostTypeOnlyEvent(KIV_QUIT);
  pushUser(1);
  EXPECT_EQ(KIV_EventState(KIV_QUIT, KIV_DISABLE), 1);
  // Any state but enable and disable acts as a query, so 2 returns the current 0 and changes
  // nothing.
  EXPECT_EQ(KIV_EventState(KIV_QUIT, 2), 0);
  EXPECT_EQ(KIV_EventState(0x10000 + KIV_QUIT, KIV_QUERY), 0);
  EXPECT_EQ(KIV_EventState(KIV_APP_TERMINATING, KIV_QUERY), 1);
  EXPECT_FALSE(KIV_PostTypeOnlyEvent(KIV_QUIT));
  EXPECT_EQ(KIV_EventState(KIV_QUIT, KIV_ENABLE), 0);
  EXPECT_EQ(takeLines(), Lines{"1"});
}

TEST_F(Queue, HandsOutEachUserTypeOnceInTheProcess) {
  EXPECT_EQ(KIV_RegisterEvents(0), 0xFFFFFFFF);
  EXPECT_EQ(KIV_RegisterEvents(INT32_MAX), 0xFFFFFFFF);
  // Expects the very first user type, so nothing else in the process may register types before
  // this test.
  EXPECT_EQ(KIV_RegisterEvents(2), 0x8000U);
  KIV_Quit();
  // Numbering goes on after the restart. 0x8002 + 0x7FFD is 0xFFFF, so the last type handed out is
  // 0xFFFE and no more are left.
  EXPECT_EQ(KIV_RegisterEvents(0x7FFD), 0x8002U);
  EXPECT_EQ(KIV_RegisterEvents(1), 0xFFFFFFFF);
}

TEST_F(Queue, AStopForgetsEverything) {
  Lines seen;
  Observer watcher{"w", &seen};
  KIV_SetEventFilter(Observer::call, &watcher);
  watcher.add();
  for (int i = 0; i < 3; ++i) pushUser(i);
  KIV_EventState(KIV_QUIT, KIV_DISABLE);
  {
    const ScopedHint statistics("KIV_EVENT_QUEUE_STATISTICS", "1");
    CapturedLog log;
    KIV_QuitSubSystem(KIV_INIT_EVENTS);
    EXPECT_EQ(log.take(), Lines{"KIV EVENT QUEUE: Maximum events in-flight: 3"});
  }

  seen.clear();
  KIV_Event event;
  // The old filter and watcher are gone with the stop. The list was cleared, so an entry in it at
  // the end would mean that one of them survived.
  EXPECT_FAILS(pushUser(9), -1, "");
  EXPECT_FAILS(count(), -1, "");
  EXPECT_FAILS(KIV_WaitEvent(&event), 0, "The event system has been shut down");

  ASSERT_EQ(KIV_Init(KIV_INIT_EVENTS), 0);
  EXPECT_FALSE(KIV_GetEventFilter(nullptr, nullptr));
  EXPECT_TRUE(KIV_PostTypeOnlyEvent(KIV_QUIT));
  EXPECT_FALSE(KIV_EventState(KIV_TEXTINPUT, KIV_QUERY));
  EXPECT_EQ(takeLines(), Lines{"quit"});
  EXPECT_EQ(seen, Lines{});
}

TEST_F(Queue, TheFilterComesFirstAndWatchersMayRewrite) {
  Lines seen;
  Observer filter{"f", &seen, [](KIV_Event& event) { return event.user.code != 2; }};
  // Multiplies the code and returns 0. A watcher's result is ignored, so the event is queued
  // anyway, with the code 10.
  Observer a{"a", &seen, [](KIV_Event& event) { return event.user.code *= 10, 0; }};
  Observer b{"b", &seen};
  pushUser(0);
  a.add();
  b.add();
  // Setting a filter empties the queue without asking it, so the 0 pushed before is missing both
  // from seen and from the lines at the end.
  KIV_SetEventFilter(Observer::call, &filter);

  void* userdata = nullptr;
  EXPECT_TRUE(KIV_GetEventFilter(nullptr, &userdata));
  EXPECT_EQ(userdata, &filter);
  EXPECT_EQ(pushUser(1), 1);
  EXPECT_EQ(pushUser(2), 0);
  EXPECT_EQ(seen, (Lines{"f1", "a1", "b10", "f2"}));
  EXPECT_EQ(takeLines(), Lines{"10"});
}

TEST_F(Queue, WatchersMayPushAddAndDeleteDuringADispatch) {
  Lines seen;
  Observer a{"a", &seen}, b{"b", &seen}, c{"c", &seen}, late{"late", &seen};
  // The push inside starts a dispatch of its own, which already includes late. The outer one goes
  // on with c, skips the removed entries and leaves out late, which came after it began. Event 2
  // is queued before 1, because an event enters the queue after its watchers have run.
  a.then = [&](KIV_Event&) {
    a.remove();
    b.remove();
    b.remove();  // The second entry of b, not the marked one again.
    late.add();  // Moves the array.
    return pushUser(2);
  };
  // Adding b twice makes two entries, and each removal takes one.
  for (Observer* watcher : {&a, &b, &b, &c}) watcher->add();

  pushUser(1);
  pushUser(3);
  EXPECT_EQ(seen, (Lines{"a1", "c2", "late2", "c1", "c3", "late3"}));
  EXPECT_EQ(takeLines(), (Lines{"2", "1", "3"}));
}

TEST_F(Queue, AWatcherMayStopEvents) {
  Lines seen;
  Observer a{"a", &seen, [](KIV_Event&) { return KIV_QuitSubSystem(KIV_INIT_EVENTS), 0; }};
  Observer b{"b", &seen};
  a.add();
  b.add();
  // The stop in a ends the dispatch, so b is not called and the event is not queued.
  EXPECT_EQ(pushUser(1), -1);
  EXPECT_EQ(seen, Lines{"a1"});
}

TEST_F(Queue, FilteringSurvivesACallbackThatPushesAndFlushes) {
  for (int i = 0; i < 5; ++i) pushUser(i, i == 1 || i == 2 ? KIV_USEREVENT + 1 : KIV_USEREVENT);
  Lines seen;
  Observer callback{"", &seen, [](KIV_Event& event) {
                      const int code = event.user.code;
                      if (code == 1) KIV_FlushEvent(KIV_USEREVENT + 1);  // Itself and its successor.
                      pushUser(code + 10);
                      return code == 0 || code == 4;
                    }};
  // Event 1 flushes itself and 2, so 2 is never seen, and 3 is dropped by the result. Events
  // pushed on the way are kept without being passed to the callback; otherwise each would push
  // another.
  KIV_FilterEvents(Observer::call, &callback);
  EXPECT_EQ(seen, (Lines{"0", "1", "3", "4"}));
  EXPECT_EQ(takeLines(), (Lines{"0", "4", "10", "11", "13", "14"}));
}

TEST_F(Queue, EightPushersLoseAndReorderNothing) {
  constexpr int kThreads = 8;
  // All 32000 events fit below the limit of 65535, so no push can fail even if the reader falls
  // behind.
  constexpr int kEach = 4000;
  std::atomic<int> watched = 0;  // Each pusher runs the watcher itself, beside the others.
  const KIV_EventFilter tally = [](void* total, KIV_Event* event) {
    return *static_cast<std::atomic<int>*>(total) += event->type >= KIV_USEREVENT;
  };
  KIV_AddEventWatch(tally, &watched);

  std::vector<std::jthread> pushers;
  for (int thread = 0; thread < kThreads; ++thread) {
    pushers.emplace_back([thread] {
      for (int i = 0; i < kEach; ++i) ASSERT_EQ(pushUser(i, KIV_USEREVENT + thread), 1);
    });
  }
  std::array<int, kThreads> next{};
  int received = 0;
  EXPECT_TRUE(waitUntil([&] {
    for (KIV_Event event; KIV_PollEvent(&event); ++received) {
      // Each pusher has its own type and counts up, so a lost or swapped event breaks the sequence
      // of that type.
      EXPECT_EQ(event.user.code, next.at(event.type - KIV_USEREVENT)++);
    }
    return received == kThreads * kEach;
  }));
  // Joins the threads.
  pushers.clear();
  EXPECT_EQ(watched, kThreads * kEach);
  EXPECT_EQ(count(), 0);
}

TEST_F(Queue, PushesMayRaceWithStopsAndStarts) {
  std::atomic<int> attempts = 0;
  const std::jthread pusher([&](const std::stop_token& stop) {
    for (; !stop.stop_requested(); ++attempts) {
      KIV_PostTypeOnlyEvent(KIV_QUIT);
      KIV_FlushEvent(KIV_QUIT);
    }
  });
  for (int round = 0; round < 50; ++round) {
    KIV_AddEventWatch(dropAll, nullptr);
    // The capture takes the count as it is now, so each round waits for at least one new attempt
    // before it stops events.
    ASSERT_TRUE(waitUntil([&, before = attempts.load()] { return attempts > before; }));
    KIV_QuitSubSystem(KIV_INIT_EVENTS);
    // Certain to fail, since this thread alone starts events again.
    EXPECT_EQ(pushUser(0), -1);
    ASSERT_EQ(KIV_InitSubSystem(KIV_INIT_EVENTS), 0);
  }
}

TEST_F(Queue, ARemovedWatcherRunsNowhereOnceTheRemovalReturns) {
  struct Data {
    std::atomic<bool> inside = false;
    std::atomic<bool> freed = false;
  };
  auto* data = new Data;
  const KIV_EventFilter slow = [](void* userdata, KIV_Event*) {
    auto* self = static_cast<Data*>(userdata);
    self->inside = true;
    // Keeps the call busy for a while, so that the removal is likely to meet it inside.
    for (int i = 0; i < 1000; ++i) EXPECT_FALSE(self->freed.load());
    return 1;
  };
  KIV_AddEventWatch(slow, data);
  std::atomic<bool> stop = false;
  std::thread pusher([&] {
    while (!stop) pushUser(0);
  });
  ASSERT_TRUE(waitUntil([&] { return data->inside.load(); }));
  // Returns once the running call has ended, which is what makes the delete below possible.
  KIV_DelEventWatch(slow, data);
  data->freed = true;
  delete data;  // What the address sanitizer watches.
  stop = true;
  pusher.join();
}

// Each waits for the other's call to end, which it never would: the second removal gives up the wait.
TEST_F(Queue, TwoWatchersMayRemoveEachOtherFromTwoThreads) {
  static std::atomic<int> arrived = 0;
  // Static, so that the lambdas can name the array without a capture. They read it when called,
  // after both elements are set.
  static const KIV_EventFilter watchers[2] = {
      [](void*, KIV_Event* event) {
        if (event->type != KIV_USEREVENT) return 1;
        // Both calls must be under way before either removes the other, or there would be nothing
        // to wait for.
        ++arrived;
        while (arrived < 2) std::this_thread::yield();
        KIV_DelEventWatch(watchers[1], nullptr);
        return 1;
      },
      [](void*, KIV_Event* event) {
        if (event->type != KIV_USEREVENT + 1) return 1;
        ++arrived;
        while (arrived < 2) std::this_thread::yield();
        KIV_DelEventWatch(watchers[0], nullptr);
        return 1;
      },
  };
  KIV_AddEventWatch(watchers[0], nullptr);
  KIV_AddEventWatch(watchers[1], nullptr);
  std::thread first([] { pushUser(0, KIV_USEREVENT); });
  std::thread second([] { pushUser(0, KIV_USEREVENT + 1); });
  first.join();
  second.join();
  EXPECT_EQ(pushUser(0, KIV_USEREVENT), 1);
  // A watcher still registered for this type would have raised the count to 3.
  EXPECT_EQ(arrived, 2);
}

TEST(QueueStop, ALogOutputMayStopEventsDuringALoggedPush) {
  // Declared first and so destroyed last, after the hint is gone.
  const LeakCheck leaks;
  ASSERT_EQ(KIV_Init(KIV_INIT_EVENTS), 0);
  const ScopedHint logging("KIV_EVENT_LOGGING", "1");
  KIV_LogOutputFunction previous = nullptr;
  void* previous_userdata = nullptr;
  KIV_LogGetOutputFunction(&previous, &previous_userdata);
  // Logging the push calls this, so events stop in the middle of KIV_PushEvent's work.
  KIV_LogSetOutputFunction([](void*, int, KIV_LogPriority, const char*) { KIV_Quit(); }, nullptr);
  EXPECT_EQ(pushUser(7), -1);  // The stop dropped it.
  KIV_LogSetOutputFunction(previous, previous_userdata);

  ASSERT_EQ(KIV_Init(KIV_INIT_EVENTS), 0);
  EXPECT_EQ(count(), 0);
  KIV_Quit();
}

}  // namespace
}  // namespace kiv::test
