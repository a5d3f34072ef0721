/*
 * Moves the pointer, presses buttons and turns the wheel in a window of 100 by 50, and checks the
 * events and the state that follow. Each test starts with the pointer at 10,10 and an empty queue,
 * so expected positions and deltas count from there. Tests that involve the driver put fakes into
 * hooks, the library's own mouse record. These note their calls in calls, so the order of requests
 * can be checked as well.
 */
#include "events/mouse.h"

#include <cmath>

#include "events/keyboard.h"
#include "fixture.h"

namespace kiv::test {
namespace {

class Mouse : public WithWindow {
 protected:
  // The base class comes first, since moveTo needs its window. Touch events are off because the
  // left button would otherwise add finger events to the expected lines.
  void SetUp() override {
    WithWindow::SetUp();
    KIV_SetHint("KIV_MOUSE_TOUCH_EVENTS", "0");
    moveTo(10, 10);
    takeEvents();
  }

  bool moveTo(int x, int y) { return KIV_PostMouseMotion(window, 0, false, x, y); }
  bool moveBy(int x, int y) { return KIV_PostMouseMotion(window, 0, true, x, y); }
  bool button(uint8_t state, int number = KIV_BUTTON_LEFT, uint32_t id = 0) {
    return KIV_PostMouseButton(window, id, state, number);
  }

  // The count of both the press and the release.
  int click() {
    button(KIV_PRESSED);
    button(KIV_RELEASED);
    const auto events = takeEvents(KIV_MOUSEBUTTONDOWN, KIV_MOUSEBUTTONUP);
    EXPECT_EQ(events.at(0).mouse_button.clicks, events.at(1).mouse_button.clicks);
    return events.at(0).mouse_button.clicks;
  }

  // Notes the request and posts no motion in return. A test that needs the driver's echo sends it
  // with moveTo.
  static void fakeWarp() {
    hooks.WarpMouse = [](KIV_Window*, int x, int y) { calls.push_back("warp " + pair(x, y)); };
  }
  static void fakeRelativeMode() {
    hooks.SetRelativeMouseMode = [](KIV_Bool on) { return calls.emplace_back(on ? "relative" : "absolute"), 0; };
  }
  static void fakeCapture() {
    hooks.CaptureMouse = [](KIV_Window* target) { return calls.emplace_back(target ? "capture" : "release"), 0; };
  }

