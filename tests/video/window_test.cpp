/*
 * Drives windows through their life against a driver whose functions the tests replace one by one,
 * and reads the outcome from two logs, the driver's calls and the posted events. takeCalls() and
 * takeEvents() empty the log that they return, so an expectation covers just the steps since the
 * last one, and settle() clears what the set-up left in them. In the logs #1 is the window with id
 * 1.
 */
#include <array>
#include <atomic>
#include <thread>

#include "events/senders.h"
#include "fixture.h"
#include "surface/surface.h"

namespace kiv::test {
namespace {

using Window = VideoTest;

TEST_F(Window, ShowingHidingAndDestroyingMoveTheFocus) {
  KIV_Window* window = makeWindow();
  EXPECT_EQ(takeEvents(), (Lines{"#1 enter", "#1 focus", "#1 shown"}));
  EXPECT_EQ(KIV_GetWindowFlags(window), KIV_WINDOW_SHOWN | KIV_WINDOW_INPUT_FOCUS | KIV_WINDOW_MOUSE_FOCUS);
  EXPECT_EQ(KIV_WindowWithInputFocus(), window);

  KIV_Window* other = makeWindow(KIV_WINDOW_HIDDEN);
  KIV_HideWindow(other);
  KIV_ShowWindow(window);
  EXPECT_EQ(takeEvents(), Lines{});
  KIV_ShowWindow(other);
  // Each focus leaves the old window before it enters the new one, the mouse first and then the
  // keyboard, and shown comes last.
  EXPECT_EQ(takeEvents(), (Lines{"#1 leave", "#2 enter", "#1 blur", "#2 focus", "#2 shown"}));
  KIV_DestroyWindow(window);
  EXPECT_EQ(takeEvents(), (Lines{"#2 leave", "#2 blur", "#1 hidden"}));

  EXPECT_EQ(KIV_GetWindowFromID(1), nullptr);
  EXPECT_EQ(KIV_GetWindowFromID(2), other);
  KIV_DestroyWindow(other);
  EXPECT_FALSE(KIV_AnyWindowExists());
}

TEST_F(Window, CreationPlacesAndClamps) {
  addDisplay(800, 600);
  // The special positions carry a display index in their low part. On display 0, which is 1024 by
  // 768, 640 by 480 is centred at (1024 - 640) / 2 = 192 and (768 - 480) / 2 = 144; on display 1 y
  // is (600 - 480) / 2 = 60. A width of 803 there gives 1024 + (800 - 803) / 2 = 1023, as the
  // division rounds toward zero. Display 9 does not exist, so display 0 is used. Sizes are held
  // between 1 and 16384.
  const struct {
    KIV_Rect asked;
    Pair position;
    Pair size;
  } cases[] = {
      {{-5, 7, 0, 20000}, {-5, 7}, {1, 16384}},
      {{KIV_POS_CENTERED, KIV_POS_UNDEFINED, 640, 480}, {192, 144}, {640, 480}},
      {{3, KIV_POS_CENTERED + 1, 640, 480}, {3, 60}, {640, 480}},
      {{KIV_POS_UNDEFINED + 1, 3, 803, 480}, {1023, 3}, {803, 480}},
      {{KIV_POS_CENTERED + 9, 3, 640, 480}, {192, 3}, {640, 480}},
  };
  for (const auto& [asked, position, size] : cases) {
    KIV_Window* window = KIV_CreateWindow("", asked.x, asked.y, asked.w, asked.h, 0);
    EXPECT_EQ(positionOf(window), position);
    EXPECT_EQ(sizeOf(window), size);
  }
}

TEST_F(Window, CreationChecksAndFiltersFlags) {
  const auto lacking = [](std::string api) {
    return api +
           " support is either not configured in KIV or not available in current KIV video driver (dummy) or platform";
  };
  EXPECT_FAILS(makeWindow(KIV_WINDOW_OPENGL | KIV_WINDOW_VULKAN), nullptr, "Conflicting window flags specified");
  EXPECT_FAILS(makeWindow(KIV_WINDOW_KIND_1 | KIV_WINDOW_KIND_3), nullptr, "Conflicting window flags specified");
  EXPECT_FAILS(makeWindow(KIV_WINDOW_OPENGL), nullptr, lacking("OpenGL"));
  EXPECT_FAILS(makeWindow(KIV_WINDOW_VULKAN), nullptr, lacking("Vulkan"));
  EXPECT_FAILS(makeWindow(KIV_WINDOW_METAL), nullptr, lacking("Metal"));

  constexpr KIV_WindowFlags kKept = KIV_WINDOW_KIND_0 | KIV_WINDOW_KIND_2 | KIV_WINDOW_HIDDEN | KIV_WINDOW_RESIZABLE;
  // The minimized and foreign flags are dropped here. High DPI stays, until the hint below takes
  // it away too.
  EXPECT_EQ(KIV_GetWindowFlags(makeWindow(kKept | KIV_WINDOW_HIGH_DPI | KIV_WINDOW_MINIMIZED | KIV_WINDOW_FOREIGN)),
            kKept | KIV_WINDOW_HIGH_DPI);
  const ScopedHint low_dpi("KIV_VIDEO_HIGHDPI_DISABLED", "1");
  EXPECT_EQ(KIV_GetWindowFlags(makeWindow(kKept | KIV_WINDOW_HIGH_DPI)), kKept);
}

TEST_F(Window, CreationDrivesTheDriverInOrder) {
  FAKE(PrepareCreateWindow);
  FAKE(CreateWindow, 0);
  FAKE(SetWindowTitle);
  FAKE(AcceptDragAndDrop);
  FAKE(MaximizeWindow);
  FAKE(MinimizeWindow);
  FAKE(ShowWindow);
  KIV_CreateWindow("title", 0, 0, 1, 1, KIV_WINDOW_MAXIMIZED | KIV_WINDOW_MINIMIZED);
  EXPECT_EQ(takeCalls(), (Lines{"PrepareCreateWindow", "CreateWindow #1", "SetWindowTitle #1",
                                "AcceptDragAndDrop #1 on", "MaximizeWindow #1", "MinimizeWindow #1", "ShowWindow #1"}));
  // One driver switch serves both kinds of drop: with files disabled, text still needs it on, and
  // it goes off when both are disabled.
  KIV_EventState(KIV_DROPFILE, KIV_DISABLE);
  KIV_EventState(KIV_DROPTEXT, KIV_DISABLE);
  EXPECT_EQ(takeCalls(), (Lines{"AcceptDragAndDrop #1 on", "AcceptDragAndDrop #1 off"}));

  FAKE(CreateWindow, KIV_SetError("No room"));
  // The clean-up after a failed creation sets an error of its own, which must not replace the one
  // that tells why creation failed.
  FAKE(DestroyWindow, void(KIV_SetError("Noise from the clean-up")));
  EXPECT_FAILS(makeWindow(), nullptr, "No room");
  EXPECT_EQ(KIV_GetWindowFromID(2), nullptr);
}

TEST_F(Window, DeadWindowsAreRefusedWithoutBeingRead) {
  using Call = void (*)(KIV_Window*);
// These wrap functions of other signatures as a Call, dropping the result and filling in further
// arguments. An argument written window in the table is the lambda's parameter, so the dead window
// is passed there as well.
#define WITH(function, ...) [](KIV_Window* window) { function(window, __VA_ARGS__); }
#define PLAIN(function) [](KIV_Window* window) { function(window); }
  // clang-format off
  const Call calls[] = {
      KIV_DestroyWindow, KIV_ShowWindow, KIV_HideWindow, KIV_RaiseWindow, KIV_MaximizeWindow, KIV_MinimizeWindow,
      KIV_RestoreWindow, KIV_GL_SwapWindow, PLAIN(KIV_GetWindowID), PLAIN(KIV_GetWindowFlags),
      PLAIN(KIV_GetWindowTitle), PLAIN(KIV_GetWindowBrightness), PLAIN(KIV_SetWindowInputFocus),
      PLAIN(KIV_GetWindowDisplayIndex), PLAIN(KIV_GetWindowPixelFormat), PLAIN(KIV_GetWindowGrab),
      PLAIN(KIV_GetWindowMouseRect), PLAIN(KIV_GetWindowSurface), PLAIN(KIV_UpdateWindowSurface),
      PLAIN(KIV_HasWindowSurface), PLAIN(KIV_DestroyWindowSurface), PLAIN(KIV_GL_CreateContext),
      PLAIN(KIV_Metal_CreateView),
      WITH(KIV_SetWindowTitle, "a"), WITH(KIV_SetWindowIcon, nullptr), WITH(KIV_SetWindowData, "a", window),
      WITH(KIV_GetWindowData, "a"), WITH(KIV_SetWindowPosition, 1, 1), WITH(KIV_GetWindowPosition, nullptr, nullptr),
      WITH(KIV_SetWindowSize, 1, 1), WITH(KIV_GetWindowSize, nullptr, nullptr), WITH(KIV_SetWindowMinimumSize, 1, 1),
      WITH(KIV_SetWindowMaximumSize, 1, 1), WITH(KIV_GL_GetDrawableSize, nullptr, nullptr),
      WITH(KIV_SetWindowBordered, 0), WITH(KIV_SetWindowOpacity, 1), WITH(KIV_GetWindowOpacity, nullptr),
      WITH(KIV_SetWindowBrightness, 1), WITH(KIV_SetWindowGammaRamp, nullptr, nullptr, nullptr),
      WITH(KIV_GetWindowGammaRamp, nullptr, nullptr, nullptr), WITH(KIV_SetWindowModalFor, window),
      WITH(KIV_SetWindowHitTest, nullptr, nullptr), WITH(KIV_SetWindowDisplayMode, nullptr),
      WITH(KIV_GetWindowDisplayMode, nullptr), WITH(KIV_SetWindowFullscreen, 1), WITH(KIV_SetWindowGrab, 1),
      WITH(KIV_SetWindowMouseRect, nullptr), WITH(KIV_UpdateWindowSurfaceRects, nullptr, 0),
      WITH(KIV_GetWindowWMInfo, nullptr), WITH(KIV_GL_MakeCurrent, window), WITH(KIV_RecreateWindowWithFlags, 0),
      WITH(KIV_Vulkan_CreateSurface, nullptr, nullptr), WITH(KIV_Vulkan_GetInstanceExtensions, nullptr, nullptr),
  };
  // clang-format on
  KIV_Window* destroyed = makeWindow();
  KIV_Window* stale = makeWindow();
  KIV_DestroyWindow(destroyed);
  // The pointer dangles here, so a function may compare it with the live windows but not look
  // inside it. A new function that takes a window belongs in the table.
  for (const Call& call : calls) EXPECT_REFUSES(call(destroyed), kInvalidWindow);
  // Starting video while it runs stops it first, which ends the stale window and makes the ids
  // begin again at 1.
  ASSERT_EQ(KIV_VideoInit(nullptr), 0);
  for (const Call& call : calls) EXPECT_REFUSES(call(stale), kInvalidWindow);

  EXPECT_EQ(sizeOf(stale), Pair(0, 0));
  EXPECT_FAILS(KIV_IsShapedWindow(stale), KIV_FALSE, "");
  EXPECT_FAILS(KIV_SetWindowShape(stale, nullptr, nullptr), -1, "");
  EXPECT_FAILS(KIV_GetShapedWindowMode(stale, nullptr), -1, "");
  EXPECT_EQ(KIV_GetWindowID(makeWindow()), 1u);
}

TEST_F(Window, MayBeDestroyedAgainByAWatcherOfItsLastEvents) {
  KIV_Window* window = makeWindow();
  // The watcher runs during the outer destruction and answers its events by destroying the window
  // again, so the nested call and the outer one must free it once between them.
  KIV_AddEventWatch([](void* watched, KIV_Event*) { return KIV_DestroyWindow(static_cast<KIV_Window*>(watched)), 0; },
                    window);
  KIV_DestroyWindow(window);
  EXPECT_FALSE(KIV_AnyWindowExists());
}

TEST_F(Window, ComesAndGoesWhileAnotherThreadStopsTextInput) {
  std::atomic<bool> done = false;
  std::atomic<int> stops = 0;
  std::thread platform([&] {
    for (; !done; ++stops) KIV_StopTextInput();
    KIV_TLSCleanup();
  });
  // Both counts must reach 200, so the loop cannot finish before the other thread has really run.
  // Odd rounds restart video, which ends the windows made so far.
  for (int round = 0; round < 200 || stops < 200; ++round) {
    // EXPECT and not ASSERT: returning from here would destroy a joinable std::thread, which ends
    // the process.
    EXPECT_NE(makeWindow(), nullptr);
    if (round % 2) KIV_VideoInit(nullptr);
  }
  done = true;
  platform.join();
}

TEST_F(Window, KeepsCopiesOfTitleAndIcon) {
  KIV_Window* window = makeWindow();
  EXPECT_STREQ(KIV_GetWindowTitle(window), "");
  FAKE(SetWindowTitle);
  FAKE(SetWindowIcon);
  KIV_SetWindowTitle(window, "first second");
  // The window's own title is passed back in, whole and then from offset 6, where second begins.
  // The new copy must therefore be made before the old string is freed. Of the four settings three
  // reach the driver.
  KIV_SetWindowTitle(window, KIV_GetWindowTitle(window));
  KIV_SetWindowTitle(window, KIV_GetWindowTitle(window) + 6);
  EXPECT_STREQ(KIV_GetWindowTitle(window), "second");
  KIV_SetWindowTitle(window, nullptr);
  EXPECT_STREQ(KIV_GetWindowTitle(window), "");
  EXPECT_EQ(takeCalls(), Lines(3, "SetWindowTitle #1"));

  // Each surface is gone at the end of its statement, so the window must keep a copy, which it
  // converts from RGB565 to ARGB8888. The null icon makes no driver call: two are logged.
  for (int i = 0; i < 2; ++i) KIV_SetWindowIcon(window, makeSurface(4, 4, KIV_PIXELFORMAT_RGB565).get());
  KIV_SetWindowIcon(window, nullptr);
  ASSERT_EQ(takeCalls(), Lines(2, "SetWindowIcon #1"));
  EXPECT_EQ(window->icon->format->format, KIV_PIXELFORMAT_ARGB8888);
}

TEST_F(Window, HoldsNamedData) {
  KIV_Window* window = makeWindow();
  int a = 0;
  int b = 0;
  EXPECT_FAILS(KIV_SetWindowData(window, "", &a), nullptr, invalid("name"));
  EXPECT_FAILS(KIV_GetWindowData(window, nullptr), nullptr, invalid("name"));
  // Setting returns the value held before, or null for a new name. Names differ by case, and a
  // null value removes the entry, so one is left.
  EXPECT_EQ(KIV_SetWindowData(window, "key", &a), nullptr);
  EXPECT_EQ(KIV_SetWindowData(window, "Key", &b), nullptr);
  EXPECT_EQ(KIV_SetWindowData(window, "key", &b), &a);
  EXPECT_EQ(KIV_SetWindowData(window, "key", nullptr), &b);
  EXPECT_EQ(KIV_SetWindowData(window, "key", nullptr), nullptr);
  EXPECT_EQ(KIV_GetWindowData(window, "Key"), &b);
  EXPECT_EQ(window->named_data.size(), 1u);
}

TEST_F(Window, MovesQuietlyAndReportsANewDisplay) {
  addDisplay(800, 600);
  KIV_Window* window = makeWindow();
  settle();
  // The rows build on each other, since an undefined coordinate keeps its value: the last 60 comes
  // from the row before. The display index in x serves y too, so centring on display 1 gives 1024
  // + (800 - 640) / 2 = 1104 and (600 - 480) / 2 = 60. Display 2 does not exist, so x falls back
  // on display 0 and 192.
  const std::pair<Pair, Pair> moves[] = {
      {{KIV_POS_UNDEFINED, 5}, {10, 5}},
      {{1, KIV_POS_CENTERED}, {1, 144}},  // The 1 is a coordinate, not a display.
      {{0, KIV_POS_CENTERED + 1}, {0, 60}},
      {{KIV_POS_CENTERED + 1, KIV_POS_CENTERED}, {1104, 60}},
      {{KIV_POS_CENTERED + 2, KIV_POS_UNDEFINED}, {192, 60}},
  };
  for (const auto& [asked, reached] : moves) {
    KIV_SetWindowPosition(window, asked.first, asked.second);
    EXPECT_EQ(positionOf(window), reached);
  }
  EXPECT_EQ(takeEvents(), Lines{});

  // A move reported by the platform does post events, unlike the calls above, and the new display
  // is announced before the position.
  KIV_PostWindowEvent(window, KIV_WINDOWEVENT_MOVED, 1100, 1);
  EXPECT_EQ(takeEvents(), (Lines{"#1 display 1", "#1 moved 1100 1"}));
  EXPECT_EQ(KIV_GetWindowPixelFormat(window), KIV_PIXELFORMAT_RGB565);
  FAKE(GetWindowDisplayIndex, 0);
  EXPECT_EQ(KIV_GetWindowDisplayIndex(window), 0);
}

TEST_F(Window, ResizesWithinItsLimits) {
  KIV_Window* window = makeWindow(0, 100, 100);
  settle();
  KIV_SetWindowSize(window, 100, 100);
  EXPECT_EQ(takeEvents(), Lines{});
  // A new limit applies at once: the minimum lifts 100 by 100 to 200 by 100, the maximum cuts that
  // to 200 by 80, and 999 by 1 then becomes 300 by 50.
  KIV_SetWindowMinimumSize(window, 200, 50);
  EXPECT_EQ(takeEvents(), Lines{"#1 size 200 100"});
  KIV_SetWindowMaximumSize(window, 300, 80);
  EXPECT_EQ(takeEvents(), Lines{"#1 size 200 80"});
  KIV_SetWindowSize(window, 999, 1);
  EXPECT_EQ(takeEvents(), Lines{"#1 size 300 50"});

  EXPECT_REFUSES(KIV_SetWindowSize(window, 1, 0), invalid("h"));
  EXPECT_REFUSES(KIV_SetWindowMinimumSize(window, 0, 0), invalid("min_w"));
  EXPECT_REFUSES(KIV_SetWindowMaximumSize(window, 1, -1), invalid("max_h"));
  EXPECT_REFUSES(KIV_SetWindowMinimumSize(window, 1, 81),
                 "KIV_SetWindowMinimumSize(): Tried to set minimum size larger than maximum size");
  EXPECT_REFUSES(KIV_SetWindowMaximumSize(window, 199, 80),
                 "KIV_SetWindowMaximumSize(): Tried to set maximum size smaller than minimum size");
  EXPECT_EQ(pairFrom(KIV_GetWindowMinimumSize, window), Pair(200, 50));
  EXPECT_EQ(pairFrom(KIV_GetWindowMaximumSize, window), Pair(300, 80));

  // This driver puts the width back to 300. The outcome counts and not the request, so no event
  // reports the 250 that was asked for.
  device().SetWindowSize = [](KIV_VideoDevice*, KIV_Window* refusing) { refusing->w = 300; };
  KIV_SetWindowSize(window, 250, 50);
  EXPECT_EQ(takeEvents(), Lines{});
}

TEST_F(Window, DrawableSizesFallBackOnThePixelSize) {
  KIV_Window* window = makeWindow();
  EXPECT_EQ(pairFrom(KIV_GetWindowSizeInPixels, window), Pair(640, 480));
  device().GetWindowSizeInPixels = [](KIV_VideoDevice*, KIV_Window*, int* w, int* h) { *w = 1280, *h = 960; };
  device().Vulkan_GetDrawableSize = [](KIV_VideoDevice*, KIV_Window*, int* w, int* h) { *w = 1, *h = 2; };
  // GL and Metal have no driver function of their own here and take the pixel size, while Vulkan
  // has one and uses it.
  EXPECT_EQ(pairFrom(KIV_GL_GetDrawableSize, window), Pair(1280, 960));
  EXPECT_EQ(pairFrom(KIV_Metal_GetDrawableSize, window), Pair(1280, 960));
  EXPECT_EQ(pairFrom(KIV_Vulkan_GetDrawableSize, window), Pair(1, 2));
}

TEST_F(Window, OnlyRealChangesOfStateReachTheDriver) {
  KIV_Window* window = makeWindow(KIV_WINDOW_HIDDEN);
  KIV_SetWindowResizable(window, KIV_TRUE);
  EXPECT_FALSE(window->has(KIV_WINDOW_RESIZABLE));
  FAKE(RaiseWindow);
  FAKE(MaximizeWindow);
  FAKE(RestoreWindow);
  FAKE(HideWindow);
  FAKE(OnWindowEnter);
  FAKE(SetWindowBordered);
  FAKE(SetWindowResizable);
  FAKE(SetWindowAlwaysOnTop);
  const auto ask_for_everything = [&] {
    KIV_RaiseWindow(window);
    KIV_MaximizeWindow(window);
    KIV_RestoreWindow(window);
    KIV_SetWindowBordered(window, KIV_FALSE);
    KIV_SetWindowResizable(window, 2);
    KIV_SetWindowAlwaysOnTop(window, KIV_TRUE);
    KIV_HideWindow(window);
    return takeCalls();
  };
  // Raising and hiding do nothing to a hidden window. Maximizing reaches the driver, but the state
  // changes with the platform's event, which the fake does not post, so there is nothing to
  // restore yet.
  EXPECT_EQ(ask_for_everything(), (Lines{"MaximizeWindow #1", "SetWindowBordered #1 off", "SetWindowResizable #1 on",
                                         "SetWindowAlwaysOnTop #1 on"}));
  KIV_ShowWindow(window);
  KIV_PostWindowEvent(window, KIV_WINDOWEVENT_MAXIMIZED, 0, 0);
  // Now that the window counts as maximized, maximizing is no change and restoring is forwarded.
  // The border, resizable and on-top settings already match, 2 counting as on. OnWindowEnter comes
  // from the showing.
  EXPECT_EQ(ask_for_everything(), (Lines{"OnWindowEnter #1", "RaiseWindow #1", "RestoreWindow #1", "HideWindow #1"}));

  KIV_SetWindowFullscreen(window, KIV_WINDOW_FULLSCREEN);
  KIV_SetWindowBordered(window, KIV_TRUE);
  EXPECT_TRUE(window->has(KIV_WINDOW_BORDERLESS));
}

TEST_F(Window, OptionalOperationsAreUnsupportedOrForwarded) {
  KIV_Window* window = makeWindow();
  KIV_SysWMinfo info = {.subsystem = 5};
  int top = 7;
  EXPECT_FAILS(KIV_GetWindowBordersSize(window, &top, nullptr, nullptr, nullptr), -1, kUnsupported);
  EXPECT_FAILS(KIV_GetWindowWMInfo(window, &info), KIV_FALSE, kUnsupported);
  // Outputs are cleared even when the call is unsupported: the 7 and the 5 have become 0.
  EXPECT_EQ(Pair(top, info.subsystem), Pair(0, 0));
  EXPECT_FAILS(KIV_GetWindowWMInfo(window, nullptr), KIV_FALSE, invalid("info"));
  EXPECT_FAILS(KIV_SetWindowOpacity(window, 0.5f), -1, kUnsupported);
  EXPECT_FAILS(KIV_SetWindowBrightness(window, 0.5f), -1, kUnsupported);
  EXPECT_FAILS(KIV_SetWindowHitTest(window, nullptr, nullptr), -1, kUnsupported);
  EXPECT_FAILS(KIV_GetWindowICCProfile(window, nullptr), nullptr, kUnsupported);
  EXPECT_FAILS(KIV_CreateWindowFrom(&top), nullptr, kUnsupported);

  FAKE(SetWindowOpacity, 0);
  FAKE(SetWindowModalFor, 0);
  FAKE(SetWindowInputFocus, 0);
  FAKE(FlashWindow, -3);
  FAKE(GetWindowWMInfo, true);
  EXPECT_EQ(KIV_SetWindowOpacity(window, -2), 0);
  EXPECT_EQ(KIV_SetWindowModalFor(window, makeWindow()), 0);
  EXPECT_FAILS(KIV_SetWindowModalFor(window, nullptr), -1, kInvalidWindow);
  EXPECT_EQ(KIV_SetWindowInputFocus(window), 0);
  EXPECT_EQ(KIV_FlashWindow(window, 2), -3);
  EXPECT_TRUE(KIV_GetWindowWMInfo(window, &info));
  EXPECT_EQ(takeCalls(), (Lines{"SetWindowOpacity #1 0", "SetWindowModalFor #1 #2", "SetWindowInputFocus #1",
                                "FlashWindow #1 2", "GetWindowWMInfo #1"}));

  // The driver refuses 0.5, so the opacity kept is the last one it accepted, the 0 to which -2 was
  // raised.
  FAKE(SetWindowOpacity, -1);
  float opacity = 1;
  EXPECT_EQ(KIV_SetWindowOpacity(window, 0.5f), -1);
  KIV_GetWindowOpacity(window, &opacity);
  EXPECT_EQ(opacity, 0);
}

TEST_F(Window, GammaAppliesOnlyWhileFocused) {
  KIV_Window* window = makeWindow(KIV_WINDOW_HIDDEN);
  std::array<uint16_t, 256> ramp = {};
  FAKE(GetWindowGammaRamp, -1);
  // Asked twice, since a failed first request must not leave a ramp behind that the second would
  // return as good.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(KIV_GetWindowGammaRamp(window, ramp.data(), nullptr, nullptr), -1);
  device().GetWindowGammaRamp = nullptr;
  // Without a driver function the ramp is the identity: entry i is i * 257, which reaches 65535 at
  // 255.
  ASSERT_EQ(KIV_GetWindowGammaRamp(window, nullptr, nullptr, ramp.data()), 0);
  EXPECT_EQ((std::array<int, 3>{ramp[0], ramp[1], ramp[255]}), (std::array{0, 257, 65535}));
  settle();

  device().SetWindowGammaRamp = [](KIV_VideoDevice*, KIV_Window*, const uint16_t* ramps) {
    // The driver gets red, green and blue as one block of 3 * 256 values, so 1, 257 and 513 are
    // entry 1 of each.
    logCall("ramps" + word(ramps[1]) + word(ramps[257]) + word(ramps[513]));
    return 0;
  };
  ramp.fill(9);
  EXPECT_EQ(KIV_SetWindowGammaRamp(window, nullptr, ramp.data(), nullptr), 0);
  EXPECT_EQ(takeCalls(), Lines{});
  KIV_ShowWindow(window);
  EXPECT_EQ(KIV_SetWindowBrightness(window, 2), 0);
  EXPECT_FAILS(KIV_SetWindowBrightness(window, -1), -1, invalid("gamma"));
  KIV_HideWindow(window);
  // Showing applies the ramp stored while hidden, with the green 9 between untouched 257s.
  // Brightness 2 turns entry 1 into 65535 * sqrt(1 / 256), about 4096, and hiding puts the saved
  // ramp back.
  EXPECT_EQ(takeCalls(), (Lines{"ramps 257 9 257", "ramps 4096 4096 4096", "ramps 257 257 257"}));
  EXPECT_EQ(KIV_GetWindowBrightness(window), 2);
}

TEST_F(Window, RecreationHandsItsPropertiesToTheDriverAgain) {
  KIV_Window* window = KIV_CreateWindow("title", 0, 0, 50, 50, KIV_WINDOW_BORDERLESS);
  FAKE(SetWindowHitTest, 0);
  EXPECT_EQ(KIV_SetWindowHitTest(
                window, [](KIV_Window*, const KIV_Point*, void*) { return 0; }, nullptr),
            0);
  KIV_SetWindowMinimumSize(window, 5, 5);
  KIV_GetWindowSurface(window);
  FAKE(DestroyWindow);
  FAKE(CreateWindow, 0);
  FAKE(SetWindowTitle);
  FAKE(SetWindowIcon);
  FAKE(SetWindowMinimumSize);
  FAKE(SetWindowMaximumSize);
  // Drops the calls and events of the set-up, the first hit test call among them, so that the logs
  // hold the recreation alone.
  settle();

  // OpenGL is refused before the old window is touched: the log holds a single DestroyWindow, from
  // the second call.
  EXPECT_EQ(KIV_RecreateWindowWithFlags(window, KIV_WINDOW_OPENGL), -1);
  EXPECT_EQ(KIV_RecreateWindowWithFlags(window, KIV_WINDOW_RESIZABLE), 0);
  // What was set is handed over again. No icon and no maximum size were given, so their functions
  // are not called.
  EXPECT_EQ(takeCalls(), (Lines{"DestroyWindow #1", "CreateWindow #1", "SetWindowTitle #1", "SetWindowMinimumSize #1",
                                "SetWindowHitTest #1 on"}));
  EXPECT_EQ(takeEvents(), (Lines{"#1 leave", "#1 blur", "#1 hidden", "#1 enter", "#1 focus", "#1 shown"}));
  // The new flags replace borderless rather than adding to it, and the surface goes with the old
  // window.
  EXPECT_EQ(window->flags & (KIV_WINDOW_BORDERLESS | KIV_WINDOW_RESIZABLE), KIV_WINDOW_RESIZABLE);
  EXPECT_FALSE(KIV_HasWindowSurface(window));
}

}  // namespace
}  // namespace kiv::test
