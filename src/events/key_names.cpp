/*
 * Translates between scancodes, keycodes, their names and UTF-8. One table of named keys feeds it
 * all: the default keymap is built from it at compile time, and the name lookups search it row by
 * row in both directions. A keycode is either a character, which is mostly its own name in UTF-8,
 * or a scancode with a marker bit, which goes by the name in the table. The functions that turn a
 * keycode into a name and back follow the same split, so a change to one usually needs its
 * counterpart in the other.
 */
#include "events/key_names.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "KIV_keyboard.h"
#include "base/support/failure.h"
#include "base/support/text.h"
#include "events/keyboard.h"

namespace {

// Links a physical key to its name. A row without a character gets a keycode made from its
// scancode.
struct NamedKey {
  KIV_Scancode scancode;
  const char* name;
  KIV_Keycode character = KIV_KEYCODE_UNKNOWN;  // What the key produces, if anything.
};

// Searches take the first match, so the order of rows matters where a name occurs twice: "Return"
// belongs to both KIV_SCANCODE_RETURN and KIV_SCANCODE_RETURN2, and looking it up gives the
// former. Applications get these names and may hand them back, so changing one breaks lookups by
// the old name. The keypad digits deliberately have no character here, which keeps their keycodes
// apart from those of the digit row.
constexpr NamedKey kKeys[] = {
    {KIV_SCANCODE_A, "A", KIV_KEYCODE_A},
    {KIV_SCANCODE_B, "B", KIV_KEYCODE_B},
    {KIV_SCANCODE_C, "C", KIV_KEYCODE_C},
    {KIV_SCANCODE_D, "D", KIV_KEYCODE_D},
    {KIV_SCANCODE_E, "E", KIV_KEYCODE_E},
    {KIV_SCANCODE_F, "F", KIV_KEYCODE_F},
    {KIV_SCANCODE_G, "G", KIV_KEYCODE_G},
    {KIV_SCANCODE_H, "H", KIV_KEYCODE_H},
    {KIV_SCANCODE_I, "I", KIV_KEYCODE_I},
    {KIV_SCANCODE_J, "J", KIV_KEYCODE_J},
    {KIV_SCANCODE_K, "K", KIV_KEYCODE_K},
    {KIV_SCANCODE_L, "L", KIV_KEYCODE_L},
    {KIV_SCANCODE_M, "M", KIV_KEYCODE_M},
    {KIV_SCANCODE_N, "N", KIV_KEYCODE_N},
    {KIV_SCANCODE_O, "O", KIV_KEYCODE_O},
    {KIV_SCANCODE_P, "P", KIV_KEYCODE_P},
    {KIV_SCANCODE_Q, "Q", KIV_KEYCODE_Q},
    {KIV_SCANCODE_R, "R", KIV_KEYCODE_R},
    {KIV_SCANCODE_S, "S", KIV_KEYCODE_S},
    {KIV_SCANCODE_T, "T", KIV_KEYCODE_T},
    {KIV_SCANCODE_U, "U", KIV_KEYCODE_U},
    {KIV_SCANCODE_V, "V", KIV_KEYCODE_V},
    {KIV_SCANCODE_W, "W", KIV_KEYCODE_W},
    {KIV_SCANCODE_X, "X", KIV_KEYCODE_X},
    {KIV_SCANCODE_Y, "Y", KIV_KEYCODE_Y},
    {KIV_SCANCODE_Z, "Z", KIV_KEYCODE_Z},
    {KIV_SCANCODE_1, "1", KIV_KEYCODE_1},
    {KIV_SCANCODE_2, "2", KIV_KEYCODE_2},
    {KIV_SCANCODE_3, "3", KIV_KEYCODE_3},
    {KIV_SCANCODE_4, "4", KIV_KEYCODE_4},
    {KIV_SCANCODE_5, "5", KIV_KEYCODE_5},
    {KIV_SCANCODE_6, "6", KIV_KEYCODE_6},
    {KIV_SCANCODE_7, "7", KIV_KEYCODE_7},
    {KIV_SCANCODE_8, "8", KIV_KEYCODE_8},
    {KIV_SCANCODE_9, "9", KIV_KEYCODE_9},
    {KIV_SCANCODE_0, "0", KIV_KEYCODE_0},
    {KIV_SCANCODE_RETURN, "Return", KIV_KEYCODE_RETURN},
    {KIV_SCANCODE_ESCAPE, "Escape", KIV_KEYCODE_ESCAPE},
    {KIV_SCANCODE_BACKSPACE, "Backspace", KIV_KEYCODE_BACKSPACE},
    {KIV_SCANCODE_TAB, "Tab", KIV_KEYCODE_TAB},
    {KIV_SCANCODE_SPACE, "Space", KIV_KEYCODE_SPACE},
    {KIV_SCANCODE_MINUS, "-", KIV_KEYCODE_MINUS},
    {KIV_SCANCODE_EQUALS, "=", KIV_KEYCODE_EQUALS},
    {KIV_SCANCODE_LEFT_BRACKET, "[", KIV_KEYCODE_LEFT_BRACKET},
    {KIV_SCANCODE_RIGHT_BRACKET, "]", KIV_KEYCODE_RIGHT_BRACKET},
    {KIV_SCANCODE_BACKSLASH, "\\", KIV_KEYCODE_BACKSLASH},
    {KIV_SCANCODE_HASH, "#", KIV_KEYCODE_HASH},
    {KIV_SCANCODE_SEMICOLON, ";", KIV_KEYCODE_SEMICOLON},
    {KIV_SCANCODE_APOSTROPHE, "'", KIV_KEYCODE_APOSTROPHE},
    {KIV_SCANCODE_GRAVE, "`", KIV_KEYCODE_GRAVE},
    {KIV_SCANCODE_COMMA, ",", KIV_KEYCODE_COMMA},
    {KIV_SCANCODE_PERIOD, ".", KIV_KEYCODE_PERIOD},
    {KIV_SCANCODE_SLASH, "/", KIV_KEYCODE_SLASH},
    {KIV_SCANCODE_CAPSLOCK, "CapsLock"},
    {KIV_SCANCODE_F1, "F1"},
    {KIV_SCANCODE_F2, "F2"},
    {KIV_SCANCODE_F3, "F3"},
    {KIV_SCANCODE_F4, "F4"},
    {KIV_SCANCODE_F5, "F5"},
    {KIV_SCANCODE_F6, "F6"},
    {KIV_SCANCODE_F7, "F7"},
    {KIV_SCANCODE_F8, "F8"},
    {KIV_SCANCODE_F9, "F9"},
    {KIV_SCANCODE_F10, "F10"},
    {KIV_SCANCODE_F11, "F11"},
    {KIV_SCANCODE_F12, "F12"},
    {KIV_SCANCODE_PRINTSCREEN, "PrintScreen"},
    {KIV_SCANCODE_SCROLLLOCK, "ScrollLock"},
    {KIV_SCANCODE_PAUSE, "Pause"},
    {KIV_SCANCODE_INSERT, "Insert"},
    {KIV_SCANCODE_HOME, "Home"},
    {KIV_SCANCODE_PAGEUP, "PageUp"},
    {KIV_SCANCODE_DELETE, "Delete", KIV_KEYCODE_DELETE},
    {KIV_SCANCODE_END, "End"},
    {KIV_SCANCODE_PAGEDOWN, "PageDown"},
    {KIV_SCANCODE_RIGHT, "Right"},
    {KIV_SCANCODE_LEFT, "Left"},
    {KIV_SCANCODE_DOWN, "Down"},
    {KIV_SCANCODE_UP, "Up"},
    {KIV_SCANCODE_NUMLOCK, "Numlock"},
    {KIV_SCANCODE_KEYPAD_SLASH, "Keypad /"},
    {KIV_SCANCODE_KEYPAD_ASTERISK, "Keypad *"},
    {KIV_SCANCODE_KEYPAD_MINUS, "Keypad -"},
    {KIV_SCANCODE_KEYPAD_PLUS, "Keypad +"},
    {KIV_SCANCODE_KEYPAD_ENTER, "Keypad Enter"},
    {KIV_SCANCODE_KEYPAD_1, "Keypad 1"},
    {KIV_SCANCODE_KEYPAD_2, "Keypad 2"},
    {KIV_SCANCODE_KEYPAD_3, "Keypad 3"},
    {KIV_SCANCODE_KEYPAD_4, "Keypad 4"},
    {KIV_SCANCODE_KEYPAD_5, "Keypad 5"},
    {KIV_SCANCODE_KEYPAD_6, "Keypad 6"},
    {KIV_SCANCODE_KEYPAD_7, "Keypad 7"},
    {KIV_SCANCODE_KEYPAD_8, "Keypad 8"},
    {KIV_SCANCODE_KEYPAD_9, "Keypad 9"},
    {KIV_SCANCODE_KEYPAD_0, "Keypad 0"},
    {KIV_SCANCODE_KEYPAD_PERIOD, "Keypad ."},
    {KIV_SCANCODE_APPLICATION, "Application"},
    {KIV_SCANCODE_POWER, "Power"},
    {KIV_SCANCODE_KEYPAD_EQUALS, "Keypad ="},
    {KIV_SCANCODE_F13, "F13"},
    {KIV_SCANCODE_F14, "F14"},
    {KIV_SCANCODE_F15, "F15"},
    {KIV_SCANCODE_F16, "F16"},
    {KIV_SCANCODE_F17, "F17"},
    {KIV_SCANCODE_F18, "F18"},
    {KIV_SCANCODE_F19, "F19"},
    {KIV_SCANCODE_F20, "F20"},
    {KIV_SCANCODE_F21, "F21"},
    {KIV_SCANCODE_F22, "F22"},
    {KIV_SCANCODE_F23, "F23"},
    {KIV_SCANCODE_F24, "F24"},
    {KIV_SCANCODE_EXECUTE, "Execute"},
    {KIV_SCANCODE_HELP, "Help"},
    {KIV_SCANCODE_MENU, "Menu"},
    {KIV_SCANCODE_SELECT, "Select"},
    {KIV_SCANCODE_STOP, "Stop"},
    {KIV_SCANCODE_AGAIN, "Again"},
    {KIV_SCANCODE_UNDO, "Undo"},
    {KIV_SCANCODE_CUT, "Cut"},
    {KIV_SCANCODE_COPY, "Copy"},
    {KIV_SCANCODE_PASTE, "Paste"},
    {KIV_SCANCODE_FIND, "Find"},
    {KIV_SCANCODE_MUTE, "Mute"},
    {KIV_SCANCODE_VOLUMEUP, "VolumeUp"},
    {KIV_SCANCODE_VOLUMEDOWN, "VolumeDown"},
    {KIV_SCANCODE_KEYPAD_COMMA, "Keypad ,"},
    {KIV_SCANCODE_KEYPAD_EQUALS_AS400, "Keypad = (AS400)"},
    {KIV_SCANCODE_ALTERASE, "AltErase"},
    {KIV_SCANCODE_SYSREQ, "SysReq"},
    {KIV_SCANCODE_CANCEL, "Cancel"},
    {KIV_SCANCODE_CLEAR, "Clear"},
    {KIV_SCANCODE_PRIOR, "Prior"},
    {KIV_SCANCODE_RETURN2, "Return"},
    {KIV_SCANCODE_SEPARATOR, "Separator"},
    {KIV_SCANCODE_OUT, "Out"},
    {KIV_SCANCODE_OPER, "Oper"},
    {KIV_SCANCODE_CLEAR_AGAIN, "Clear / Again"},
    {KIV_SCANCODE_CRSEL, "CrSel"},
    {KIV_SCANCODE_EXSEL, "ExSel"},
    {KIV_SCANCODE_KEYPAD_00, "Keypad 00"},
    {KIV_SCANCODE_KEYPAD_000, "Keypad 000"},
    {KIV_SCANCODE_THOUSANDSSEPARATOR, "ThousandsSeparator"},
    {KIV_SCANCODE_DECIMALSEPARATOR, "DecimalSeparator"},
    {KIV_SCANCODE_CURRENCYUNIT, "CurrencyUnit"},
    {KIV_SCANCODE_CURRENCYSUBUNIT, "CurrencySubUnit"},
    {KIV_SCANCODE_KEYPAD_LEFT_PARENTHESIS, "Keypad ("},
    {KIV_SCANCODE_KEYPAD_RIGHT_PARENTHESIS, "Keypad )"},
    {KIV_SCANCODE_KEYPAD_LEFT_BRACE, "Keypad {"},
    {KIV_SCANCODE_KEYPAD_RIGHT_BRACE, "Keypad }"},
    {KIV_SCANCODE_KEYPAD_TAB, "Keypad Tab"},
    {KIV_SCANCODE_KEYPAD_BACKSPACE, "Keypad Backspace"},
    {KIV_SCANCODE_KEYPAD_A, "Keypad A"},
    {KIV_SCANCODE_KEYPAD_B, "Keypad B"},
    {KIV_SCANCODE_KEYPAD_C, "Keypad C"},
    {KIV_SCANCODE_KEYPAD_D, "Keypad D"},
    {KIV_SCANCODE_KEYPAD_E, "Keypad E"},
    {KIV_SCANCODE_KEYPAD_F, "Keypad F"},
    {KIV_SCANCODE_KEYPAD_XOR, "Keypad XOR"},
    {KIV_SCANCODE_KEYPAD_CARET, "Keypad ^"},
    {KIV_SCANCODE_KEYPAD_PERCENT, "Keypad %"},
    {KIV_SCANCODE_KEYPAD_LESS, "Keypad <"},
    {KIV_SCANCODE_KEYPAD_GREATER, "Keypad >"},
    {KIV_SCANCODE_KEYPAD_AMPERSAND, "Keypad &"},
    {KIV_SCANCODE_KEYPAD_DOUBLE_AMPERSAND, "Keypad &&"},
    {KIV_SCANCODE_KEYPAD_BAR, "Keypad |"},
    {KIV_SCANCODE_KEYPAD_DOUBLE_BAR, "Keypad ||"},
    {KIV_SCANCODE_KEYPAD_COLON, "Keypad :"},
    {KIV_SCANCODE_KEYPAD_HASH, "Keypad #"},
    {KIV_SCANCODE_KEYPAD_SPACE, "Keypad Space"},
    {KIV_SCANCODE_KEYPAD_AT, "Keypad @"},
    {KIV_SCANCODE_KEYPAD_EXCLAMATION, "Keypad !"},
    {KIV_SCANCODE_KEYPAD_MEMSTORE, "Keypad MemStore"},
    {KIV_SCANCODE_KEYPAD_MEMRECALL, "Keypad MemRecall"},
    {KIV_SCANCODE_KEYPAD_MEMCLEAR, "Keypad MemClear"},
    {KIV_SCANCODE_KEYPAD_MEMADD, "Keypad MemAdd"},
    {KIV_SCANCODE_KEYPAD_MEMSUBTRACT, "Keypad MemSubtract"},
    {KIV_SCANCODE_KEYPAD_MEMMULTIPLY, "Keypad MemMultiply"},
    {KIV_SCANCODE_KEYPAD_MEMDIVIDE, "Keypad MemDivide"},
    {KIV_SCANCODE_KEYPAD_PLUS_MINUS, "Keypad +/-"},
    {KIV_SCANCODE_KEYPAD_CLEAR, "Keypad Clear"},
    {KIV_SCANCODE_KEYPAD_CLEARENTRY, "Keypad ClearEntry"},
    {KIV_SCANCODE_KEYPAD_BINARY, "Keypad Binary"},
    {KIV_SCANCODE_KEYPAD_OCTAL, "Keypad Octal"},
    {KIV_SCANCODE_KEYPAD_DECIMAL, "Keypad Decimal"},
    {KIV_SCANCODE_KEYPAD_HEXADECIMAL, "Keypad Hexadecimal"},
    {KIV_SCANCODE_LEFT_CTRL, "Left Ctrl"},
    {KIV_SCANCODE_LEFT_SHIFT, "Left Shift"},
    {KIV_SCANCODE_LEFT_ALT, "Left Alt"},
    {KIV_SCANCODE_LEFT_GUI, "Left GUI"},
    {KIV_SCANCODE_RIGHT_CTRL, "Right Ctrl"},
    {KIV_SCANCODE_RIGHT_SHIFT, "Right Shift"},
    {KIV_SCANCODE_RIGHT_ALT, "Right Alt"},
    {KIV_SCANCODE_RIGHT_GUI, "Right GUI"},
    {KIV_SCANCODE_MODESWITCH, "ModeSwitch"},
    {KIV_SCANCODE_AUDIONEXT, "AudioNext"},
    {KIV_SCANCODE_AUDIOPREV, "AudioPrev"},
    {KIV_SCANCODE_AUDIOSTOP, "AudioStop"},
    {KIV_SCANCODE_AUDIOPLAY, "AudioPlay"},
    {KIV_SCANCODE_AUDIOMUTE, "AudioMute"},
    {KIV_SCANCODE_MEDIASELECT, "MediaSelect"},
    {KIV_SCANCODE_WWW, "WWW"},
    {KIV_SCANCODE_MAIL, "Mail"},
    {KIV_SCANCODE_CALCULATOR, "Calculator"},
    {KIV_SCANCODE_COMPUTER, "Computer"},
    {KIV_SCANCODE_AC_SEARCH, "AC Search"},
    {KIV_SCANCODE_AC_HOME, "AC Home"},
    {KIV_SCANCODE_AC_BACK, "AC Back"},
    {KIV_SCANCODE_AC_FORWARD, "AC Forward"},
    {KIV_SCANCODE_AC_STOP, "AC Stop"},
    {KIV_SCANCODE_AC_REFRESH, "AC Refresh"},
    {KIV_SCANCODE_AC_BOOKMARKS, "AC Bookmarks"},
    {KIV_SCANCODE_BRIGHTNESSDOWN, "BrightnessDown"},
    {KIV_SCANCODE_BRIGHTNESSUP, "BrightnessUp"},
    {KIV_SCANCODE_DISPLAYSWITCH, "DisplaySwitch"},
    {KIV_SCANCODE_KBDILLUMTOGGLE, "KBDIllumToggle"},
    {KIV_SCANCODE_KBDILLUMDOWN, "KBDIllumDown"},
    {KIV_SCANCODE_KBDILLUMUP, "KBDIllumUp"},
    {KIV_SCANCODE_EJECT, "Eject"},
    {KIV_SCANCODE_SLEEP, "Sleep"},
    {KIV_SCANCODE_APP1, "App1"},
    {KIV_SCANCODE_APP2, "App2"},
    {KIV_SCANCODE_AUDIOREWIND, "AudioRewind"},
    {KIV_SCANCODE_AUDIOFASTFORWARD, "AudioFastForward"},
    {KIV_SCANCODE_SOFTLEFT, "SoftLeft"},
    {KIV_SCANCODE_SOFTRIGHT, "SoftRight"},
    {KIV_SCANCODE_CALL, "Call"},
    {KIV_SCANCODE_ENDCALL, "EndCall"},
};

// Indexed by scancode. Scancodes that have no row stay 0, which KIV_GetKeyFromName() relies on for
// names it cannot find.
constexpr kiv::events::Keymap kDefaultKeymap = [] {
  kiv::events::Keymap keymap{};
  for (const NamedKey& key : kKeys) {
    // KIV_SCANCODE_A gives KIV_KEYCODE_A, while KIV_SCANCODE_F1, having no character, gives its
    // scancode with the marker bit.
    keymap[key.scancode] =
        key.character ? key.character : static_cast<KIV_Keycode>(KIV_SCANCODE_TO_KEYCODE(key.scancode));
  }
  return keymap;
}();

// Characters that would not be legible as their own name.
constexpr KIV_Keycode kUnprintable[] = {KIV_KEYCODE_BACKSPACE, KIV_KEYCODE_TAB,   KIV_KEYCODE_RETURN,
                                        KIV_KEYCODE_ESCAPE,    KIV_KEYCODE_SPACE, KIV_KEYCODE_DELETE};

// The longest sequence that KIV_EncodeUtf8Char() writes, which also sizes the buffer of
// KIV_GetKeyName().
constexpr int kMaxUtf8Length = 4;
// Every byte after the first has the form 10xxxxxx and so carries six bits of the code point.
constexpr int kBitsPerContinuation = 6;
constexpr uint32_t kContinuationMask = 0x3F;

// 1 for every byte that does not begin a longer sequence.
size_t utf8LengthOf(uint8_t lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1; }

// The sequence must be 2 to 4 bytes long, as its first byte announces; the caller checks that. The
// bytes C3 A9 give 3 from the first, then 3 << 6 | 0x29, which is 0xE9.
KIV_Keycode decodeUtf8Sequence(std::string_view sequence) {
  // The longer the sequence, the fewer bits its first byte has to spare: the mask is 0x1F for two
  // bytes, 0x0F for three and 0x07 for four.
  uint32_t code_point = static_cast<uint8_t>(sequence[0]) & (0x7FU >> sequence.size());
  for (const char byte : kiv::tail(sequence, 1)) {
    code_point = code_point << kBitsPerContinuation | (static_cast<uint8_t>(byte) & kContinuationMask);
  }
  return static_cast<KIV_Keycode>(code_point);
}

}  // namespace

