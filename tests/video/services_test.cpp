// Text input, message boxes, lifecycle notifications, the clipboard and shaped windows.
#include "events/keyboard.h"
#include "events/mouse.h"
#include "fixture.h"
#include "surface/surface.h"

namespace kiv::test {
namespace {

using TextInput = VideoTest;
using MessageBox = VideoTest;
using Lifecycle = VideoTest;
using Clipboard = VideoTest;
using Shape = VideoTest;

TEST_F(TextInput, TheScreenKeyboardFollowsTheFocusedWindow) {
  KIV_Window* focused = makeWindow();
  makeWindow(KIV_WINDOW_HIDDEN);
  EXPECT_FALSE(KIV_HasScreenKeyboardSupport() || KIV_IsTextInputShown() || KIV_IsScreenKeyboardShown(focused));
  FAKE(StartTextInput);
  FAKE(StopTextInput);
  FAKE(ShowScreenKeyboard);
  FAKE(HideScreenKeyboard);
  // Stopping tells the driver first and then hides the keyboard, while starting shows the keyboard
  // first. Window #1 is named although the hidden one is newer, so the keyboard goes with the
  // input focus.
  KIV_StopTextInput();
  EXPECT_FALSE(KIV_IsTextInputActive() || KIV_EventState(KIV_TEXTEDITING, KIV_QUERY));
  KIV_StartTextInput();
  EXPECT_TRUE(KIV_IsTextInputActive() && KIV_EventState(KIV_TEXTEDITING, KIV_QUERY));
  EXPECT_EQ(takeCalls(), (Lines{"StopTextInput", "HideScreenKeyboard #1", "ShowScreenKeyboard #1", "StartTextInput"}));

  // With the hint at 0 the keyboard calls drop out, but the text input calls still reach the
  // driver. The hint holds to the end of the test, and the queries below are answered in spite of
  // it.
  const ScopedHint no_keyboard("KIV_ENABLE_SCREEN_KEYBOARD", "0");
  FAKE(SetTextInputRect);
  FAKE(ClearComposition);
  KIV_StartTextInput();
  KIV_SetTextInputRect(nullptr);
  KIV_ClearComposition();
  KIV_StopTextInput();
  EXPECT_EQ(takeCalls(), (Lines{"StartTextInput", "SetTextInputRect", "ClearComposition", "StopTextInput"}));

  FAKE(HasScreenKeyboardSupport, true);
  FAKE(IsTextInputShown, true);
  FAKE(IsScreenKeyboardShown, true);
  EXPECT_TRUE(KIV_HasScreenKeyboardSupport() && KIV_IsTextInputShown() && KIV_IsScreenKeyboardShown(focused));
  EXPECT_FALSE(KIV_IsScreenKeyboardShown(nullptr));
}

TEST(MessageBoxWithoutVideo, IsRefused) {
  // The arguments are checked before a message system is looked for. A box with 0 buttons gets as
  // far as that search, while -1 buttons, or 1 button with a null array, are refused earlier.
  KIV_MessageBoxData box = {};
  EXPECT_FAILS(KIV_ShowMessageBox(&box, nullptr), -1, "No message system available");
  EXPECT_FAILS(KIV_ShowMessageBox(nullptr, nullptr), -1, invalid("messageboxdata"));
  box.button_count = -1;
  EXPECT_FAILS(KIV_ShowMessageBox(&box, nullptr), -1, "Invalid number of buttons");
  box.button_count = 1;
  EXPECT_FAILS(KIV_ShowMessageBox(&box, nullptr), -1, invalid("buttons"));
}

TEST(MessageBoxWithoutVideo, AsksTheDriversThatTheHintNames) {
  const KIV_VideoBootstrap drivers[] = {
      {"mute", "", nullptr, nullptr},
      {"failing", "", nullptr, [](const KIV_MessageBoxData*, int*) { return KIV_SetError("No dialog"); }},
      {"one", "", nullptr, [](const KIV_MessageBoxData*, int* id) { return *id = 1, 0; }},
      {"two", "", nullptr, [](const KIV_MessageBoxData*, int* id) { return *id = 2, 0; }},
  };
  // Without names the drivers are tried in table order: mute has no function and is passed over,
  // failing fails, and one answers with 1. Names in the hint set the order instead and match
  // without regard to case, so TWO answers before one. A failure moves the search on, and its
  // error remains if nobody answers. A name must match whole: on does not find one.
  const std::pair<const char*, const char*> cases[] = {{nullptr, "1"},
                                                       {"", "1"},
                                                       {"mute,failing,TWO,one", "2"},
                                                       {"failing", "No dialog"},
                                                       {"mute,on", "No message system available"}};
  for (const auto& [names, outcome] : cases) {
    const ScopedEnv hint("KIV_VIDEODRIVER", names);
    const KIV_MessageBoxData box = {};
    int id = 0;
    EXPECT_EQ(video::showMessageBox(drivers, &box, &id) == 0 ? std::to_string(id) : KIV_GetError(), outcome);
  }
}

TEST_F(MessageBox, FreesTheInputWhileItIsUp) {
  KIV_Window* window = makeWindow();
  EXPECT_FAILS(KIV_ShowSimpleMessageBox(0, "", "", window), -1, "No message system available");
  KIV_GetMouseRecord()->SetRelativeMouseMode = [](KIV_Bool) { return 0; };
  KIV_SetRelativeMouseMode(KIV_TRUE);
  KIV_ShowCursor(KIV_DISABLE);
  KIV_PostHardwareKey(KIV_PRESSED, KIV_SCANCODE_A);
  FAKE(RaiseWindow);
  // The checks run inside the driver's function, while the box is up: the mouse is out of relative
  // mode, the held key is released and the cursor is visible.
  device().ShowMessageBox = [](KIV_VideoDevice*, const KIV_MessageBoxData* box, int* id) {
    EXPECT_EQ(KIV_MessageBoxCount(), 1);
    EXPECT_FALSE(KIV_GetRelativeMouseMode() || KIV_GetKeyboardState(nullptr)[KIV_SCANCODE_A]);
    EXPECT_TRUE(KIV_ShowCursor(KIV_QUERY));
    logCall(box->title + word(box->message) + word(box->buttons[0].text) + word(int(box->buttons[0].flags)));
    return *id = 0;
  };
  EXPECT_EQ(KIV_ShowSimpleMessageBox(0, nullptr, "text", window), 0);
  // The driver's function appends to the title, so the null passed above must reach it as a
  // string. RaiseWindow is logged second: the window is raised once the driver has returned, not
  // before the box appears.
  EXPECT_EQ(takeCalls(), (Lines{" text OK 3", "RaiseWindow #1"}));
  // What the box suspended, relative mode and the hidden cursor, comes back when it closes.
  EXPECT_EQ(KIV_MessageBoxCount(), 0);
  EXPECT_TRUE(KIV_GetRelativeMouseMode());
  EXPECT_FALSE(KIV_ShowCursor(KIV_QUERY));
}

TEST_F(Lifecycle, NotificationsBecomeEventsInOrder) {
  makeWindow();
  makeWindow();
  settle();
  KIV_OnApplicationWillResignActive();
  KIV_OnApplicationDidEnterBackground();
  // The newest window comes first. On the way to the background the windows are told before the
  // application's own events 103 and 104; on the way back 105 and 106 come before the windows.
  EXPECT_EQ(takeEvents(), (Lines{"#2 blur", "#2 minimized", "#1 minimized", "103", "104"}));
  KIV_OnApplicationWillEnterForeground();
  KIV_OnApplicationDidBecomeActive();
  EXPECT_EQ(takeEvents(), (Lines{"105", "106", "#2 focus", "#2 restored", "#1 focus", "#1 restored"}));
  KIV_OnApplicationDidReceiveMemoryWarning();
  KIV_OnApplicationWillTerminate();
  EXPECT_EQ(takeEvents(), (Lines{"102", "101"}));
}

const struct TextStore {
  std::string name;
  int (*set)(const char*);
  char* (*get)();
  KIV_Bool (*has)();

  // The getter hands over a string that the caller frees, so Buffer holds it while the copy is
  // made. The getter must not return null even when it fails, since std::string cannot be built
  // from null.
  std::string text() const { return Buffer<char>(get()).get(); }
} kStores[] = {
    {"clipboard", KIV_SetClipboardText, KIV_GetClipboardText, KIV_HasClipboardText},
    {"primary selection", KIV_SetPrimarySelectionText, KIV_GetPrimarySelectionText, KIV_HasPrimarySelectionText},
};

TEST_F(Clipboard, TextIsKeptUntilVideoStops) {
  for (const TextStore& store : kStores) {
    EXPECT_EQ(store.text(), "");
    EXPECT_EQ(store.set("abc"), 0);
    EXPECT_TRUE(store.has());
    {
      // The allocation for the new text is refused, and the old text must survive that, so it may
      // be dropped only once the copy exists.
      const FailingAllocation refusal(1);
      EXPECT_FAILS(store.set("lost"), -1, kOutOfMemory);
    }
    EXPECT_EQ(store.text(), "abc");
    EXPECT_EQ(store.set(nullptr), 0);
    EXPECT_FALSE(store.has());
    store.set("left for the stop to free");
  }
  KIV_VideoQuit();
  for (const TextStore& store : kStores) {
    const std::string prefix = "Video subsystem must be initialized to ";
    EXPECT_FAILS(store.set(""), -1, prefix + "set " + store.name + " text");
    EXPECT_FAILS(store.text(), "", prefix + "get " + store.name + " text");
    EXPECT_FAILS(store.has(), KIV_FALSE, prefix + "check " + store.name + " text");
  }
}

TEST_F(Clipboard, ADriverMayOwnIt) {
  FAKE(SetClipboardText, 0);
  // The caller frees the text that it gets, so the driver returns a heap copy and not the literal.
  FAKE(GetClipboardText, KIV_strdup("the platform's"));
  FAKE(HasClipboardText, true);
  KIV_SetClipboardText(nullptr);
  EXPECT_EQ(takeCalls(), Lines{"SetClipboardText "});
  EXPECT_EQ(kStores[0].text(), "the platform's");
  EXPECT_TRUE(KIV_HasClipboardText());
  EXPECT_FALSE(KIV_HasPrimarySelectionText());
}

TEST_F(Shape, NeedsADriver) {
  EXPECT_FAILS(KIV_CreateShapedWindow("", 0, 0, 8, 8, 0), nullptr, kUnsupported);
  EXPECT_FAILS(KIV_CreateShapedWindow("", 0, 0, 8, 8, KIV_WINDOW_KIND_1 | KIV_WINDOW_KIND_2), nullptr,
               "Conflicting window flags specified");
  EXPECT_FALSE(KIV_AnyWindowExists());
  KIV_Window* plain = makeWindow();
  EXPECT_FALSE(KIV_IsShapedWindow(plain));
  EXPECT_FAILS(KIV_SetWindowShape(plain, nullptr, nullptr), KIV_SHAPE_NOT_SHAPED_WINDOW, "");
}

TEST_F(Shape, TheFirstOneBringsTheWindowOnScreen) {
  FAKE(CreateShaper, allocateZeroed<KIV_WindowShaper>(1).release());
  KIV_Window* window =
      KIV_CreateShapedWindow("", KIV_POS_UNDEFINED, 30, 24, 8, KIV_WINDOW_FULLSCREEN | KIV_WINDOW_RESIZABLE);
  ASSERT_TRUE(KIV_IsShapedWindow(window));
  EXPECT_EQ(window->flags & (KIV_WINDOW_FULLSCREEN | KIV_WINDOW_RESIZABLE | KIV_WINDOW_BORDERLESS),
            KIV_WINDOW_BORDERLESS);
  // The window waits off screen until it is given a shape, and the place asked for is kept for
  // later.
  EXPECT_EQ(positionOf(window), Pair(-1000, -1000));
  KIV_WindowShapeMode mode = {};
  EXPECT_EQ(KIV_GetShapedWindowMode(window, &mode), 0);
  EXPECT_EQ(mode.parameter.cutoff, 1);

  const SurfacePtr shape = makeSurface(24, 8, KIV_PIXELFORMAT_ARGB8888);
  EXPECT_EQ(KIV_SetWindowShape(window, nullptr, nullptr), KIV_SHAPE_INVALID);
  FAKE(SetWindowShape, -7);
  // Even a shape that the driver refuses brings the window to its place: x = (1024 - 24) / 2 = 500
  // on a display 1024 wide, and y = 30 as asked. The driver's -7 is passed on, and no mode counts
  // as set.
  EXPECT_EQ(KIV_SetWindowShape(window, shape.get(), nullptr), -7);
  EXPECT_EQ(KIV_GetShapedWindowMode(window, nullptr), KIV_SHAPE_NOT_SET);
  EXPECT_EQ(positionOf(window), Pair(500, 30));

  // The move on screen happens once. After the application has put the window at 1, 1, another
  // shape leaves it there.
  KIV_SetWindowPosition(window, 1, 1);
  FAKE(SetWindowShape, 0);
  mode.kind = 3;
  EXPECT_EQ(KIV_SetWindowShape(window, shape.get(), &mode), 0);
  EXPECT_EQ(KIV_GetShapedWindowMode(window, nullptr), 0);
  EXPECT_EQ(window->shaper->mode.kind, 3u);
  EXPECT_EQ(positionOf(window), Pair(1, 1));
}

}  // namespace
}  // namespace kiv::test
