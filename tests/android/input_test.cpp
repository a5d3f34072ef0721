// Touch, mouse, keys and text, from the user's hand to the application's events.
#include <sstream>

#include "android/windowed.h"
#include "surface/surface.h"

namespace kiv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;

// Plays the user's hand through the host's `User` class, and looks in the application's event
// queue for what comes of it. take() collects the events of a range of types and describe() turns
// them into short texts, so one comparison covers kind, values and order. Where a test needs input
// that `User` would not make, it calls the glue's natives directly. Cursors and the soft keyboard
// go the other way, from the application to the view, and are read back from takeJournal().
class Input : public InActivity {};

// Of android.view.KeyEvent.
constexpr int kBack = 4;
constexpr int kVolumeUp = 24;
constexpr int kLetterB = 30;
constexpr int kEnter = 66;

// An event of a type without a case becomes an empty text, so a stray one inside the range that a
// test takes still spoils its comparison.
std::string describe(const KIV_Event& event) {
  std::ostringstream text;
  const KIV_TouchFingerEvent& finger = event.touch_finger;
  switch (event.type) {
    case KIV_FINGERDOWN: text << "down " << finger.fingerid << " at " << finger.x << "," << finger.y; break;
    case KIV_FINGERMOTION: text << "move " << finger.fingerid << " to " << finger.x << "," << finger.y; break;
    case KIV_FINGERUP: text << "up " << finger.fingerid; break;
    case KIV_MOUSEMOTION: text << "by " << event.mouse_motion.xrel << "," << event.mouse_motion.yrel; break;
    // The unary plus promotes a narrow integer to int; an eight-bit one would be printed as a
    // character.
    case KIV_MOUSEBUTTONDOWN: text << "press " << +event.mouse_button.button << " at " << event.mouse_button.x; break;
    case KIV_MOUSEBUTTONUP: text << "release " << +event.mouse_button.button; break;
    case KIV_MOUSEWHEEL: text << "wheel " << event.mouse_wheel.preciseX << "," << event.mouse_wheel.preciseY; break;
    case KIV_KEYDOWN: text << "+" << KIV_GetScancodeName(event.keyboard.keysym.scancode); break;
    case KIV_KEYUP: text << "-" << KIV_GetScancodeName(event.keyboard.keysym.scancode); break;
    case KIV_TEXTINPUT: text << "'" << event.text_input.text << "'"; break;
  }
  return text.str();
}

// The range holds both ends and goes by number: from KIV_FINGERDOWN to KIV_FINGERMOTION it also
// yields KIV_FINGERUP. What lies outside is dropped and not kept for the next call, so a test that
// wants motions must ask for them before takeButtons() or takeKeys().
std::vector<std::string> take(KIV_EventType first, KIV_EventType last) {
  std::vector<std::string> descriptions;
  for (const KIV_Event& event : only(first, last, eventsDuring([] {}))) descriptions.push_back(describe(event));
  return descriptions;
}

std::vector<std::string> takeKeys() { return take(KIV_KEYDOWN, KIV_TEXTINPUT); }
std::vector<std::string> takeButtons() { return take(KIV_MOUSEBUTTONDOWN, KIV_MOUSEWHEEL); }

TEST_F(Input, FingersArrive) {
  runWithWindow(0, [](KIV_Window*) {
    ASSERT_GE(KIV_GetNumTouchDevices(), 1);
    EXPECT_STREQ(KIV_GetTouchName(KIV_GetNumTouchDevices() - 1), "Touch screen");
    // The expected fractions fit a view of 640 by 360: 160 / 640 = 0.25 and 180 / 360 = 0.5. The
    // 9999 below lies outside it and is held at 1.
    java("User.touch", 0, 160.0f, 180.0f);
    java("User.touch", 7, 9999.0f, 90.0f);
    java("User.touch", 7, 320.0f, 90.0f);
    java("User.lift", 0);
    // Finger 0 is up already, so the cancelled gesture ends finger 7 alone.
    java("User.cancelTouch");
    EXPECT_THAT(take(KIV_FINGERDOWN, KIV_FINGERMOTION),
                ElementsAre("down 0 at 0.25,0.5", "down 7 at 1,0.25", "move 7 to 0.5,0.25", "up 0", "up 7"));

    // Touch device 99 has not been heard of before; its first finger must bring its id and
    // pressure along all the same.
    java("KIVActivity.onNativeTouch", 99, 1, 0, 0.5f, 0.5f, 0.75f);
    const KIV_TouchFingerEvent unannounced = awaitEvent(KIV_FINGERDOWN).touch_finger;
    EXPECT_EQ(unannounced.touchid, 99);
    EXPECT_EQ(unannounced.pressure, 0.75f);
  });
}