// The table is a constant, so the reference stays valid and may be read from any thread without a
// lock.
const kiv::events::Keymap& kiv::events::defaultKeymap() { return kDefaultKeymap; }

// Returns the place after the last byte written and adds no terminator, so calls can be chained to
// build a string. The output needs room for up to four bytes.
char* KIV_EncodeUtf8Char(uint32_t code_point, char* output) {
  if (code_point < 0x80) {
    *output = static_cast<char>(code_point);
    return output + 1;
  }
  // Two bytes hold 11 bits, three hold 16, and anything larger takes four.
  const int length = code_point < 0x800 ? 2 : code_point < 0x10000 ? 3 : kMaxUtf8Length;
  // Fills the bytes from the back, since the lowest six bits belong in the last one. What is left
  // of the code point afterwards is the part for the first byte. For 0x20AC this writes AC, then
  // 82, and leaves 2.
  for (int i = length - 1; i > 0; --i, code_point >>= kBitsPerContinuation) {
    output[i] = static_cast<char>(0x80 | (code_point & kContinuationMask));
  }
  // The shift puts as many ones at the top of the low byte as the sequence has bytes, and the cast
  // drops everything above. For three bytes 0xFF00 >> 3 is 0x1FE0, so E0 remains, and with the 2
  // left over from 0x20AC the first byte is E2.
  output[0] = static_cast<char>((0xFF00U >> length) | (code_point & (0x7FU >> length)));
  return output + length;
}

