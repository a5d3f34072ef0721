/*
 * Tests the queue that carries rumble reports to the pads on a thread of its own: what it accepts,
 * what it merges, and what happens to waiting reports when a pad closes, a driver is switched off
 * or the library quits. Most tests queue reports while output is held back, then let it run and
 * compare what reached the pad. The last one runs everything at once.
 */
#include "joystick/hidapi/rumble.h"

#include <thread>

#include "joystick/hidapi/device_list.h"
#include "joystick/hidapi/hidapi_test.h"

namespace kiv::test {
namespace {

class RumbleQueue : public testing::Test, public Bench {
 protected:
  // Opening the pad may write to it, so those reports are taken out first and each test sees just
  // its own.
  RumbleQueue() : Bench("Xbox360") { output(); }

  // The callback gets the address of finished, so the count shows how many queued reports were
  // done with, whether written or dropped.
  bool queueCounted(std::string_view report) {
    return hidapi::queueReport(
        device, hex(report), [](void* count) { ++*static_cast<int*>(count); }, &finished);
  }

  HIDAPI_Device& device = *hidapi::devices()[0];
  int finished = 0;
};

// The limit is tried from both sides: 128 bytes pass and 129 don't. The final check also shows
// that nothing of the refused reports reached the pad.
TEST_F(RumbleQueue, RefusesEmptyAndOversizedReports) {
  EXPECT_FAILS(HIDAPI_SendRumble(device, {}), -1, "Tried to send rumble with invalid size");
  EXPECT_FAILS(HIDAPI_SendRumble(device, Bytes(129)), -1, "Couldn't send rumble, size 129 is greater than 128");
  EXPECT_EQ(HIDAPI_SendRumble(device, Bytes(128)), 128);
  EXPECT_EQ(output(), Reports{Bytes(128)});
}

TEST_F(RumbleQueue, AStartThatFailsIsTriedAgain) {
  int failures = 0;
  // Each round stops the queue, then lets a later allocation fail: the first, the second and so
  // on. The loop ends when the start needs fewer allocations than that and the send succeeds.
  for (int result = -1; result < 0; failures += result < 0) {
    HIDAPI_QuitRumble();
    const FailingAllocation failing(failures + 1);
    result = HIDAPI_SendRumble(device, hex("01"));
  }
  EXPECT_GE(failures, 3) << "the semaphore, the thread and the request";
  EXPECT_EQ(output(), Reports{hex("01")});
}

TEST_F(RumbleQueue, ReplacesOnlyTheDevicesLastReportOfTheSameKind) {
  FakePad other(sample("Xbox360").script);
  scan();
  // "01 BB" replaces "01 AA", as both the first byte and the size agree. "02 DD 00" is longer than
  // "02 CC", so both stay. "01 EE" doesn't look past the 02 reports to "01 BB" and is queued anew.
  for (const char* report : {"01 AA", "01 BB", "02 CC", "02 DD 00", "01 EE"}) HIDAPI_SendRumble(device, hex(report));
  HIDAPI_SendRumble(*hidapi::devices()[1], hex("01 11"));
  // Replaces "01 EE" although the other pad's report was queued in between, since only this pad's
  // own last report counts.
  HIDAPI_SendRumble(device, hex("01 FF"));
  EXPECT_EQ(output(), (Reports{hex("01 BB"), hex("02 CC"), hex("02 DD 00"), hex("01 FF")}));
  EXPECT_EQ(other.takeWrites(), Reports{hex("01 11")});
}

// The callbacks must run even for reports that are never written, or whoever waits for them would
// wait for ever.
TEST_F(RumbleQueue, StoppingDropsWhatWaitsButRunsItsCallbacks) {
  stallOutput(1000);
  ASSERT_TRUE(queueCounted("01") && queueCounted("02"));
  KIV_Quit();
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(pad.takeWrites(), Reports{});
}

TEST_F(RumbleQueue, ClosingWaitsForTheLastRumbleButNotLong) {
  KIV_JoystickRumble(joystick, 0xFFFF, 0xFFFF, 1000);
  output();
  KIV_GameControllerClose(controller());
  // The stop report is there as soon as the close returns, without a call to output(), so the
  // close itself waited for it.
  EXPECT_EQ(pad.takeWrites(), Reports{hex("00 08", 8)});

  joystick = open();
  stallOutput(1000);
  KIV_JoystickRumble(joystick, 0xFFFF, 0xFFFF, 1000);
  const uint32_t start = KIV_GetTicks();
  KIV_GameControllerClose(controller());
  // With output stalled for 1000 ms, the close gives up after 30.
  EXPECT_EQ(KIV_GetTicks() - start, 30u);
}

TEST(Rumble, ADriverKeepsItsContextUntilItsCallbacksHaveRun) {
  Bench bench("XboxOne");
  bench.output();
  stallOutput(200);
  const uint32_t start = KIV_GetTicks();
  KIV_JoystickRumble(bench.joystick, 0xFFFF, 0xFFFF, 1000);
  // Switching the driver off makes the next update drop the pad while its rumble is still stalled.
  // That update must last until the callback has run, at least 200 ms, because the callback still
  // uses the driver's context.
  KIV_SetHint("KIV_JOYSTICK_HIDAPI_XBOX_ONE", "0");
  KIV_JoystickUpdate();
  EXPECT_GE(KIV_GetTicks() - start, 200u);
  EXPECT_EQ(hidapi::devices()[0]->pending_rumble, 0);
  EXPECT_EQ(bench.output(), Reports{}) << "the handle closes first";
}

// For the sanitizers: here nothing orders the rumble thread, the application and a thread that sets hints.
TEST(Rumble, PadsComeAndGoWhileRumbleAndHintsAreInFlight) {
  const Rig rig;
  unleashOutput();
  // Declared after the rig, so it is stopped and joined before the rig goes away.
  const std::jthread settings([](const std::stop_token& stop) {
    for (bool on = false; !stop.stop_requested(); on = !on) {
      for (const char* key : {"XBOX_ONE_HOME_LED", "XBOX_360_PLAYER_LED", "PS4_RUMBLE", "PS5_RUMBLE", "PS5_PLAYER_LED",
                              "WII_PLAYER_LED"}) {
        KIV_SetHint((std::string("KIV_JOYSTICK_HIDAPI_") + key).c_str(), on ? "1" : "0");
        std::this_thread::yield();
      }
    }
    KIV_TLSCleanup();  // A pad's hint callback may have left an error text on this thread.
  });
  for (int round = 0; round < 3; ++round) {
    for (const Sample& sample : samples()) {
      FakePad pad(sample.script);
      KIV_Joystick* joystick = rig.open();
      ASSERT_TRUE(joystick) << sample.label;
      for (uint16_t strength = 0x1000; strength < 0x5000; strength += 0x1000) {
        KIV_JoystickRumble(joystick, strength, strength, 100);
        pad.send(sample.active[0]);
        KIV_JoystickUpdate();
      }
      // Clears the pad's arrival, so that what is gathered below can be compared with departures
      // alone.
      takeEvents();
      // One dash for each joystick present. The comparison at the end thus catches a departure
      // that is missing or doubled, and a joystick that comes back.
      const std::string all_leave(KIV_NumJoysticks(), '-');
      pad.unplug();
      hidapi::requestScan();
      // The thread that sets hints may be delivering the joysticks' events, this one's among them: they come with
      // the next update at the latest.
      std::string seen;
      EXPECT_TRUE(waitUntil([&] {
        KIV_JoystickUpdate();
        seen += takeComingsAndGoings();
        return seen.size() >= all_leave.size();
      })) << sample.label;
      EXPECT_EQ(seen, all_leave) << sample.label;
      EXPECT_FALSE(KIV_JoystickGetAttached(joystick));
    }
  }
}

}  // namespace
}  // namespace kiv::test
