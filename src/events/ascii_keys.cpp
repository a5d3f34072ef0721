// Typing characters from the screen keyboard as if on a US keyboard.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "events/keyboard.h"

namespace {

// The defaults stand in the table for characters that no run types.
struct Keystroke {
  uint8_t scancode = KIV_SCANCODE_UNKNOWN;
  bool shifted = false;
};

// Keys with consecutive scancodes, and what they type.
struct KeyRun {
  uint8_t first;
  std::string_view plain;
  std::string_view shifted;
};

// A character's place in its string is its distance from the first scancode: 'c' is at 2, so its
// key is KIV_SCANCODE_A + 2. Both strings of a run must follow the scancodes' order.
constexpr KeyRun kRuns[] = {
    {KIV_SCANCODE_A, "abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {KIV_SCANCODE_1, "1234567890", "!@#$%^&*()"},
    {KIV_SCANCODE_RETURN, "\r", ""},
    {KIV_SCANCODE_RETURN, "\n", ""},
    {KIV_SCANCODE_BACKSPACE, "\b", "\x7F"},
    {KIV_SCANCODE_SPACE, " ", ""},
    {KIV_SCANCODE_MINUS, "-=[]\\", "_+{}|"},
    {KIV_SCANCODE_SEMICOLON, ";'`,./", ":\"~<>?"},
};

constexpr auto kKeystrokes = [] {
  std::array<Keystroke, 128> table{};
  for (const KeyRun& run : kRuns) {
    for (const bool shifted : {false, true}) {
      uint8_t scancode = run.first;
      for (const char c : shifted ? run.shifted : run.plain) table[static_cast<uint8_t>(c)] = {scancode++, shifted};
    }
  }
  return table;
}();

void post(uint8_t state, KIV_Scancode scancode) {
  KIV_PostKeyWithSource(KIV_KEYSOURCE_SYNTHETIC, state, scancode, KIV_KEYCODE_UNKNOWN);
}

}  // namespace

void KIV_TypeAsciiCharacter(int code) {
  // The cast turns a negative code into a huge one, so one comparison rejects both ends.
  if (static_cast<size_t>(code) >= kKeystrokes.size()) return;
  const Keystroke key = kKeystrokes[static_cast<size_t>(code)];
  // Shift must enclose the key: '!' posts shift down, 1 down, 1 up, shift up.
  if (key.shifted) post(KIV_PRESSED, KIV_SCANCODE_LEFT_SHIFT);
  post(KIV_PRESSED, key.scancode);
  post(KIV_RELEASED, key.scancode);
  if (key.shifted) post(KIV_RELEASED, KIV_SCANCODE_LEFT_SHIFT);
}
