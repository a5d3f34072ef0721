/*
 * Posts keys, text, focus changes and keymaps to the library and compares the outcome with what is
 * expected. Events come back through takeLines as short texts or through takeEvents as structures.
 * Both remove what they return, so a second call shows what happened since the first. Driver
 * functions that a test replaces in device() note themselves in calls, which takeCalls reads the
 * same way.
 */
#include "events/keyboard.h"

#include <atomic>
#include <thread>

#include "fixture.h"

namespace kiv::test {
namespace {

using Keyboard = WithWindow;
using KeyNames = WithWindow;

bool press(KIV_Scancode scancode, KIV_KeySource source = KIV_KEYSOURCE_HARDWARE) {
  return KIV_PostKeyWithSource(source, KIV_PRESSED, scancode, KIV_KEYCODE_UNKNOWN);
}
bool release(KIV_Scancode scancode) { return KIV_PostHardwareKey(KIV_RELEASED, scancode); }

// The second hardware press is a repeat, while the synthetic one is refused because another source
// holds the key. One release ends the hold.
TEST_F(Keyboard, AKeyRepeatsOnlyForTheSourceThatHoldsIt) {
  const uint8_t* keys = KIV_GetKeyboardState(nullptr);
  EXPECT_TRUE(press(KIV_SCANCODE_A));
  EXPECT_TRUE(press(KIV_SCANCODE_A));
  EXPECT_FALSE(press(KIV_SCANCODE_A, KIV_KEYSOURCE_SYNTHETIC));
  EXPECT_EQ(keys[KIV_SCANCODE_A], 1);
  EXPECT_TRUE(release(KIV_SCANCODE_A));
  EXPECT_FALSE(release(KIV_SCANCODE_A));
  EXPECT_EQ(keys[KIV_SCANCODE_A], 0);
  EXPECT_EQ(takeLines(), (Lines{"down A", "down A again", "up A"}));
}

TEST_F(Keyboard, IgnoresWhatIsNoKeyOrNoState) {
  for (const int scancode : {0, 512, -1}) EXPECT_FALSE(press(scancode));
  EXPECT_FALSE(KIV_PostHardwareKey(2, KIV_SCANCODE_A));
  int count = 0;
  const uint8_t* keys = KIV_GetKeyboardState(&count);
  // Counting the zeros checks length and contents at once: with 512 entries, a single held key
  // would give 511.
  EXPECT_EQ(std::count(keys, keys + count, 0), 512);
  EXPECT_EQ(takeLines(), Lines{});
}

TEST_F(Keyboard, ModifiersAreHeldAndLocksToggle) {
  press(KIV_SCANCODE_RIGHT_CTRL);
  EXPECT_THAT(takeEvents().at(0).keyboard, testing::FieldsAre(KIV_KEYDOWN, testing::_, window->id, 1, 0,
                                                              testing::FieldsAre(228, 0x400000E4, KIV_KEYMOD_RCTRL)));
  press(KIV_SCANCODE_CAPSLOCK);
  release(KIV_SCANCODE_CAPSLOCK);
  // A repeat toggles too: the second press turns Num Lock off again, so it is missing from the
  // state below.
  press(KIV_SCANCODE_NUMLOCK);
  press(KIV_SCANCODE_NUMLOCK);
  KIV_PostKeyWithSource(KIV_KEYSOURCE_HARDWARE, KIV_PRESSED, KIV_SCANCODE_Q, KIV_KEYCODE_MODESWITCH);
  EXPECT_EQ(KIV_GetModState(), KIV_KEYMOD_RCTRL | KIV_KEYMOD_CAPS | KIV_KEYMOD_MODE);

  takeEvents();
  // The reset releases what is still held, but not in the order of pressing: Right Ctrl went down
  // first and comes up last. Caps Lock is a toggle and stays on.
  KIV_ResetKeyboard();
  EXPECT_EQ(takeLines(), (Lines{"up Q", "up Numlock", "up Right Ctrl"}));
  EXPECT_EQ(KIV_GetModState(), KIV_KEYMOD_CAPS | KIV_KEYMOD_MODE);
  KIV_SetModState(KIV_KEYMOD_NONE);
}

// The hardware holds B as well, so the pump leaves it down. That second press of B comes from
// another source and adds no line.
TEST_F(Keyboard, APumpReleasesKeysThatOnlyAutoReleaseHolds) {
  press(KIV_SCANCODE_A, KIV_KEYSOURCE_AUTORELEASE);
  press(KIV_SCANCODE_B, KIV_KEYSOURCE_AUTORELEASE);
  press(KIV_SCANCODE_B);
  KIV_PumpEvents();
  EXPECT_EQ(takeLines(), (Lines{"down A", "down B", "up A"}));
}

TEST_F(Keyboard, TypesCharactersAsOnAUsKeyboard) {
  const auto typed = [](int code) {
    KIV_TypeAsciiCharacter(code);
    return takeLines();
  };
  // Lines show names of keys, not characters: 'z' and 'A' both give a capital, and Left Shift
  // tells them apart.
  const std::pair<int, std::string> plain[] = {{'z', "Z"},       {'0', "0"},   {'`', "`"},
                                               {'\n', "Return"}, {'\\', "\\"}, {'/', "/"}};
  for (const auto& [code, key] : plain) EXPECT_EQ(typed(code), (Lines{"down " + key, "up " + key}));
  const std::pair<int, std::string> shifted[] = {{'A', "A"}, {')', "0"},  {'~', "`"},
                                                 {'"', "'"}, {'|', "\\"}, {127, "Backspace"}};
  for (const auto& [code, key] : shifted) {
    EXPECT_EQ(typed(code), (Lines{"down Left Shift", "down " + key, "up " + key, "up Left Shift"}));
  }
  for (const int code : {0, 9, 27, 128, -1, -128}) EXPECT_EQ(typed(code), Lines{}) << code;
  for (int code = ' '; code < 127; ++code) EXPECT_NE(typed(code), Lines{}) << code;
}

TEST_F(Keyboard, SendsTextInPiecesOfWholeCharacters) {
  const auto sent = [](const std::string& text) {
    const bool queued = KIV_PostTextInput(text.c_str());
    const Lines pieces = takeLines();
    EXPECT_EQ(queued, !pieces.empty());
    return pieces;
  };
  const auto xs = [](size_t count) { return std::string(count, 'x'); };
  // A piece holds at most 31 bytes, so 70 are cut into 31, 31 and 8. The euro sign takes three
  // bytes in UTF-8: after 29 others it would end at 32, so it moves whole to the next piece.
  EXPECT_EQ(sent(xs(70)), (Lines{xs(31), xs(31), xs(8)}));
  EXPECT_EQ(sent(xs(29) + "€!"), (Lines{xs(29), "€!"}));
  EXPECT_EQ(sent("é"), Lines{"é"});
  for (const char* text : {"", "\tx", "\x7Fx"}) EXPECT_EQ(sent(text), Lines{});
  KIV_EventState(KIV_TEXTINPUT, KIV_DISABLE);
  EXPECT_EQ(sent("x"), Lines{});
}

TEST_F(Keyboard, FocusMovesTextInputAndItsLossReleasesKeys) {
  KIV_Window* other = makeWindow();
  device().StartTextInput = [](KIV_VideoDevice*) { calls.emplace_back("start"); };
  device().StopTextInput = [](KIV_VideoDevice*) { calls.emplace_back("stop"); };
  press(KIV_SCANCODE_A);
  takeEvents();

  KIV_SetKeyboardFocusWindow(window);
  // Changes no focus and posts nothing, yet starts text input once more. A stays down while the
  // focus moves between windows.
  KIV_SetKeyboardFocusWindow(window);
  EXPECT_FALSE(other->has(KIV_WINDOW_INPUT_FOCUS));
  EXPECT_EQ(takeLines(), (Lines{"blur", "focus"}));
  EXPECT_EQ(takeCalls(), (Lines{"stop", "start", "start"}));

  KIV_SetKeyboardFocusWindow(nullptr);
  // The key is released before the focus is gone, so its event still names the window.
  EXPECT_EQ(takeEvents(KIV_KEYUP, KIV_KEYUP).at(0).keyboard.windowid, window->id);
  EXPECT_EQ(takeLines(), Lines{"blur"});
  EXPECT_EQ(takeCalls(), Lines{"stop"});
}

TEST_F(Keyboard, AltTabEscapesFromAGrabbedFullscreenWindow) {
  device().MinimizeWindow = [](KIV_VideoDevice*, KIV_Window*) { calls.emplace_back("minimize"); };
  // Tab is never released, so from the second call on its press is a repeat, which must still
  // minimize in the last case.
  const auto minimizes = [&](KIV_WindowFlags flags) {
    window->flags |= flags;
    press(KIV_SCANCODE_TAB);
    window->flags &= ~flags;
    return !takeCalls().empty();
  };
  constexpr KIV_WindowFlags kBoth = KIV_WINDOW_FULLSCREEN | KIV_WINDOW_KEYBOARD_GRABBED;
  EXPECT_FALSE(minimizes(kBoth));
  press(KIV_SCANCODE_RIGHT_ALT);
  EXPECT_FALSE(minimizes(KIV_WINDOW_FULLSCREEN));
  {
    const ScopedHint forbidden("KIV_ALLOW_ALT_TAB_WHILE_GRABBED", "0");
    EXPECT_FALSE(minimizes(kBoth));
  }
  EXPECT_TRUE(minimizes(kBoth));
}

TEST_F(Keyboard, AltTabMayArriveWhileTheFocusWindowIsDestroyed) {
  KIV_EventState(KIV_KEYDOWN, KIV_DISABLE);  // Or the queue would fill up.
  std::atomic<int> presses = 0;
  const std::jthread platform([&](const std::stop_token& stop) {
    for (; !stop.stop_requested(); ++presses) {
      press(KIV_SCANCODE_LEFT_ALT);
      press(KIV_SCANCODE_TAB);
    }
  });
  // Runs until both counts reach 200, so that the two threads really overlap.
  for (int round = 0; round < 200 || presses < 200; ++round) {
    KIV_DestroyWindow(makeWindow());
    takeEvents();
  }
  EXPECT_EQ(KIV_GetKeyboardFocus(), nullptr);
}

TEST_F(Keyboard, AKeymapChangesOnlyItsRangeAndKeepsDigits) {
  const std::vector<KIV_Keycode> symbols(11, '&');
  // The eleven symbols cover Z and the ten digits that follow it, and the digits keep their codes.
  KIV_ApplyKeymap(KIV_SCANCODE_Z, symbols.data(), 11, true);
  EXPECT_EQ(KIV_GetKeyFromScancode(KIV_SCANCODE_Z), '&');
  EXPECT_EQ(KIV_GetKeyFromScancode(KIV_SCANCODE_0), '0');
  EXPECT_EQ(takeEvents(KIV_KEYMAPCHANGED, KIV_KEYMAPCHANGED).size(), 1U);

  // None of these posts an event. The first repeats the map in force; the others leave the table,
  // as 502 + 11 is 513, past its 512 entries.
  for (const int start : {int{KIV_SCANCODE_Z}, -1, 502, INT32_MAX}) KIV_ApplyKeymap(start, symbols.data(), 11, true);
  KIV_ApplyKeymap(KIV_SCANCODE_1, symbols.data(), 1, false);
  EXPECT_EQ(takeLines(), Lines{});
  EXPECT_EQ(KIV_GetKeyFromScancode(KIV_SCANCODE_1), '&');
  // Two scancodes now give '&', and the lower one is found.
  EXPECT_EQ(KIV_GetScancodeFromKey('&'), KIV_SCANCODE_Z);
  EXPECT_EQ(KIV_GetScancodeFromKey('z'), KIV_SCANCODE_UNKNOWN);

  // A name leads to the key's default code, so Space still gives ' ' although its scancode now
  // gives '&'.
  KIV_ApplyKeymap(KIV_SCANCODE_SPACE, symbols.data(), 1, false);
  EXPECT_EQ(KIV_GetKeyFromName("Space"), ' ');
}

TEST_F(KeyNames, EveryMappedScancodeHasANameThatLeadsBack) {
  int named = 0;
  for (KIV_Scancode scancode = 0; scancode < KIV_NUM_SCANCODES; ++scancode) {
    const std::string name = KIV_GetScancodeName(scancode);
    const KIV_Keycode keycode = KIV_GetKeyFromScancode(scancode);
    ASSERT_EQ(name.empty(), keycode == KIV_KEYCODE_UNKNOWN) << scancode;
    named += !name.empty();
    if (name.empty() || scancode == KIV_SCANCODE_RETURN2) continue;
    EXPECT_EQ(KIV_GetScancodeFromName(name.c_str()), scancode);
    EXPECT_EQ(KIV_GetKeyName(keycode), name);
    EXPECT_EQ(KIV_GetKeyFromName(name.c_str()), keycode);
  }
  // The total catches a name and its keycode vanishing together, which the check in the loop would
  // accept.
  EXPECT_EQ(named, 227);
  EXPECT_EQ(KIV_GetScancodeFromName("keypad MEMADD"), 211U);
}

TEST_F(KeyNames, CharactersNameThemselves) {
  // The cases span UTF-8 lengths from one to four bytes. A letter is named in upper case and comes
  // back in lower case.
  const std::pair<KIV_Keycode, const char*> cases[] = {
      {'q', "Q"}, {0xE9, "é"}, {0x7FF, "\u07FF"}, {0x20AC, "€"}, {0x1F600, "\U0001F600"}};
  for (const auto& [keycode, name] : cases) {
    EXPECT_STREQ(KIV_GetKeyName(keycode), name);
    EXPECT_EQ(KIV_GetKeyFromName(name), keycode);
  }
  EXPECT_EQ(KIV_GetKeyFromName("\x80"), 0x80);
  // These give 0 with an empty error text. The cast is needed because the elements of a braced
  // list in a for loop must agree in type.
  for (const char* name : {"éé", "\xE2\x82", "\xF0", static_cast<const char*>(nullptr)}) {
    EXPECT_FAILS(KIV_GetKeyFromName(name), 0, "");
  }
}

TEST_F(KeyNames, RefuseWhatIsOutOfRange) {
  for (const int scancode : {512, -1, INT32_MIN}) {
    EXPECT_FAILS(KIV_GetKeyFromScancode(scancode), 0, invalid("scancode"));
    EXPECT_FAILS(KIV_GetScancodeName(scancode), std::string(), invalid("scancode"));
    EXPECT_FAILS(KIV_GetKeyName(KIV_SCANCODE_TO_KEYCODE(scancode)), std::string(), invalid("scancode"));
  }
  EXPECT_FAILS(KIV_GetScancodeFromName(nullptr), 0U, invalid("name"));
  for (const char* name : {"", "No such key"}) EXPECT_FAILS(KIV_GetKeyFromName(name), 0, invalid("name"));
}

}  // namespace
}  // namespace kiv::test