TEST_F(Input, TheMouseArrives) {
  runWithWindow(0, [](KIV_Window*) {
    java("User.mouse", 10.9f, 20.0f, 0x3);
    // 0x1C shares no bit with the 0x3 before it, so one call lets go of buttons 1 and 3 and
    // presses 2, 5 and 4. The releases come first.
    java("User.mouse", 30.0f, 20.0f, 0x1C);
    java("User.mouse", 30.0f, 20.0f, 0);
    java("User.scroll", 0.5f, -2.0f);
    EXPECT_THAT(takeButtons(),
                ElementsAre("press 1 at 10", "press 3 at 10", "release 1", "release 3", "press 2 at 30",
                            "press 5 at 30", "press 4 at 30", "release 2", "release 5", "release 4", "wheel 0.5,-2"));

    // The glue never sends these: a press that changes no button, and one that changes two.
    java("KIVActivity.onNativeMouse", 0, 0, 35.0f, 20.0f, false);
    EXPECT_THAT(take(KIV_MOUSEMOTION, KIV_MOUSEWHEEL), ElementsAre("by 5,0"));
    // Two bits are new here, but one press is expected, and the release that follows must match
    // it: no button 3 may come up that never went down.
    java("KIVActivity.onNativeMouse", 0x3, 0, 35.0f, 20.0f, false);
    java("KIVActivity.onNativeMouse", 0, 1, 35.0f, 20.0f, false);
    EXPECT_THAT(takeButtons(), ElementsAre("press 1 at 35", "release 1"));
  });
}

TEST_F(Input, ACapturedMouseKeepsItsFractionsAndItsCaptureAcrossAPause) {
  runWithWindow(0, [](KIV_Window*) {
    ASSERT_EQ(KIV_SetRelativeMouseMode(KIV_TRUE), 0);
    eventsDuring([] {
      java("Task.pause");
      java("Task.resume");
    });
    // Captured, the numbers are distances. 1.5 gives 1 and leaves 0.5, which makes the next 1.5 a
    // full 2. Read as positions, the second call would not move x at all.
    java("User.mouse", 1.5f, -3.0f, 0);
    java("User.mouse", 1.5f, 0.0f, 0);
    EXPECT_THAT(take(KIV_MOUSEMOTION, KIV_MOUSEMOTION), ElementsAre("by 1,-3", "by 2,0"));
  });
}

TEST_F(Input, CursorsReachTheView) {
  runWithWindow(0, [](KIV_Window*) {
    // A pitch of 12 bytes is three pixels for a width of two, so the third and sixth values are
    // padding that must not reach the view. 0xFF000011 has its red in the lowest byte and arrives
    // as ff110000.
    uint32_t abgr[] = {0xFF000011, 0xFF000022, 0, 0x80330000, 0xFF004400, 0};
    const SurfacePtr picture(KIV_CreateRGBSurfaceWithFormatFrom(abgr, 2, 2, 32, 12, KIV_PIXELFORMAT_ABGR8888));
    KIV_SetCursor(KIV_CreateColorCursor(picture.get(), 1, 0));
    EXPECT_EQ(takeJournal(), "pointer 2x2 ff110000,ff220000,80000033,ff004400 at 1,0");
    KIV_SetCursor(KIV_CreateSystemCursor(KIV_SYSTEMCURSOR_HAND));
    EXPECT_EQ(takeJournal(), "pointer type 1002");
    // The hidden cursor is a picture of one fully transparent pixel.
    KIV_ShowCursor(0);
    EXPECT_EQ(takeJournal(), "pointer 1x1 0 at 0,0");
  });
}

TEST_F(Input, KeysArrive) {
  runWithWindow(0, [](KIV_Window*) {
    // Volume up comes last and is absent from the expected list: the application does not get to
    // see it.
    for (const int key : {kLetterB, kEnter, kBack, kVolumeUp}) java("User.press", key);
    EXPECT_THAT(takeKeys(), ElementsAre("+B", "'b'", "-B", "+Return", "-Return", "+AC Back", "-AC Back"));

    // 7 and 16, like 144 and 153, are the two ends of a run of digits, where a table that has
    // slipped by one would show. Nothing is released, hence no "-".
    for (const int key : {7, 16, 142, 144, 153, 279}) java("KIVActivity.onNativeKeyDown", key);
    EXPECT_THAT(takeKeys(), ElementsAre("+0", "+9", "+F12", "+Keypad 0", "+Keypad 9", "+Paste"));

    for (const int key : {-1, 27, 280}) java("User.press", key);
    EXPECT_THAT(takeKeys(), IsEmpty());
    EXPECT_THAT(takeAndroidLog(),
                IsSupersetOf({"I/KIV: Unknown keycode -1", "I/KIV: Unknown keycode 27", "I/KIV: Unknown keycode 280"}));
  });
}

