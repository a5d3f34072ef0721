/*
 * Drives the joystick interface through fake and virtual devices and compares the events and
 * driver calls that result. Tests post raw input, advance the clock or unplug, then read
 * takeEvents() for what the application sees and takeCalls() for what the driver was told. Both
 * start afresh after each reading, so the order of readings matters. open() leaves no arrival
 * events behind, whereas after plug() they still wait to be read.
 */
#include <atomic>
#include <climits>
#include <thread>

#include "rig.h"

namespace kiv::test {
namespace {

using joystick::Lock;
using Joystick = Rig;

TEST_F(Joystick, NumbersDevicesThroughTheDriversInOrder) {
  ASSERT_EQ(KIV_JoystickAttachVirtual(KIV_JOYSTICKTYPE_WHEEL, 1, 1, 0), 0);
  const KIV_JoystickID id = plug({.path = "/dev/pad"});
  EXPECT_EQ(KIV_NumJoysticks(), 2);
  // Indexes follow the order of the drivers, so the fake pad takes 0 although the virtual wheel
  // was there first. Instance ids follow arrival, hence id - 1 for the wheel.
  EXPECT_EQ(KIV_JoystickGetDeviceInstanceID(0), id);
  EXPECT_EQ(KIV_JoystickGetDeviceInstanceID(1), id - 1);
  EXPECT_STREQ(KIV_JoystickNameForIndex(1), "Virtual Wheel");
  EXPECT_STREQ(KIV_JoystickPathForIndex(0), "/dev/pad");
  EXPECT_EQ(KIV_JoystickGetDeviceVendor(0), 0x1234);
  EXPECT_EQ(KIV_JoystickGetDeviceProduct(0), 0x5678);
  EXPECT_FAILS(KIV_JoystickPathForIndex(1), nullptr, kUnsupported);
  EXPECT_FAILS(KIV_JoystickOpen(2), nullptr, "There are 2 joysticks available");
  EXPECT_FAILS(KIV_JoystickGetDeviceInstanceID(-1), -1, "There are 0 joysticks available");
}

TEST_F(Joystick, IsSharedUntilTheLastCloseAndRefusedAfterIt) {
  KIV_Joystick* joystick = open();
  EXPECT_EQ(KIV_JoystickOpen(0), joystick);
  // Two opens need two closes: this one leaves the pointer valid and tells the driver nothing. Of
  // the two further closes below, the first reaches the driver and the second has no effect.
  KIV_JoystickClose(joystick);
  EXPECT_EQ(KIV_JoystickFromInstanceID(KIV_JoystickInstanceID(joystick)), joystick);
  EXPECT_FAILS(KIV_JoystickGetAxis(joystick, 4), 0, "Joystick only has 4 axes");
  EXPECT_FAILS(KIV_JoystickGetButton(joystick, -1), 0, "Joystick only has 8 buttons");
  EXPECT_FAILS(KIV_JoystickGetHat(joystick, 1), 0, "Joystick only has 1 hats");
  EXPECT_FAILS(KIV_JoystickGetBall(joystick, 0, nullptr, nullptr), -1, "Joystick only has 0 balls");
  EXPECT_EQ(takeCalls(), Texts{});

  KIV_JoystickClose(joystick);
  KIV_JoystickClose(joystick);
  EXPECT_EQ(takeCalls(), Texts{"close"});
  EXPECT_FAILS(KIV_JoystickNumAxes(joystick), -1, invalid("joystick"));
  EXPECT_FAILS(KIV_JoystickName(joystick), nullptr, invalid("joystick"));
  EXPECT_FAILS(KIV_JoystickGetAttached(joystick), KIV_FALSE, invalid("joystick"));
  EXPECT_FAILS(KIV_JoystickRumble(joystick, 1, 1, 1), -1, invalid("joystick"));
}

TEST_F(Joystick, OpenPassesOnWhatTheDriverFinds) {
  // The button pressed during opening brings no event. The battery level is posted here and again
  // after opening, yet gives one event, since only a change counts.
  plug({.on_open = [](KIV_Joystick& joystick) {
    joystick.firmware_version = 7;
    KIV_PostJoystickBattery(&joystick, KIV_JOYSTICKPOWER_LOW);
    return joystick.serial.assign("S1") ? KIV_PostJoystickButton(&joystick, 0, 1) : -1;
  }});
  plug({.on_open = [](KIV_Joystick&) { return KIV_SetError("busy"); }});
  // Unplugs itself and still returns 0: success from the driver is not enough, the device must
  // also still exist afterwards.
  plug({.on_open = [](KIV_Joystick& joystick) { return unplug(joystick.instance_id), 0; }});
  takeEvents();

  KIV_Joystick* joystick = KIV_JoystickOpen(0);
  KIV_PostJoystickBattery(joystick, KIV_JOYSTICKPOWER_LOW);
  EXPECT_EQ(takeEvents(), Texts{"battery 1"});
  EXPECT_EQ(KIV_JoystickCurrentPowerLevel(joystick), KIV_JOYSTICKPOWER_LOW);
  EXPECT_STREQ(KIV_JoystickGetSerial(joystick), "S1");
  EXPECT_EQ(KIV_JoystickGetFirmwareVersion(joystick), 7);
  EXPECT_FAILS(KIV_JoystickOpen(1), nullptr, "busy");
  EXPECT_FAILS(KIV_JoystickOpen(2), nullptr, "No such device");
}

TEST_F(Joystick, AxisIsSilentUntilItReallyMoves) {
  // The first reading is taken as the rest position, except where zero is known to be it. Readings
  // 409 away from it stay silent; at 410 the rest value is sent first, then the new one. Once the
  // axis has moved, a change of 1 is reported. When -32768 is followed by 8190, the first is
  // discarded and 8190 becomes the rest position.
  const struct {
    const char* what;
    FakeDevice device;
    std::vector<int16_t> readings;
    Texts events;
    int16_t initial;
  } cases[] = {
      {"two axes rest at zero", {.axes = 2}, {1000}, {"axis 0 0", "axis 0 1000"}, 0},
      {"listed as resting at zero", {.guid = hidGuid(0x0e8f, 0x3013)}, {1000}, {"axis 0 0", "axis 0 1000"}, 0},
      {"jitter", {}, {1000, 1409, 591}, {}, 1000},
      {"motion", {}, {1000, 1300, 1410, 1410, 1411}, {"axis 0 1000", "axis 0 1410", "axis 0 1411"}, 1000},
      {"false end stop", {}, {-32768, 8190}, {}, 8190},
      {"true end stop", {}, {-32767, -8191}, {"axis 0 -32767", "axis 0 -8191"}, -32767},
  };
  for (const auto& [what, device, readings, events, initial] : cases) {
    KIV_Joystick* joystick = open(device);
    for (const int16_t reading : readings) KIV_PostJoystickAxis(joystick, 0, reading);
    EXPECT_EQ(takeEvents(), events) << what;
    int16_t state = 1;
    EXPECT_TRUE(KIV_JoystickGetAxisInitialState(joystick, 0, &state));
    EXPECT_EQ(state, initial) << what;
  }
}

TEST_F(Joystick, ReportsOnlyChangesOfInputsThatExist) {
  KIV_Joystick* joystick = open();
  EXPECT_EQ(KIV_PostJoystickButton(joystick, 7, 1), 1);
  EXPECT_EQ(KIV_PostJoystickButton(joystick, 7, 1), 0);
  KIV_PostJoystickButton(joystick, 8, 1);
  KIV_PostJoystickButton(joystick, 0, 2);
  KIV_PostJoystickHat(joystick, 0, 9);
  KIV_PostJoystickHat(joystick, 0, 9);
  KIV_PostJoystickHat(joystick, 1, 1);
  KIV_PostJoystickAxis(joystick, 4, 1);
  EXPECT_EQ(takeEvents(), (Texts{"down 7", "hat 0 9"}));

  EXPECT_EQ(KIV_JoystickEventState(KIV_DISABLE), KIV_DISABLE);
  // Disabled events do not freeze the state: 0 says that no event was sent, yet the button then
  // reads as pressed.
  EXPECT_EQ(KIV_PostJoystickButton(joystick, 1, 1), 0);
  EXPECT_EQ(KIV_JoystickGetButton(joystick, 1), 1);
  EXPECT_EQ(KIV_JoystickEventState(KIV_QUERY), KIV_DISABLE);
  KIV_EventState(KIV_JOYHATMOTION, KIV_ENABLE);
  EXPECT_EQ(KIV_JoystickEventState(KIV_QUERY), KIV_ENABLE);
}

TEST_F(Joystick, InTheBackgroundOnlyComesToRest) {
  // With two axes the rest position is zero, which the movements below are measured against. These
  // inputs are set before there is a window, while they are still accepted.
  KIV_Joystick* joystick = open({.axes = 2});
  KIV_AddJoystickTouchpad(joystick, 1);
  KIV_PostJoystickAxis(joystick, 0, 5000);
  KIV_PostJoystickButton(joystick, 0, 1);
  KIV_PostJoystickHat(joystick, 0, 1);
  KIV_PostJoystickTouchpad(joystick, 0, 0, 1, 0.5f, 0.5f, 1);

  const ScopedHint driver("KIV_VIDEODRIVER", "dummy");
  start(KIV_INIT_VIDEO);
  ASSERT_NE(KIV_CreateWindow("", 0, 0, 8, 8, KIV_WINDOW_HIDDEN), nullptr);
  ASSERT_EQ(KIV_GetKeyboardFocus(), nullptr);
  takeEvents();
  // Coming from 5000, 6000 leads away from rest and -100 crosses to the other side, so both are
  // dropped; 4000 and 0 lead back. Likewise presses are dropped and releases pass. The lift keeps
  // the last position, 0.5 and 0.5, not the posted zeros.
  for (const int16_t value : {6000, 4000, -100, 0}) KIV_PostJoystickAxis(joystick, 0, value);
  for (const uint8_t state : {1, 0}) {
    KIV_PostJoystickButton(joystick, state, state);
    KIV_PostJoystickHat(joystick, 0, 2 * state);
    KIV_PostJoystickTouchpad(joystick, 0, 0, state, 0, 0, 1);
  }
  EXPECT_EQ(takeEvents(), (Texts{"axis 0 4000", "axis 0 0", "up 0", "hat 0 0", "lift 0 0.5 0.5 0"}));

  const ScopedHint allowed("KIV_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1");
  KIV_PostJoystickButton(joystick, 1, 1);
  EXPECT_EQ(takeEvents(), Texts{"down 1"});
}

TEST_F(Joystick, RemovalReleasesEveryInputAndLeavesItOpen) {
  KIV_Joystick* joystick = open({.player = 2});
  KIV_AddJoystickTouchpad(joystick, 2);
  // The first reading sets the rest position, so removal sends axis 1 back to 100 and not to 0.
  KIV_PostJoystickAxis(joystick, 1, 100);
  KIV_PostJoystickAxis(joystick, 1, 9000);
  KIV_PostJoystickButton(joystick, 3, 1);
  KIV_PostJoystickHat(joystick, 0, 4);
  KIV_PostJoystickTouchpad(joystick, 0, 1, 1, 0.25f, 0.5f, 1);
  takeEvents();
  unplug(KIV_JoystickInstanceID(joystick));
  EXPECT_EQ(takeEvents(),
            (Texts{"axis 1 100", "up 3", "hat 0 0", "lift 1 0.25 0.5 0", "controller removed", "removed"}));
  EXPECT_FALSE(KIV_JoystickGetAttached(joystick));
  EXPECT_STREQ(KIV_JoystickName(joystick), "Fake Pad");
  EXPECT_EQ(KIV_JoystickGetPlayerIndex(joystick), -1);
}

TEST_F(Joystick, UnreadArrivalsFollowARemoval) {
  plug();
  const KIV_JoystickID middle = plug({.guid = hidGuid(1, 2)});
  plug({.guid = hidGuid(1, 3)});
  KIV_JoystickOpen(0);
  // The unread arrivals hold indexes that a removal makes stale. They are withdrawn and sent again
  // after it: the third device, once 2, is now announced as 1, and the arrival of the removed one
  // not at all.
  unplug(middle);
  EXPECT_EQ(takeEvents(), (Texts{"controller removed", "removed", "added 0", "added 1", "controller added 1"}));
}

TEST_F(Joystick, PlayerIndexesGoToControllersAndDisplaceEachOther) {
  KIV_Joystick* plain = open();
  KIV_Joystick* first = open({.guid = hidGuid(1, 2)});
  KIV_Joystick* insistent = open({.player = 0});
  KIV_Joystick* slotted = open({.slot = 5, .player = 6});
  const auto players = [&] {
    return std::vector{KIV_JoystickGetPlayerIndex(plain), KIV_JoystickGetPlayerIndex(first),
                       KIV_JoystickGetPlayerIndex(insistent), KIV_JoystickGetDevicePlayerIndex(3)};
  };
  // Without a request only controllers get a number, so plain has -1. The driver's wish for 0
  // pushes first on to 1, and slot 5 outranks the driver's 6.
  EXPECT_EQ(players(), (std::vector{-1, 1, 0, 5}));

  KIV_JoystickSetPlayerIndex(insistent, 1);
  KIV_JoystickSetPlayerIndex(insistent, 1);
  KIV_JoystickSetPlayerIndex(slotted, -1);
  EXPECT_EQ(takeCalls(), (Texts{"device 2 is player 1", "device 1 is player 0", "device 3 is player -1"}));
  EXPECT_EQ(KIV_JoystickFromPlayerIndex(0), first);
  EXPECT_EQ(KIV_JoystickFromPlayerIndex(-1), nullptr);

  KIV_JoystickSetPlayerIndex(plain, (1 << 29) - 1);
  // The largest index accepted is 2^29 - 1, or 536870911. Beyond it the call fails and first keeps
  // its 0.
  for (const int too_large : {1 << 29, INT_MAX}) {
    EXPECT_FAILS((KIV_JoystickSetPlayerIndex(first, too_large), 0), 0, kOutOfMemory);
  }
  EXPECT_EQ(players(), (std::vector{(1 << 29) - 1, 0, 1, -1}));
}

TEST_F(Joystick, RumbleIsRepeatedUntilItExpires) {
  advanceClock(UINT32_MAX - 3000);  // The ticks wrap on the way.
  KIV_Joystick* joystick = open();
  EXPECT_EQ(KIV_JoystickRumble(joystick, 1, 2, 1000), 0);
  // Equal strengths are not sent to the driver again; only the end moves, so the rumble outlives
  // its first 1000 ms. It is repeated at 2000 ms and still at 65534 ms, while the triggers are not
  // repeated and are stopped once their 5000 ms are over.
  EXPECT_EQ(KIV_JoystickRumble(joystick, 1, 2, 70000), 0);
  EXPECT_EQ(KIV_JoystickRumbleTriggers(joystick, 3, 4, 5000), 0);
  updateAfter(1999);
  EXPECT_EQ(takeCalls(), (Texts{"rumble 1 2", "triggers 3 4"}));
  updateAfter(1);
  EXPECT_EQ(takeCalls(), Texts{"rumble 1 2"});
  updateAfter(65534 - 2000);
  EXPECT_EQ(takeCalls(), (Texts{"rumble 1 2", "triggers 0 0"}));
  updateAfter(1);
  updateAfter(5000);
  EXPECT_EQ(takeCalls(), Texts{"rumble 0 0"});
}

TEST_F(Joystick, CloseStopsTimedRumbleOnly) {
  KIV_Joystick* joystick = open();
  // A duration of 0 sets no end: this rumble is neither repeated nor stopped on closing. The
  // triggers have 40000 ms left, so they are stopped before the driver closes the device.
  KIV_JoystickRumble(joystick, 1, 1, 0);
  KIV_JoystickRumbleTriggers(joystick, 2, 2, 100000);
  updateAfter(60000);
  KIV_JoystickClose(joystick);
  EXPECT_EQ(takeCalls(), (Texts{"rumble 1 1", "triggers 2 2", "triggers 0 0", "close"}));
}

TEST_F(Joystick, OutputsAreSparedOnlyAfterASuccess) {
  KIV_Joystick* joystick = open();
  fake.broken = true;
  // A failed value is not remembered as sent, so the second attempt reaches the driver again.
  // Rumble 0 0 succeeds even while the driver is broken, because that is already the current state
  // and the driver is not asked.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_FAILS(KIV_JoystickSetLED(joystick, 1, 2, 3), -1, "broken");
    EXPECT_FAILS(KIV_JoystickRumble(joystick, 1, 1, 10), -1, "broken");
  }
  EXPECT_EQ(KIV_JoystickRumble(joystick, 0, 0, 10), 0);
  fake = {.devices = fake.devices};

