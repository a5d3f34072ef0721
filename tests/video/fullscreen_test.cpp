/*
 * Checks how windows take, keep and give up a display, and how grabs follow the keyboard focus.
 * Fullscreen and Grab run on the dummy driver, whose display starts with a single 1024x768 mode;
 * OffscreenFullscreen runs on a driver that takes on the size asked for. A test changes a window
 * through the public calls or posts the event that a platform would send, then compares the
 * display's holder, the current mode, the queued events and the logged driver calls. Taking events
 * or calls empties them, so expected lines cover the steps since the last take or settle.
 */
#include <climits>

#include "events/keyboard.h"
#include "events/mouse.h"
#include "events/senders.h"
#include "fixture.h"

namespace kiv::test {
namespace {

using Fullscreen = VideoTest;
using OffscreenFullscreen = OffscreenTest;
using Grab = VideoTest;

KIV_Window* holder(int display = 0) { return KIV_DisplayByIndex(display)->fullscreen_window; }

// Poses as a driver that minimizes without delay. The posted event is what sets the window's
// minimized flag, so a test can check the flag straight after the call.
void minimizeAtOnce(KIV_VideoDevice*, KIV_Window* window) {
  KIV_PostWindowEvent(window, KIV_WINDOWEVENT_MINIMIZED, 0, 0);
}

TEST_F(Fullscreen, ResizesToTheOnlyModeAndBack) {
  KIV_Window* window = makeWindow();
  for (const KIV_WindowFlags kind : {KIV_WINDOW_FULLSCREEN, KIV_WINDOW_FULLSCREEN_DESKTOP}) {
    settle();
    EXPECT_EQ(KIV_SetWindowFullscreen(window, kind), 0);
    EXPECT_EQ(takeEvents(), (Lines{"#1 size 1024 768", "#1 resized 1024 768"}));
    EXPECT_EQ(holder(), window);
    EXPECT_EQ(positionOf(window), Pair(0, 0));
    // The resizable bit is no part of a fullscreen request, so this asks for the state the window
    // already has and must cause no events.
    EXPECT_EQ(KIV_SetWindowFullscreen(window, kind | KIV_WINDOW_RESIZABLE), 0);
    EXPECT_EQ(takeEvents(), Lines{});

    EXPECT_EQ(KIV_SetWindowFullscreen(window, 0), 0);
    EXPECT_EQ(takeEvents(), (Lines{"#1 size 640 480", "#1 resized 640 480"}));
    EXPECT_EQ(holder(), nullptr);
    EXPECT_EQ(positionOf(window), Pair(10, 20));
  }
}

TEST_F(Fullscreen, WindowsCanStartThere) {
  KIV_Window* window = makeWindow(KIV_WINDOW_FULLSCREEN | KIV_WINDOW_HIDDEN);
  EXPECT_EQ(sizeOf(window), Pair(1024, 768));
  // A hidden window already has its fullscreen size, but it holds the display from the moment it
  // is shown.
  EXPECT_EQ(holder(), nullptr);
  KIV_ShowWindow(window);
  EXPECT_EQ(holder(), window);
  KIV_SetWindowFullscreen(window, 0);
  EXPECT_EQ(sizeOf(window), Pair(640, 480));
}

// No mode can contain 2000x2000 on a 1024x768 display. The switch still succeeds and sets the
// flag, yet the display gets no holder.
TEST_F(Fullscreen, WithoutALargeEnoughModeOnlyTheFlagIsSet) {
  KIV_Window* window = makeWindow(0, 2000, 2000);
  EXPECT_EQ(KIV_SetWindowFullscreen(window, KIV_WINDOW_FULLSCREEN), 0);
  EXPECT_TRUE(window->has(KIV_WINDOW_FULLSCREEN));
  EXPECT_EQ(holder(), nullptr);

  // The nonzero width shows that a failing query clears the caller's record.
  KIV_DisplayMode mode = {.w = 1};
  EXPECT_FAILS(KIV_GetWindowDisplayMode(window, &mode), -1, "Couldn't find display mode match");
  EXPECT_EQ(mode.w, 0);
  // The height is left at zero and is filled in from the display, which is why the message speaks
  // of 2000x768.
  mode.w = 2000;
  EXPECT_FAILS(KIV_ApplyDisplayMode(KIV_DisplayByIndex(0), &mode), -1, "No video mode large enough for 2000x768");
}

TEST_F(Fullscreen, AModeThatCannotBeSetIsReported) {
  constexpr const char* kNoModes = "KIV video driver doesn't support changing display mode";
  // With this mode added, 800x600 is the closest fit for a 640x480 window, so going fullscreen
  // needs a real mode change, which the dummy driver refuses.
  const KIV_DisplayMode small = {KIV_PIXELFORMAT_RGB888, 800, 600, 60};
  KIV_AddModeToDisplay(KIV_DisplayByIndex(0), &small);
  EXPECT_FAILS(KIV_SetWindowFullscreen(makeWindow(), KIV_WINDOW_FULLSCREEN), -1, kNoModes);
  EXPECT_FALSE(KIV_GetWindowFromID(1)->has(KIV_WINDOW_FULLSCREEN));

  // At 1024x768 the window matches the current mode. It can start fullscreen without a mode
  // change, and the refusal comes with the later request.
  KIV_Window* window = makeWindow(KIV_WINDOW_FULLSCREEN, 1024, 768);
  EXPECT_FAILS(KIV_SetWindowDisplayMode(window, &small), -1, kNoModes);
  FAKE(SetDisplayMode, KIV_SetError("Out of range"));
  EXPECT_FAILS(KIV_SetWindowDisplayMode(window, &small), -1, "Out of range");
  EXPECT_EQ(currentMode(), "1024x768@60");
  // The display keeps its mode after the failure, but the window remembers the mode it was asked
  // to use.
  KIV_DisplayMode requested = {};
  KIV_GetWindowDisplayMode(window, &requested);
  EXPECT_EQ(describe(requested), "800x600@60");
}

TEST_F(OffscreenFullscreen, TheDisplayFollowsTheWindow) {
  KIV_Window* window = makeWindow(0, 800, 600);
  settle();
  KIV_SetWindowFullscreen(window, KIV_WINDOW_FULLSCREEN);
  EXPECT_EQ(currentMode(), "800x600@0");
  // The window was 800x600 before, so its size is reported without a "resized" event.
  EXPECT_EQ(takeEvents(), Lines{"#1 size 800 600"});
  KIV_SetWindowFullscreen(window, 0);
  EXPECT_EQ(currentMode(), "1024x768@0");
  EXPECT_EQ(takeEvents(), Lines{});

  KIV_SetWindowFullscreen(window, KIV_WINDOW_FULLSCREEN);
  KIV_SetWindowSize(window, 320, 200);
  EXPECT_EQ(currentMode(), "320x200@0");
  EXPECT_EQ(sizeOf(window), Pair(320, 200));
  // Fields left at zero are filled in: width and height come from the window, giving 320x200, and
  // only the rate changes.
  const KIV_DisplayMode faster = {.refresh_rate = 90};
  EXPECT_EQ(KIV_SetWindowDisplayMode(window, &faster), 0);
  EXPECT_EQ(currentMode(), "320x200@90");
  // Hiding gives the desktop its mode back, while the window keeps its request and applies it
  // again when shown.
  KIV_HideWindow(window);
  EXPECT_EQ(currentMode(), "1024x768@0");
  KIV_ShowWindow(window);
  EXPECT_EQ(currentMode(), "320x200@90");
  KIV_SetWindowFullscreen(window, KIV_WINDOW_FULLSCREEN_DESKTOP);
  EXPECT_EQ(currentMode(), "1024x768@0");
  EXPECT_EQ(sizeOf(window), Pair(1024, 768));
}

// Centring a 2x1 window subtracts its size from the display's and halves the rest. INT_MIN - 2
// does not fit an int, so the expected x is written as INT_MIN / 2 - 1, which does. For y,
// (INT_MAX - 1) / 2 equals INT_MAX / 2.
TEST_F(OffscreenFullscreen, AnAbsurdModeDoesNotOverflowCentring) {
  const KIV_DisplayMode absurd = {.w = INT_MIN, .h = INT_MAX};
  ASSERT_EQ(KIV_SetWindowDisplayMode(makeWindow(KIV_WINDOW_FULLSCREEN), &absurd), 0);
  KIV_Window* other = KIV_CreateWindow(nullptr, KIV_POS_CENTERED, KIV_POS_CENTERED, 2, 1, 0);
  EXPECT_EQ(positionOf(other), Pair(INT_MIN / 2 - 1, INT_MAX / 2));
}

TEST_F(OffscreenFullscreen, TheDisplayPassesToTheNextWindowThatWantsIt) {
  KIV_Window* first = makeWindow(KIV_WINDOW_FULLSCREEN, 800, 600);
  KIV_Window* second = makeWindow(KIV_WINDOW_FULLSCREEN, 320, 200);
  EXPECT_EQ(holder(), second);
  KIV_DestroyWindow(second);
  EXPECT_EQ(holder(), first);
  EXPECT_EQ(currentMode(), "800x600@0");

  device().MinimizeWindow = minimizeAtOnce;
  FAKE(ShowWindow);  // Leaves the focus where it is.
  second = makeWindow(KIV_WINDOW_FULLSCREEN, 320, 200);
  EXPECT_TRUE(first->has(KIV_WINDOW_MINIMIZED));
  KIV_DestroyWindow(second);
  // The first window is minimized by now, so it is passed over and the desktop mode returns.
  // Restoring it lets it claim the display.
  EXPECT_EQ(currentMode(), "1024x768@0");
  KIV_PostWindowEvent(first, KIV_WINDOWEVENT_RESTORED, 0, 0);
  EXPECT_EQ(holder(), first);
}

TEST_F(Fullscreen, OnAndroidThePlatformReportsTheNewSize) {
  // The device's name alone switches the library to this behaviour, so no Android system is
  // needed.
  device().name = "Android";
  FAKE(SetWindowFullscreen);
  KIV_Window* window = makeWindow();
  settle();
  KIV_SetWindowFullscreen(window, KIV_WINDOW_FULLSCREEN_DESKTOP);
  EXPECT_EQ(takeEvents(), Lines{});
  KIV_SetWindowFullscreen(window, 0);
  EXPECT_EQ(takeEvents(), Lines{"#1 size 640 480"});
  EXPECT_EQ(takeCalls(), (Lines{"SetWindowFullscreen #1 on", "SetWindowFullscreen #1 off"}));
}

TEST_F(Fullscreen, AMovedWindowTakesItsHoldAlong) {
  addDisplay(1024, 768);
  KIV_Window* window = makeWindow(KIV_WINDOW_FULLSCREEN_DESKTOP);
  // The second display begins at x = 1024, so 1100 lies on it. The window gives up the first
  // display and is aligned to the second one's corner, at 1024, 0.
  KIV_PostWindowEvent(window, KIV_WINDOWEVENT_MOVED, 1100, 0);
  EXPECT_EQ(holder(0), nullptr);
  EXPECT_EQ(holder(1), window);
  EXPECT_EQ(positionOf(window), Pair(1024, 0));
}

// Unset or "auto", in either case of letters, the hint spares a desktop fullscreen window, which
// changes no mode. "1" includes that kind too, "0" turns minimizing off, and a window that is not
// fullscreen stays up even with "1".
TEST_F(Fullscreen, LosingTheFocusMinimizesAsTheHintSays) {
  device().MinimizeWindow = minimizeAtOnce;
  const struct {
    const char* hint;
    KIV_WindowFlags flags;
    bool minimized;
  } cases[] = {
      {nullptr, KIV_WINDOW_FULLSCREEN, true},
      {"", KIV_WINDOW_FULLSCREEN_DESKTOP, false},
      {"Auto", KIV_WINDOW_FULLSCREEN_DESKTOP, false},
      {"auto", KIV_WINDOW_FULLSCREEN, true},
      {"1", KIV_WINDOW_FULLSCREEN_DESKTOP, true},
      {"0", KIV_WINDOW_FULLSCREEN, false},
      {"1", 0, false},
  };
  for (const auto& row : cases) {
    const ScopedEnv hint("KIV_VIDEO_MINIMIZE_ON_FOCUS_LOSS", row.hint);
    KIV_Window* window = makeWindow(row.flags);
    KIV_SetKeyboardFocusWindow(nullptr);
    // The pointer difference prints the index of the failing row.
    EXPECT_EQ(window->has(KIV_WINDOW_MINIMIZED), row.minimized) << &row - cases;
    KIV_DestroyWindow(window);
  }
}

TEST_F(Grab, HoldsOnlyWhileFocused) {
  KIV_Window* window = makeWindow(KIV_WINDOW_HIDDEN | KIV_WINDOW_MOUSE_GRABBED);
  // The flag given at creation is just a wish: the getter says no until the window is shown and
  // has the focus.
  EXPECT_FALSE(KIV_GetWindowMouseGrab(window));
  KIV_ShowWindow(window);
  EXPECT_TRUE(KIV_GetWindowMouseGrab(window));
  EXPECT_FALSE(KIV_GetWindowKeyboardGrab(window));

  // With this hint KIV_SetWindowGrab takes the keyboard as well as the mouse. Letting go of the
  // mouse then leaves the keyboard held, so the window still counts as grabbed.
  const ScopedHint both("KIV_GRAB_KEYBOARD", "1");
  KIV_SetWindowGrab(window, KIV_TRUE);
  KIV_SetWindowMouseGrab(window, KIV_FALSE);
  EXPECT_TRUE(KIV_GetWindowGrab(window));
  EXPECT_EQ(KIV_GetGrabbedWindow(), window);
  KIV_SetKeyboardFocusWindow(nullptr);
  EXPECT_EQ(KIV_GetGrabbedWindow(), nullptr);
}

TEST_F(Grab, IsTakenFromTheWindowThatHadIt) {
  KIV_Window* first = makeWindow(KIV_WINDOW_MOUSE_GRABBED);
  KIV_Window* second = makeWindow(KIV_WINDOW_HIDDEN | KIV_WINDOW_KEYBOARD_GRABBED);
  FAKE(SetWindowMouseGrab);
  FAKE(SetWindowKeyboardGrab);
  // The second window gains the focus without the first one losing it by an event. The first must
  // be released before the second grabs, and the driver is told both states of each window,
  // including those that are off.
  KIV_PostWindowEvent(second, KIV_WINDOWEVENT_FOCUS_GAINED, 0, 0);
  EXPECT_EQ(takeCalls(), (Lines{"SetWindowMouseGrab #1 off", "SetWindowKeyboardGrab #1 off",
                                "SetWindowMouseGrab #2 off", "SetWindowKeyboardGrab #2 on"}));
  EXPECT_FALSE(first->has(KIV_WINDOW_MOUSE_GRABBED));
  KIV_DestroyWindow(second);
  EXPECT_EQ(KIV_GetGrabbedWindow(), nullptr);
}

TEST_F(Grab, RelativeModeFollowsTheFocus) {
  KIV_GetMouseRecord()->WarpMouse = [](KIV_Window* window, int x, int y) {
    logCall("warp" + word(window) + word(x) + word(y));
  };
  KIV_Window* window = makeWindow(KIV_WINDOW_HIDDEN, 101, 51);
  ASSERT_EQ(KIV_SetRelativeMouseMode(KIV_TRUE), 0);
  FAKE(SetWindowMouseGrab);
  KIV_SetKeyboardFocusWindow(window);
  // The warp goes to the centre, rounded down: 101 / 2 is 50 and 51 / 2 is 25.
  EXPECT_EQ(takeCalls(), (Lines{"warp #1 50 25", "SetWindowMouseGrab #1 on"}));
  EXPECT_EQ(KIV_GetMouseFocus(), window);
  // Relative mode confines the mouse through the driver, but does not make the window the grabbed
  // one.
  EXPECT_EQ(KIV_GetGrabbedWindow(), nullptr);
}

TEST_F(Grab, AnEmptyMouseRectIsNone) {
  KIV_Window* window = makeWindow();
  FAKE(SetWindowMouseRect);
  KIV_Rect rect = {1, 2, 3, 4};
  EXPECT_EQ(KIV_SetWindowMouseRect(window, &rect), 0);
  rect.w = 0;
  // Clearing the caller's width leaves the stored one at 3, so the window has its own copy.
  EXPECT_EQ(KIV_GetWindowMouseRect(window)->w, 3);
  KIV_SetWindowMouseRect(window, &rect);
  EXPECT_EQ(KIV_GetWindowMouseRect(window), nullptr);
  // Setting and clearing read alike, because a rect adds nothing to the logged line.
  EXPECT_EQ(takeCalls(), Lines(2, "SetWindowMouseRect #1"));
}

}  // namespace
}  // namespace kiv::test