TEST_F(Input, TheSoftKeyboardTypesAndCorrects) {
  runWithWindow(0, [](KIV_Window*) {
    KIV_StartTextInput();
    // Only the H has keys to press, with Shift around it. The text arrives whole in one event,
    // without the line break, which becomes Return.
    java("User.commit", "H\U0001F600\u00E9\n");
    EXPECT_THAT(takeKeys(),
                ElementsAre("+Left Shift", "+H", "-H", "-Left Shift", "'H\U0001F600\u00E9'", "+Return", "-Return"));

    // The two faces differ only in their second UTF-16 unit.
    java("User.compose", "\u00E9\U0001F600");
    // U+1F600 is D83D DE00 and U+1F601 is D83D DE01. Comparing single units would keep D83D and
    // cut the face in two; expected are one Backspace and the whole new face.
    java("User.commit", "\u00E9\U0001F601");
    EXPECT_THAT(takeKeys(), ElementsAre("'\u00E9\U0001F600'", "+Backspace", "-Backspace", "'\U0001F601'"));

    // The 2 counts UTF-16 units. The face before the cursor fills both, so a single Backspace
    // removes it.
    java("User.delete", 2);
    EXPECT_THAT(takeKeys(), ElementsAre("+Backspace", "-Backspace"));
  });
}

TEST_F(Input, TheSoftKeyboardComesAndGoes) {
  runWithWindow(0, [](KIV_Window* window) {
    const auto shown = [&] { return java("Task.settle"), KIV_IsScreenKeyboardShown(window); };
    const auto visit_background = [] {
      eventsDuring([] {
        java("Task.stop");
        java("Task.resume");
      });
    };
    EXPECT_TRUE(KIV_HasScreenKeyboardSupport());
    EXPECT_FALSE(shown());
    // A height of 0 reaches the view as 1.
    KIV_Rect field = {1, 2, 30, 0};
    KIV_SetTextInputRect(&field);
    KIV_StartTextInput();
    EXPECT_EQ(takeJournal(), "keyboard 1 2 30 1");
    EXPECT_TRUE(shown());

    field.y = 50;
    KIV_SetTextInputRect(&field);
    // Text input is still on, so the keyboard has to come back by itself, and at the field's new
    // place.
    visit_background();
    EXPECT_THAT(takeJournal(), testing::HasSubstr("keyboard 1 50 30 1"));

    // Back puts the keyboard away and ends text input with it; otherwise the next visit to the
    // background would bring it up again.
    java("User.press", kBack);
    EXPECT_FALSE(KIV_IsTextInputActive());
    visit_background();
    EXPECT_FALSE(shown());

    const ScopedHint hides("KIV_RETURN_KEY_HIDES_IME", "1");
    KIV_StartTextInput();
    java("User.pressSoftKey", kEnter);
    EXPECT_THAT(takeKeys(), IsEmpty());
    EXPECT_FALSE(shown());
  });
}

TEST_F(Input, TheSoftKeyboardComesOnceTheWindowHasTheFocus) {
  runWithWindow(0, [](KIV_Window*) {
    java("Task.setFocus", false);
    // The result is not used, but its type is part of the signature by which java() finds the
    // method.
    java<bool>("KIVActivity.showTextInput", 1, 2, 3, 4);
    EXPECT_EQ(takeJournal(), "");
    java("Task.setFocus", true);
    EXPECT_EQ(takeJournal(), "keyboard 1 2 3 4");
  });
}

// The host's classes throw when a call is newer than the device.
class OldestDevice : ScopedEnv, public InActivity {
 protected:
  // ScopedEnv is the first base, so the variable is set before InActivity is constructed and
  // outlasts it.
  OldestDevice() : ScopedEnv("KIV_HOST_SDK", "21") {}
};

TEST_F(OldestDevice, DoesWithoutWhatItLacks) {
  runWithWindow(0, [](KIV_Window*) {
    const SurfacePtr picture = makeSurface(1, 1, KIV_PIXELFORMAT_ARGB8888);
    EXPECT_FAILS(KIV_CreateColorCursor(picture.get(), 0, 0), nullptr, kUnsupported);
    EXPECT_EQ(KIV_SetRelativeMouseMode(KIV_TRUE), -1);
    // Nobody answers a request in this test, so both calls must return on the strength of what is
    // granted already.
    java("Device.grant", "at installation");
    EXPECT_TRUE(KIV_AndroidRequestPermission("at installation"));
    EXPECT_FALSE(KIV_AndroidRequestPermission("other"));
  });
}

}  // namespace
}  // namespace kiv::test
