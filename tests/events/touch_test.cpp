#include "events/touch.h"

#include <atomic>
#include <thread>

#include "events/keyboard.h"
#include "events/mouse.h"
#include "fixture.h"

namespace kiv::test {
namespace {

constexpr KIV_TouchID kScreen = 5;

class Touch : public WithWindow {
 protected:
  void SetUp() override {
    WithWindow::SetUp();
    ASSERT_EQ(KIV_AddTouchDevice(kScreen, KIV_TOUCHDEVICE_DIRECT, "screen"), 1);
    KIV_EventState(KIV_MULTIGESTURE, KIV_DISABLE);
  }

  int down(KIV_FingerID finger, float x, float y) {
    return KIV_PostTouchContact(kScreen, finger, window, true, x, y, 1);
  }
  int up(KIV_FingerID finger) { return KIV_PostTouchContact(kScreen, finger, window, false, 9, 9, 0); }
  int move(KIV_FingerID finger, float x, float y, float pressure = 1) {
    return KIV_PostTouchMotion(kScreen, finger, window, x, y, pressure);
  }
};

TEST_F(Touch, KeepsAListOfDevices) {
  EXPECT_EQ(KIV_GetTouchDevice(0), KIV_MOUSE_TOUCHID);
  EXPECT_STREQ(KIV_GetTouchName(0), "mouse_input");
  EXPECT_EQ(KIV_AddTouchDevice(kScreen, 2, "again"), 1);
  EXPECT_EQ(KIV_AddTouchDevice(6, 2, nullptr), 2);

  KIV_RemoveTouchDevice(KIV_MOUSE_TOUCHID);
  EXPECT_EQ(KIV_GetNumTouchDevices(), 2);
  EXPECT_EQ(KIV_GetTouchDevice(0), 6);
  EXPECT_STREQ(KIV_GetTouchName(0), "");
  EXPECT_STREQ(KIV_GetTouchName(1), "screen");
  EXPECT_EQ(KIV_GetTouchDeviceType(6), 2);
}

TEST_F(Touch, RefusesWhatItDoesNotKnow) {
  EXPECT_FAILS(KIV_GetTouchDevice(-1), 0, "Unknown touch device index -1");
  EXPECT_FAILS(KIV_GetTouchName(2), nullptr, "Unknown touch device");
  EXPECT_FAILS(KIV_GetTouchFinger(kScreen, 0), nullptr, "Unknown touch finger");
  EXPECT_FAILS(KIV_GetTouchDeviceType(0x1FFFFFFFE), -1, "Unknown touch device id -2, cannot reset");

  device().ResetTouch = [](KIV_VideoDevice*) { KIV_AddTouchDevice(7, 0, ""); };
  EXPECT_FAILS(KIV_PostTouchContact(7, 0, window, true, 0, 0, 1), -1, "Unknown touch id 7, resetting");
  EXPECT_EQ(takeLines(), Lines{});
  EXPECT_EQ(KIV_PostTouchMotion(7, 0, nullptr, 0, 0, 1), 1);
}

TEST_F(Touch, MakesAConsistentStoryOfPatchyReports) {
  KIV_SetHint("KIV_TOUCH_MOUSE_EVENTS", "0");
  EXPECT_EQ(up(1), 0);
  EXPECT_EQ(move(1, 0.25, 0.5), 1);
  EXPECT_EQ(move(1, 0.25, 0.5), 0);
  EXPECT_EQ(down(1, 0.5, 0.5), 1);
  EXPECT_EQ(takeLines(), (Lines{"finger down 1 at 0.25,0.5", "finger up 1 at 0.25,0.5", "finger down 1 at 0.5,0.5"}));

  EXPECT_EQ(move(1, 0.5, 0.5, 0.25), 1);
  move(1, 0.75, 0.25, 0.25);
  EXPECT_THAT(takeEvents().at(1).touch_finger,
              testing::FieldsAre(KIV_FINGERMOTION, testing::_, kScreen, 1, 0.75, 0.25, 0.25, -0.25, 0.25, window->id));
}

TEST_F(Touch, FingerRecordsStayPut) {
  down(0, 0, 0);
  down(1, 0.5, 0.5);
  const KIV_Finger* finger = KIV_GetTouchFinger(kScreen, 1);
  up(0);
  for (int id = 2; id < 20; ++id) down(id, 0, 0);
  for (int id = 10; id < 20; ++id) KIV_AddTouchDevice(id, 0, "");
  move(1, 0.75, 0.5);
  EXPECT_EQ(KIV_GetNumTouchFingers(kScreen), 19);
  EXPECT_EQ(KIV_GetTouchFinger(kScreen, 0), finger);
  EXPECT_THAT(*finger, testing::FieldsAre(1, 0.75, 0.5, 1));

  const FailingAllocation no_memory(1);
  EXPECT_FAILS(down(20, 0, 0), 0, kOutOfMemory);
  EXPECT_EQ(KIV_GetNumTouchFingers(kScreen), 19);
}

TEST_F(Touch, TheFirstFingerActsAsTheMouse) {
  down(1, 1, 1);
  down(2, 0, 0);
  move(2, 0.1f, 0);
  move(1, 0.5, -3);
  up(1);
  move(2, 0.2f, 0);
  down(3, 0.25, 0.5);
  EXPECT_EQ(takeLines(KIV_MOUSEMOTION, KIV_MOUSEWHEEL),
            (Lines{"motion 99,49 by 0,0 (touch)", "button down 1 (touch)", "motion 50,0 by -49,-49 (touch)",
                   "button up 1 (touch)", "motion 25,25 by 0,0 (touch)", "button down 1 (touch)"}));
  EXPECT_EQ(KIV_GetNumTouchFingers(KIV_MOUSE_TOUCHID), 0);
}

TEST_F(Touch, ARemovedDeviceGivesUpTheMouse) {
  KIV_PostTouchContact(kScreen, 1, nullptr, true, 0, 0, 1);
  KIV_RemoveTouchDevice(kScreen);
  KIV_AddTouchDevice(kScreen, 0, "");
  down(2, 0, 0);
  EXPECT_TRUE(KIV_HasEvent(KIV_MOUSEBUTTONDOWN));
}

TEST_F(Touch, AWatcherMayRemoveTheDevice) {
  KIV_AddEventWatch(
      [](void*, KIV_Event* event) {
        if (event->type == KIV_FINGERUP) KIV_RemoveTouchDevice(kScreen);
        return 0;
      },
      nullptr);
  down(1, 0, 0);
  EXPECT_EQ(down(1, 0, 0), 0);
  EXPECT_EQ(KIV_GetNumTouchDevices(), 1);
}

TEST_F(Touch, InputMayArriveWhileTheApplicationReadsAndGrowsTheState) {
  constexpr int kRounds = 100;
  std::atomic<bool> done = false;
  const std::jthread platform([&] {
    for (int id = 100; id < 100 + kRounds; ++id) {
      KIV_AddTouchDevice(id, 0, "");
      down(id, 0.5, 0.5);
      move(id, 0.25, 0.5);
      if (id % 2) up(id);
      KIV_PostMouseButton(window, id, KIV_PRESSED, KIV_BUTTON_RIGHT);
      KIV_TypeAsciiCharacter('A');
      KIV_RemoveTouchDevice(id);
    }
    KIV_TLSCleanup();
    done = true;
  });

  const char record[512] = {};
  for (int round = 0; round < kRounds; ++round) {
    KIV_RWops* stream = KIV_RWFromConstMem(record, sizeof record);
    EXPECT_EQ(KIV_LoadDollarTemplates(-1, stream), 1);
    KIV_RWclose(stream);
    KIV_GetTouchFinger(kScreen, KIV_GetNumTouchFingers(kScreen) - 1);
    KIV_GetRelativeMouseState(nullptr, nullptr);
    KIV_GetModState();
    KIV_PollEvent(nullptr);
  }
  ASSERT_TRUE(waitUntil([&] { return done.load(); }));
  EXPECT_EQ(KIV_GetNumTouchFingers(kScreen), kRounds / 2);
}

}  // namespace
}  // namespace kiv::test