// The result is never null: a scancode without a row, in range or not, gets an empty string. Names
// come straight from the table, so they stay valid and need no freeing.
const char* KIV_GetScancodeName(KIV_Scancode scancode) {
  // Only reports the error. The search still runs, finds no row and gives the empty name.
  if (scancode >= KIV_NUM_SCANCODES) kiv::invalidParameter("scancode");
  const auto* key = std::ranges::find(kKeys, scancode, &NamedKey::scancode);
  return key != std::end(kKeys) ? key->name : "";
}

// Ignores case, so "left ctrl" finds "Left Ctrl". A null name matches no row and ends in the same
// error as an unknown one.
KIV_Scancode KIV_GetScancodeFromName(const char* name) {
  for (const NamedKey& key : kKeys) {
    if (name && kiv::equalsIgnoringCase(key.name, name)) return key.scancode;
  }
  kiv::invalidParameter("name");
  return KIV_SCANCODE_UNKNOWN;
}

// Tries three kinds of keycode in turn: those made from a scancode, characters that need a
// spelled-out name, and characters that stand for themselves. The first two return constant
// strings, the last a shared buffer.
const char* KIV_GetKeyName(KIV_Keycode keycode) {
  // Negative values go this way too, which keeps them from the encoder below; no row matches them,
  // so their name is empty.
  if (keycode < 0 || (keycode & KIV_KEYCODE_SCANCODE_BIT)) {
    return KIV_GetScancodeName(static_cast<KIV_Scancode>(keycode & ~KIV_KEYCODE_SCANCODE_BIT));
  }
  // The result of find() is used unchecked, which holds because each keycode in kUnprintable is
  // the character of some row. One added there without a row would read past the table.
  if (std::ranges::count(kUnprintable, keycode)) return std::ranges::find(kKeys, keycode, &NamedKey::character)->name;

  // Shared by all calls, so a returned character name lasts only until the next call that gets
  // this far; a caller who needs it longer must copy it. The extra byte is for the terminator.
  static char name[kMaxUtf8Length + 1];
  // Letter keycodes are lower case but keys are named in capitals, as in the table: 97 for 'a'
  // becomes 65 for 'A'. Letters outside ASCII are left as they are. Keycode 0 encodes to a zero
  // byte and so has an empty name.
  if (keycode >= 'a' && keycode <= 'z') keycode += 'A' - 'a';
  *KIV_EncodeUtf8Char(static_cast<uint32_t>(keycode), name) = '\0';
  return name;
}

