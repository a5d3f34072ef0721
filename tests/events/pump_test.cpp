/*
 * Checks what a pump does, where a round of polls ends, how signals become quit events and how
 * waiting works with and without the driver's help. Device updates are replaced by counters, so a
 * test can tell which devices a pump has updated and how often. In the wait tests the fake driver
 * functions push the events that end the wait, or block until another thread does.
 */
#include <atomic>
#include <csignal>
#include <thread>

#include "fixture.h"

namespace {
int joystick_updates = 0;
int sensor_updates = 0;
}  // namespace

// The linker's --wrap option sends calls of KIV_JoystickUpdate here. The C linkage keeps the name
// unmangled, as the option needs it to match.
extern "C" void __wrap_KIV_JoystickUpdate() { ++joystick_updates; }
extern "C" void __wrap_KIV_SensorUpdate() { ++sensor_updates; }

namespace kiv::test {
namespace {

using Pump = WithEvents;
using Wait = WithWindow;

std::string updatedByAPump() {
  joystick_updates = sensor_updates = 0;
  KIV_PumpEvents();
  return std::string(joystick_updates ? "J" : "") + (sensor_updates ? "S" : "");
}

TEST_F(Pump, UpdatesDevicesWhileTheirEventsAreWanted) {
  EXPECT_EQ(updatedByAPump(), "JS");
  {
    const ScopedHint joysticks("KIV_AUTO_UPDATE_JOYSTICKS", "0");
    EXPECT_EQ(updatedByAPump(), "S");
    const ScopedHint sensors("KIV_AUTO_UPDATE_SENSORS", "0");
    EXPECT_EQ(updatedByAPump(), "");
  }
  // Stops one short of the last joystick type: a single wanted type is enough to keep the updates
  // going.
  for (KIV_EventType type = KIV_JOYAXISMOTION; type < KIV_JOYBATTERYUPDATED; ++type) KIV_EventState(type, KIV_DISABLE);
  KIV_EventState(KIV_SENSORUPDATE, KIV_DISABLE);
  EXPECT_EQ(updatedByAPump(), "J");
  KIV_EventState(KIV_JOYBATTERYUPDATED, KIV_DISABLE);
  KIV_EventState(KIV_SENSORUPDATE, KIV_ENABLE);
  EXPECT_EQ(updatedByAPump(), "S");
}

// Answers every event with another one, for up to ten polls.
int pollAndPushBack() {
  int polled = 0;
  for (KIV_Event event; polled < 10 && KIV_PollEvent(&event); ++polled) pushUser(event.user.code);
  return polled;
}

// The first poll pumps and puts a sentinel behind the two events. What is pushed back lands behind
// the sentinel, so the third poll meets it and returns 0.
TEST_F(Pump, ARoundOfPollsPumpsOnceAndEnds) {
  pushUser(1);
  pushUser(2);
  joystick_updates = 0;
  EXPECT_EQ(pollAndPushBack(), 2);
  EXPECT_EQ(pollAndPushBack(), 2);
  EXPECT_EQ(joystick_updates, 2);

  const ScopedHint no_sentinel("KIV_POLL_SENTINEL", "0");
  EXPECT_EQ(pollAndPushBack(), 10);
  // Without a sentinel each of the ten polls pumps: 2 + 10.
  EXPECT_EQ(joystick_updates, 12);
}

TEST_F(Pump, APollWithoutABufferTakesNothingButTheSentinel) {
  EXPECT_EQ(KIV_PollEvent(nullptr), 0);
  pushUser(1);
  EXPECT_EQ(KIV_PollEvent(nullptr), 1);
  EXPECT_EQ(KIV_PollEvent(nullptr), 1);
  EXPECT_FALSE(KIV_HasEvent(KIV_POLL_SENTINEL_EVENT));

  KIV_Event event;
  EXPECT_EQ(KIV_PollEvent(&event), 1);
  pushUser(2);
  // This takes the sentinel left by the poll before, so it returns 0 although an event waits.
  EXPECT_EQ(KIV_PollEvent(nullptr), 0);
  EXPECT_EQ(KIV_WaitEvent(nullptr), 1);
  EXPECT_EQ(takeLines(), Lines{"2"});
}

TEST_F(Pump, OnlyTheLastSentinelEndsARound) {
  for (const int code : {1, 2}) {
    KIV_PostTypeOnlyEvent(KIV_POLL_SENTINEL_EVENT);
    pushUser(code);
  }
  KIV_Event events[4];
  EXPECT_EQ(KIV_PeepEvents(events, 4, KIV_EVENTACTION_PEEK, KIV_FIRSTEVENT, KIV_LASTEVENT), 2);
  // Of the queue sentinel, 1, sentinel, 2 the first sentinel no longer counts, which leaves three
  // entries. KIV_PeepEvents above shows neither sentinel.
  EXPECT_EQ(KIV_AccessEventQueue(events, 4, KIV_EVENTACTION_PEEK, KIV_FIRSTEVENT, KIV_LASTEVENT, true), 3);
  EXPECT_EQ(events[1].type, KIV_POLL_SENTINEL_EVENT);
  EXPECT_EQ(pollAndPushBack(), 1);
  EXPECT_EQ(takeLines(), (Lines{"2", "1"}));
}

TEST_F(Pump, TurnsTerminationSignalsIntoQuit) {
  for (const int number : {SIGTERM, SIGTERM}) {
    std::raise(number);
    // The signal alone queues nothing; the next pump does, and just once.
    EXPECT_EQ(takeLines(), Lines{});
    KIV_PumpEvents();
    KIV_PumpEvents();
    EXPECT_EQ(takeLines(), Lines{"quit"});
  }
  KIV_Quit();
  // std::signal returns the handler it replaces, so this checks that the default is back and also
  // installs SIG_IGN. The next start must leave that in place, as it is not the default.
  EXPECT_EQ(std::signal(SIGTERM, SIG_IGN), SIG_DFL);

  std::signal(SIGINT, SIG_DFL);
  KIV_Init(KIV_INIT_EVENTS);
  std::raise(SIGINT);
  KIV_Quit();
  EXPECT_EQ(std::signal(SIGTERM, SIG_DFL), SIG_IGN);

  const ScopedHint hands_off("KIV_NO_SIGNAL_HANDLERS", "1");
  KIV_Init(KIV_INIT_EVENTS);
  EXPECT_EQ(std::signal(SIGINT, SIG_DFL), SIG_DFL);
  KIV_PumpEvents();
  EXPECT_EQ(takeLines(), Lines{"quit"});  // The one from before the restart.
}

TEST_F(Wait, PollsTheDriverUntilAnEventOrTheDeadline) {
  KIV_Event event;
  const uint32_t start = KIV_GetTicks();
  EXPECT_EQ(KIV_WaitEventTimeout(&event, 5), 0);
  EXPECT_GE(KIV_GetTicks() - start, 5U);

  device().PumpEvents = [](KIV_VideoDevice*) {
    calls.emplace_back("pump");
    if (calls.size() == 4) pushUser(4);
  };
  ASSERT_EQ(KIV_WaitEventTimeout(&event, -7), 1);
  EXPECT_EQ(event.user.code, 4);
}

TEST_F(Wait, APushWakesADriverThatBlocks) {
  // Static, because the fakes become plain function pointers and cannot capture locals.
  static std::atomic<bool> blocked;
  static std::atomic<KIV_Window*> woken;
  device().SendWakeupEvent = [](KIV_VideoDevice*, KIV_Window* target) { woken = target; };
  device().WaitEventTimeout = [](KIV_VideoDevice*, int timeout) -> int {
    EXPECT_EQ(timeout, -1);
    blocked = true;
    return waitUntil([] { return woken != nullptr; });
  };
  // Waits until the driver blocks, so that the push has somebody to wake.
  const std::jthread pusher([] {
    ASSERT_TRUE(waitUntil([] { return blocked.load(); }));
    pushUser(5);
  });

  KIV_Event event;
  ASSERT_EQ(KIV_WaitEvent(&event), 1);
  EXPECT_EQ(event.user.code, 5);
  // Also clears the record, so that a wakeup for the next push, when nobody waits, would show.
  EXPECT_EQ(woken.exchange(nullptr), window);
  pushUser(6);
  EXPECT_EQ(woken, nullptr);
}

TEST_F(Wait, FollowsTheDriversAnswer) {
  static int answer;
  device().SendWakeupEvent = [](KIV_VideoDevice*, KIV_Window*) {};
  device().WaitEventTimeout = [](KIV_VideoDevice*, int timeout) {
    // The time left may have shrunk a little by now, so a long one has no exact text.
    calls.push_back(timeout > 3000 ? "long" : std::to_string(timeout));
    if (answer < 0 || calls.size() == 2) pushUser(1);
    return answer;
  };
  KIV_Event event;
  EXPECT_EQ(KIV_WaitEventTimeout(&event, 1000000), 0);
  EXPECT_EQ(takeCalls(), Lines{"long"});

  answer = -1;  // Falls back on polling.
  EXPECT_EQ(KIV_WaitEvent(&event), 1);
  EXPECT_EQ(takeCalls(), Lines{"-1"});

  answer = 0;  // Waits in slices, so as to notice new joysticks.
  const ScopedHint no_arrival("KIV_ACCELEROMETER_AS_JOYSTICK", "0");
  ASSERT_EQ(KIV_Init(KIV_INIT_JOYSTICK), 0);
  EXPECT_EQ(KIV_WaitEvent(&event), 1);
  EXPECT_EQ(takeCalls(), (Lines{"3000", "3000"}));
}

}  // namespace
}  // namespace kiv::test