  // Bound before any test runs, so it relies on the record keeping one address.
  static inline KIV_MouseRecord& hooks = *KIV_GetMouseRecord();
};

TEST_F(Mouse, ReportsPositionAndMovement) {
  EXPECT_FALSE(moveTo(10, 10));
  EXPECT_FALSE(moveBy(0, 0));
  moveTo(13, 9);
  // The position stops at the window's edge, 13 + 500 becoming 99, but the delta stays 500.
  moveBy(500, 1);
  moveBy(-1, 0);
  EXPECT_EQ(takeLines(), (Lines{"motion 13,9 by 3,-1", "motion 99,10 by 500,1", "motion 98,10 by -1,0"}));

  int x = 0, y = 0;
  KIV_GetGlobalMouseState(&x, &y);
  EXPECT_EQ(pair(x, y), "98,10");
  KIV_GetRelativeMouseState(&x, nullptr);
  // The sum of the deltas since the last call, 3 + 500 - 1, not the distance covered. Reading it
  // sets it back to zero.
  EXPECT_EQ(x, 502);
  KIV_GetRelativeMouseState(&x, nullptr);
  EXPECT_EQ(x, 0);

  for (int i = 0; i < 2; ++i) moveBy(INT32_MAX, INT32_MIN);
  KIV_GetMouseState(&x, &y);
  EXPECT_EQ(pair(x, y), "99,0");
}

TEST_F(Mouse, FocusFollowsThePointer) {
  EXPECT_FALSE(moveTo(-1, 5));
  EXPECT_EQ(KIV_GetMouseFocus(), nullptr);
  // Still outside, so nothing is posted. The first motion after the pointer enters has no delta,
  // which avoids a jump from where it left.
  moveTo(100, 5);
  moveTo(99, 49);
  EXPECT_EQ(takeLines(), (Lines{"motion 0,5 by -11,-5", "leave", "enter", "motion 99,49 by 0,0"}));
}

TEST_F(Mouse, StaysInTheWindowsMouseRectangle) {
  const KIV_Rect rect = {10, 10, 20, 200};
  KIV_SetWindowMouseRect(window, &rect);
  moveTo(0, 0);
  // The delta counts from the position asked for before, 0,0, not from the clamped 10,10. The
  // rectangle ends at 10 + 20 - 1 = 29.
  moveTo(90, 45);
  EXPECT_EQ(takeLines(), (Lines{"motion 10,10 by -10,-10", "motion 29,45 by 90,45"}));
}

TEST_F(Mouse, ScalingCarriesFractionsUntilItReverses) {
  const ScopedHint half("KIV_MOUSE_NORMAL_SPEED_SCALE", "0.5");
  // Half steps add up: 0.5 posts nothing, 1.0 posts a step, and 0.5 is left over. The reversal
  // drops that rest, so two steps back make a whole -1. With the rest kept they would end at -0.5.
  for (const int step : {1, 1, 1, -1, -1}) moveBy(step, 0);
  EXPECT_EQ(takeLines(), (Lines{"motion 11,10 by 1,0", "motion 10,10 by -1,0"}));
}

TEST_F(Mouse, RelativeModeHasItsOwnScales) {
  fakeRelativeMode();
  ASSERT_EQ(KIV_SetRelativeMouseMode(KIV_TRUE), 0);
  const auto scaled = [&](int step) {
    moveBy(step, 0);
    return takeEvents().at(0).mouse_motion.xrel;
  };
  const ScopedHint normal("KIV_MOUSE_NORMAL_SPEED_SCALE", "9");
  const ScopedHint system("KIV_MOUSE_RELATIVE_SYSTEM_SCALE", "1");
  EXPECT_EQ(scaled(4), 4);

  CapturedLog log;
  // Pairs of speed and scale. Speed 4 lies halfway between 2 and 6, so its scale is halfway
  // between 1 and 3, and 4 * 2 is 8. Below the first pair and above the last the scale stays at
  // the end value.
  ASSERT_TRUE(hooks.system_scale.append(std::array{2.0f, 1.0f, 6.0f, 3.0f}));
  EXPECT_EQ(scaled(4), 8);
  EXPECT_EQ(log.take(), Lines{"speed = 4.00, scale = 2.00"});
  EXPECT_EQ(scaled(1), 1);
  EXPECT_EQ(scaled(-10), -30);
  const ScopedHint relative("KIV_MOUSE_RELATIVE_SPEED_SCALE", "5");
  // The hint replaces the table: 4 * 5 is 20, without the table's factor of 2.
  EXPECT_EQ(scaled(4), 20);
}

TEST_F(Mouse, TheWheelCarriesFractionsUntilItReverses) {
  EXPECT_FALSE(KIV_PostMouseWheel(window, 0, 0, 0, 0));
  // The third 0.4 brings the sum to 1.2 and posts 1. The reversal drops the 0.6 gathered by then,
  // so -0.75 and -0.25 make -1. NAN must not stick in the sum, or the last 1.0 would be lost.
  for (const float amount : {0.4f, 0.4f, 0.4f, 0.4f, -0.75f, -0.25f, NAN, 1.0f})
    KIV_PostMouseWheel(window, 0, 0, amount, 0);
  std::vector<int> steps;
  for (const KIV_Event& event : takeEvents()) steps.push_back(event.mouse_wheel.y);
  EXPECT_THAT(steps, testing::ElementsAre(0, 0, 1, 0, 0, -1, 0, 1));

  KIV_PostMouseWheel(nullptr, 7, 2.5f, 0, KIV_MOUSEWHEEL_FLIPPED);
  EXPECT_THAT(takeEvents().at(0).mouse_wheel,
              testing::FieldsAre(KIV_MOUSEWHEEL, testing::_, window->id, 7, 2, 0, 1, 2.5f, 0, 10, 10));
}

TEST_F(Mouse, EachSourceHasItsOwnButtons) {
  EXPECT_TRUE(button(KIV_PRESSED));
  EXPECT_FALSE(button(KIV_PRESSED));
  EXPECT_FALSE(button(KIV_RELEASED, KIV_BUTTON_LEFT, 1));
  EXPECT_TRUE(button(KIV_PRESSED, 32, 1));
  // Number 257 would pass for button 1 if it were cut to eight bits.
  for (const int number : {0, 33, -1, 257}) EXPECT_FALSE(button(KIV_PRESSED, number, 2));
  EXPECT_FALSE(button(2));
  // The state merges the sources: bit 0 is the left button of one, bit 31 is button 32 of the
  // other.
  EXPECT_EQ(KIV_GetMouseState(nullptr, nullptr), 0x80000001);
  EXPECT_EQ(takeLines(), (Lines{"button down 1", "button down 32"}));
}

TEST_F(Mouse, CountsClicksThatAreCloseInTimeAndPlace) {
  KIV_SetHint("KIV_MOUSE_DOUBLE_CLICK_TIME", "1000000");
  EXPECT_EQ(click(), 1);
  // A distance of 32 on each axis still counts as the same place, while 33 starts a new count.
  moveBy(32, 32);
  EXPECT_EQ(click(), 2);
  moveBy(33, 0);
  EXPECT_EQ(click(), 1);
  for (int i = 0; i < 300; ++i) click();
  // The count stops at 255. Cut to eight bits, 302 clicks would show as 46.
  EXPECT_EQ(click(), 255);

  KIV_SetHint("KIV_MOUSE_DOUBLE_CLICK_TIME", "2");
  ASSERT_TRUE(waitUntil([start = KIV_GetTicks()] { return KIV_GetTicks() - start >= 2; }));
  EXPECT_EQ(click(), 1);
  KIV_PostMouseButtonClicks(window, 0, KIV_PRESSED, KIV_BUTTON_LEFT, 999);
  EXPECT_EQ(takeEvents().back().mouse_button.clicks, 255);
}

TEST_F(Mouse, TheLeftButtonPlaysAFinger) {
  KIV_SetHint("KIV_MOUSE_TOUCH_EVENTS", "1");
  button(KIV_PRESSED, KIV_BUTTON_RIGHT);
  button(KIV_PRESSED);
  moveTo(50, 25);
  button(KIV_RELEASED);
  moveTo(51, 25);
  EXPECT_EQ(takeLines(),
            (Lines{"button down 3", "finger down 0 at 0.1,0.2", "button down 1", "finger motion 0 at 0.5,0.5",
                   "motion 50,25 by 40,15", "finger up 0 at 0.5,0.5", "button up 1", "motion 51,25 by 1,0"}));
}

TEST_F(Mouse, IsCapturedWhileAButtonIsHeld) {
  fakeCapture();
  button(KIV_PRESSED, KIV_BUTTON_LEFT, KIV_TOUCH_MOUSEID);
  EXPECT_EQ(takeCalls(), Lines{});
  takeEvents();

  button(KIV_PRESSED);
  // While the mouse is captured, the position is not clamped to the window.
  moveTo(-5, 200);
  EXPECT_EQ(takeLines(), (Lines{"button down 1", "motion -5,200 by -15,190"}));
  KIV_SetHint("KIV_MOUSE_AUTO_CAPTURE", "0");
  KIV_SetHint("KIV_MOUSE_AUTO_CAPTURE", "1");
  button(KIV_RELEASED);
  EXPECT_EQ(takeCalls(), (Lines{"capture", "release", "capture", "release"}));
  EXPECT_FALSE(window->has(KIV_WINDOW_MOUSE_CAPTURE));
}

TEST_F(Mouse, ACaptureOnRequestEndsWithTheFocus) {
  EXPECT_FAILS(KIV_CaptureMouse(KIV_TRUE), -1, kUnsupported);
  hooks.CaptureMouse = [](KIV_Window*) { return -1; };
  EXPECT_EQ(KIV_CaptureMouse(KIV_TRUE), -1);
  EXPECT_FALSE(window->has(KIV_WINDOW_MOUSE_CAPTURE));

  fakeCapture();
  EXPECT_EQ(KIV_CaptureMouse(KIV_TRUE), 0);
  EXPECT_TRUE(window->has(KIV_WINDOW_MOUSE_CAPTURE));
  KIV_SetKeyboardFocusWindow(nullptr);
  EXPECT_FAILS(KIV_CaptureMouse(KIV_TRUE), -1, "No window has focus");
  EXPECT_EQ(takeCalls(), (Lines{"capture", "release"}));
}

TEST_F(Mouse, AMessageBoxSuspendsTheCapture) {
  fakeCapture();
  KIV_CaptureMouse(KIV_TRUE);
  device().ShowMessageBox = [](KIV_VideoDevice*, const KIV_MessageBoxData*, int*) {
    // An update while the box is open must not take the capture back: no "capture" stands between
    // "release" and "box".
    KIV_UpdateMouseCapture(false);
    return calls.emplace_back("box"), 0;
  };
  KIV_ShowSimpleMessageBox(0, "", "", window);
  EXPECT_EQ(takeCalls(), (Lines{"capture", "release", "box", "capture"}));
}

TEST_F(Mouse, WarpsThroughTheDriverOrByItself) {
  KIV_WarpMouseInWindow(nullptr, 20, 30);
  EXPECT_EQ(takeLines(), Lines{"motion 20,30 by 0,0"});
  EXPECT_FAILS(KIV_WarpMouseGlobal(1, 2), -1, kUnsupported);

  fakeWarp();
  KIV_WarpMouseInWindow(window, 1, 2);
  window->flags |= KIV_WINDOW_MINIMIZED;
  KIV_WarpMouseInWindow(window, 3, 4);
  KIV_DestroyWindow(window);
  KIV_WarpMouseInWindow(window, 5, 6);
  EXPECT_STREQ(KIV_GetError(), "Invalid window");
  EXPECT_EQ(takeCalls(), Lines{"warp 1,2"});
}

TEST_F(Mouse, RelativeModeUsesTheDriversOwn) {
  EXPECT_FAILS(KIV_SetRelativeMouseMode(KIV_TRUE), -1, "No relative mode implementation available");
  EXPECT_FALSE(KIV_GetRelativeMouseMode());

  fakeRelativeMode();
  fakeWarp();
  // This motion is still queued when relative mode begins, and the switch discards it.
  moveBy(1, 0);
  EXPECT_EQ(KIV_SetRelativeMouseMode(2), 0);
  EXPECT_EQ(KIV_SetRelativeMouseMode(KIV_TRUE), 0);
  // In relative mode this moves the tracked position without asking the driver. The driver's
  // pointer catches up when the mode ends.
  KIV_WarpMouseInWindow(window, 40, 40);
  moveBy(2, 3);
  EXPECT_EQ(takeLines(), Lines{"motion 42,43 by 2,3"});
  EXPECT_EQ(KIV_SetRelativeMouseMode(KIV_FALSE), 0);
  EXPECT_EQ(takeCalls(), (Lines{"relative", "absolute", "warp 42,43"}));
}

TEST_F(Mouse, RelativeModeCanBeEmulatedByWarping) {
  fakeRelativeMode();
  fakeWarp();
  const ScopedHint emulate("KIV_MOUSE_RELATIVE_MODE_WARP", "1");
  ASSERT_EQ(KIV_SetRelativeMouseMode(KIV_TRUE), 0);
  // The first moveTo plays the echo of the warp to the centre and posts nothing. The second is a
  // real movement, after which the pointer is warped back. The first movement has no delta; the
  // next adds 3, from 53 to 56.
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(moveTo(50, 25));
    moveTo(53, 25);
  }
  EXPECT_EQ(takeLines(), (Lines{"motion 53,25 by 0,0", "motion 56,25 by 3,0"}));
  KIV_SetRelativeMouseMode(KIV_FALSE);
  EXPECT_EQ(takeCalls(), (Lines{"warp 50,25", "warp 50,25", "warp 50,25", "warp 56,25"}));
}

}  // namespace
}  // namespace kiv::test