// Reads a single character as itself and looks up anything longer by name, so "-" gives its own
// keycode while "Space" goes through the table. Unknown names give KIV_KEYCODE_UNKNOWN.
KIV_Keycode KIV_GetKeyFromName(const char* name) {
  if (!name) return KIV_KEYCODE_UNKNOWN;
  const std::string_view text = name;
  // The cast matters where char is signed: bytes from 0x80 up would be negative and fail the
  // comparisons in utf8LengthOf(). For an empty name this reads the terminator, which counts as
  // length 1.
  const auto lead = static_cast<uint8_t>(name[0]);
  if (const size_t length = utf8LengthOf(lead); length > 1) {
    // The name must be exactly one sequence. This also gives decodeUtf8Sequence() the length it
    // depends on. A longer name that begins with such a byte is not looked up in the table, whose
    // names are all ASCII.
    return text.size() == length ? decodeUtf8Sequence(text) : KIV_KEYCODE_UNKNOWN;
  }
  // The reverse of the capitals in KIV_GetKeyName(): both "A" and "a" give the keycode 'a'.
  if (text.size() == 1) return lead >= 'A' && lead <= 'Z' ? lead + ('a' - 'A') : lead;
  // Uses the default keymap whatever layout is active, so a name means the same keycode
  // everywhere. A name without a row, such as an empty one, leads to KIV_SCANCODE_UNKNOWN, whose
  // entry is 0 because the table does not list it.
  return kDefaultKeymap[KIV_GetScancodeFromName(name)];
}