  // The same colour is sent at 0 ms, spared at 4999 and sent again at 5000; a new colour goes out
  // at once.
  for (const uint64_t wait : {0, 4999, 1}) {
    advanceClock(wait);
    EXPECT_EQ(KIV_JoystickSetLED(joystick, 0, 0, 0), 0);
  }
  KIV_JoystickSetLED(joystick, 0, 0, 1);
  EXPECT_EQ(takeCalls(), (Texts{"led 0 0 0", "led 0 0 0", "led 0 0 1"}));
}

TEST_F(Joystick, WatcherMayCloseItInTheMiddleOfAReport) {
  KIV_Joystick* joystick = open({.axes = 2});
  const Watcher closer(KIV_JOYAXISMOTION, [&] { KIV_JoystickClose(joystick); });
  // Holding the lock delays the watcher until the unlock. Two axis events then wait for it, yet
  // the driver sees one close.
  KIV_LockJoysticks();
  KIV_PostJoystickAxis(joystick, 0, 1000);
  KIV_UnlockJoysticks();
  EXPECT_EQ(takeEvents(), (Texts{"axis 0 0", "axis 0 1000"}));  // Both were gathered before the watchers ran.
  EXPECT_EQ(takeCalls(), Texts{"close"});
}

TEST_F(Joystick, StopsOnceAndReleasesEventsOnce) {
  start(KIV_INIT_JOYSTICK | KIV_INIT_EVENTS);
  KIV_Joystick* joystick = open();
  KIV_JoystickOpen(0);
  // The joystick is still open twice, but stopping closes it at the driver once. Events stay up
  // because the test started them itself.
  KIV_QuitSubSystem(KIV_INIT_GAMECONTROLLER | KIV_INIT_JOYSTICK);
  EXPECT_EQ(takeCalls(), (Texts{"close", "quit"}));
  EXPECT_EQ(KIV_WasInit(0), KIV_INIT_EVENTS);
  EXPECT_EQ(KIV_JoystickNumAxes(joystick), -1);

  start(KIV_INIT_JOYSTICK | KIV_INIT_GAMECONTROLLER);
  KIV_Quit();
  EXPECT_EQ(takeCalls(), Texts{"quit"});
}

TEST_F(Joystick, IdleUpdateAllocatesNothing) {
  open({.guid = hidGuid(1, 2)});
  ASSERT_NE(KIV_GameControllerOpen(KIV_JoystickAttachVirtual(KIV_JOYSTICKTYPE_GAMECONTROLLER, 6, 15, 1)), nullptr);
  // Lets one-time allocations happen before the counting begins.
  updateAfter(1);
  const AllocationCounter allocations;
  for (int i = 0; i < 10; ++i) updateAfter(1000);
  EXPECT_EQ(allocations.count(), 0);
}

TEST_F(Joystick, LockKnowsItsOwnerAndCanBeGivenUpWhole) {
  // Waits for ever if the lock is still held, so a failure here shows as a hang.
  const auto take_elsewhere = [] { std::thread([] { const Lock lock; }).join(); };
  {
    const Lock outer;
    const Lock inner;
    std::thread([] {
      EXPECT_FALSE(KIV_JoysticksLocked());
      KIV_UnlockJoysticks();  // Not its to give up.
    }).join();
    {
      // Gives up both levels at once, without which the other thread could not get in, and takes
      // the lock back at the end of the block.
      const joystick::Unlocked unlocked;
      EXPECT_FALSE(KIV_JoysticksLocked());
      take_elsewhere();
    }
    EXPECT_TRUE(KIV_JoysticksLocked());
  }
  take_elsewhere();
}

TEST_F(Joystick, OtherThreadsMayCallAcrossStartsAndStops) {
  std::atomic<bool> done = false;
  std::atomic<int> rounds = 0;
  std::thread visitor([&] {
    for (; !done; ++rounds) {
      const KIV_JoystickID id = plug({.guid = hidGuid(1, 2)});
      KIV_GameControllerClose(KIV_GameControllerOpen(0));
      unplug(id);
    }
    KIV_TLSCleanup();
  });
  start(KIV_INIT_EVENTS);
  // Goes on until there have been 20 cycles here and 20 rounds of the visitor, so that neither
  // side finishes before the other has really run.
  for (int cycle = 0; cycle < 20 || rounds < 20; ++cycle) {
    KIV_QuitSubSystem(KIV_INIT_GAMECONTROLLER);
    start();
    KIV_PumpEvents();
    takeEvents();
  }
  done = true;
  visitor.join();
  EXPECT_EQ(KIV_NumJoysticks(), 0);
}

}  // namespace
}  // namespace kiv::test
