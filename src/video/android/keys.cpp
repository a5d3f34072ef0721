// Keys from Java.
#include <array>
#include <cstdint>

#include "android/natives.h"
#include "android/system_log.h"
#include "events/keyboard.h"

namespace {

// `count` key codes of android.view.KeyEvent in a row, and the scancodes that they stand for.
struct KeyRun {
  // The first key code of the run. The run covers key_code up to key_code + count - 1, and must
  // end below kKeyCodeCount.
  int key_code;
  KIV_Scancode scancode;
  // A run longer than one needs both numberings to rise in step: {8, KIV_SCANCODE_1, 9} gives key
  // codes 8 to 16 the scancodes of the digits 1 to 9.
  int count = 1;
};

// Key codes that are left out, such as 27 or 63, keep the table's 0 and are logged as unknown when
// they arrive.
constexpr KeyRun kNamedKeys[] = {
    {1, KIV_SCANCODE_SOFTLEFT},
    {2, KIV_SCANCODE_SOFTRIGHT},
    {3, KIV_SCANCODE_AC_HOME},
    {4, KIV_SCANCODE_AC_BACK},
    {5, KIV_SCANCODE_CALL},
    {6, KIV_SCANCODE_ENDCALL},
    {7, KIV_SCANCODE_0},
    {8, KIV_SCANCODE_1, 9},
    {19, KIV_SCANCODE_UP},
    {20, KIV_SCANCODE_DOWN},
    {21, KIV_SCANCODE_LEFT},
    {22, KIV_SCANCODE_RIGHT},
    {23, KIV_SCANCODE_SELECT},
    {24, KIV_SCANCODE_VOLUMEUP},
    {25, KIV_SCANCODE_VOLUMEDOWN},
    {26, KIV_SCANCODE_POWER},
    {28, KIV_SCANCODE_CLEAR},
    {29, KIV_SCANCODE_A, 26},
    {55, KIV_SCANCODE_COMMA},
    {56, KIV_SCANCODE_PERIOD},
    {57, KIV_SCANCODE_LEFT_ALT},
    {58, KIV_SCANCODE_RIGHT_ALT},
    {59, KIV_SCANCODE_LEFT_SHIFT},
    {60, KIV_SCANCODE_RIGHT_SHIFT},
    {61, KIV_SCANCODE_TAB},
    {62, KIV_SCANCODE_SPACE},
    {64, KIV_SCANCODE_WWW},
    {65, KIV_SCANCODE_MAIL},
    {66, KIV_SCANCODE_RETURN},
    {67, KIV_SCANCODE_BACKSPACE},
    {68, KIV_SCANCODE_GRAVE},
    {69, KIV_SCANCODE_MINUS},
    {70, KIV_SCANCODE_EQUALS},
    {71, KIV_SCANCODE_LEFT_BRACKET},
    {72, KIV_SCANCODE_RIGHT_BRACKET},
    {73, KIV_SCANCODE_BACKSLASH},
    {74, KIV_SCANCODE_SEMICOLON},
    {75, KIV_SCANCODE_APOSTROPHE},
    {76, KIV_SCANCODE_SLASH},
    {82, KIV_SCANCODE_MENU},
    {84, KIV_SCANCODE_AC_SEARCH},
    {85, KIV_SCANCODE_AUDIOPLAY},
    {86, KIV_SCANCODE_AUDIOSTOP},
    {87, KIV_SCANCODE_AUDIONEXT},
    {88, KIV_SCANCODE_AUDIOPREV},
    {89, KIV_SCANCODE_AUDIOREWIND},
    {90, KIV_SCANCODE_AUDIOFASTFORWARD},
    {91, KIV_SCANCODE_MUTE},
    {92, KIV_SCANCODE_PAGEUP},
    {93, KIV_SCANCODE_PAGEDOWN},
    {111, KIV_SCANCODE_ESCAPE},
    {112, KIV_SCANCODE_DELETE},
    {113, KIV_SCANCODE_LEFT_CTRL},
    {114, KIV_SCANCODE_RIGHT_CTRL},
    {115, KIV_SCANCODE_CAPSLOCK},
    {116, KIV_SCANCODE_SCROLLLOCK},
    {117, KIV_SCANCODE_LEFT_GUI},
    {118, KIV_SCANCODE_RIGHT_GUI},
    {120, KIV_SCANCODE_PRINTSCREEN},
    {121, KIV_SCANCODE_PAUSE},
    {122, KIV_SCANCODE_HOME},
    {123, KIV_SCANCODE_END},
    {124, KIV_SCANCODE_INSERT},
    {125, KIV_SCANCODE_AC_FORWARD},
    {129, KIV_SCANCODE_EJECT},
    {131, KIV_SCANCODE_F1, 12},
    {144, KIV_SCANCODE_KEYPAD_0},
    {145, KIV_SCANCODE_KEYPAD_1, 9},
    {154, KIV_SCANCODE_KEYPAD_SLASH},
    {155, KIV_SCANCODE_KEYPAD_ASTERISK},
    {156, KIV_SCANCODE_KEYPAD_MINUS},
    {157, KIV_SCANCODE_KEYPAD_PLUS},
    {158, KIV_SCANCODE_KEYPAD_PERIOD},
    {159, KIV_SCANCODE_KEYPAD_COMMA},
    {160, KIV_SCANCODE_KEYPAD_ENTER},
    {161, KIV_SCANCODE_KEYPAD_EQUALS},
    {162, KIV_SCANCODE_KEYPAD_LEFT_PARENTHESIS},
    {163, KIV_SCANCODE_KEYPAD_RIGHT_PARENTHESIS},
    {174, KIV_SCANCODE_AC_BOOKMARKS},
    {210, KIV_SCANCODE_CALCULATOR},
    {220, KIV_SCANCODE_BRIGHTNESSDOWN},
    {221, KIV_SCANCODE_BRIGHTNESSUP},
    {223, KIV_SCANCODE_SLEEP},
    {259, KIV_SCANCODE_HELP},
    {277, KIV_SCANCODE_CUT},
    {278, KIV_SCANCODE_COPY},
    {279, KIV_SCANCODE_PASTE},
};

// The keys of a Japanese keyboard, whose scancodes have no names.
constexpr KeyRun kJapaneseKeys[] = {{211, 148}, {213, 139}, {214, 138}, {215, 146}, {216, 137}};

// One more than the highest key code listed, 279. It has to grow with the lists: a run that goes
// past the end stops the build, because the table is filled in a constant expression.
constexpr int kKeyCodeCount = 280;

// Spreads the runs into one array at compile time, so that a lookup at run time is a single index.
// It starts zeroed, so a key code that no run covers reads as 0.
constexpr auto kScancodes = [] {
  std::array<uint16_t, kKeyCodeCount> table = {};
  const auto enter = [&](const KeyRun& run) {
    // For {131, KIV_SCANCODE_F1, 12}, the last step has i = 11 and sets entry 142 to
    // KIV_SCANCODE_F1 + 11.
    for (int i = 0; i < run.count; ++i) table[run.key_code + i] = run.scancode + i;
  };
  for (const KeyRun& run : kNamedKeys) enter(run);
  // The two lists share no key code. If they came to, this later pass would win.
  for (const KeyRun& run : kJapaneseKeys) enter(run);
  return table;
}();

// Java may send a key code of any value, so the range is checked before the table is indexed: -1
// and 280 both give 0, as an unlisted code does.
KIV_Scancode scancodeOf(int key_code) {
  const KIV_Scancode scancode = key_code >= 0 && key_code < kKeyCodeCount ? kScancodes[key_code] : 0;
  // The log line does not stop the event: the unknown scancode is returned and posted like any
  // other. A press and its release each log it.
  if (scancode == KIV_SCANCODE_UNKNOWN) KIV_ANDROID_LOG(INFO, "Unknown keycode %d", key_code);
  return scancode;
}

// Press and release go through the same table, so a key is released under the scancode it was
// pressed with.
void Android_KeyDown(int key_code) { KIV_PostHardwareKey(KIV_PRESSED, scancodeOf(key_code)); }
void Android_KeyUp(int key_code) { KIV_PostHardwareKey(KIV_RELEASED, scancodeOf(key_code)); }

}  // namespace

// Unlike the mouse and touch notices, the key notices neither take the activity's lock nor ask for
// a window: the table is constant, and no state is kept here between calls.
void KIV_NATIVE(KIVActivity, onNativeKeyDown)(JNIEnv*, jclass, jint key_code) { Android_KeyDown(key_code); }

void KIV_NATIVE(KIVActivity, onNativeKeyUp)(JNIEnv*, jclass, jint key_code) { Android_KeyUp(key_code); }
