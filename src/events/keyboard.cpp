/*
 * Turns reports of key presses and releases into events and keeps what the application asks about:
 * key states, modifiers, keymap and focus window. These sit together in one Keyboard, reached
 * through LockedKeyboard. Reports go through KIV_PostKeyWithSource, where change() updates the
 * state under the lock and decides whether there is news; the event is posted after the lock is
 * dropped. The keymap supplies the keycode when a report has none, and the keycode in turn decides
 * the modifiers.
 */
#include "events/keyboard.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "KIV_hints.h"
#include "KIV_string.h"
#include "KIV_window.h"
#include "base/support/failure.h"
#include "base/support/out_parameter.h"
#include "events/input_lock.h"
#include "events/key_names.h"
#include "events/mouse.h"
#include "events/senders.h"
#include "events/video_calls.h"

using namespace kiv::events;

namespace {

struct ModifierKey {
  KIV_Keycode keycode;
  KIV_Keymod bit;
  bool locks = false;  // Each press toggles the bit; a release does nothing.
};

constexpr ModifierKey kModifierKeys[] = {
    {KIV_KEYCODE_LEFT_CTRL, KIV_KEYMOD_LCTRL},   {KIV_KEYCODE_RIGHT_CTRL, KIV_KEYMOD_RCTRL},
    {KIV_KEYCODE_LEFT_SHIFT, KIV_KEYMOD_LSHIFT}, {KIV_KEYCODE_RIGHT_SHIFT, KIV_KEYMOD_RSHIFT},
    {KIV_KEYCODE_LEFT_ALT, KIV_KEYMOD_LALT},     {KIV_KEYCODE_RIGHT_ALT, KIV_KEYMOD_RALT},
    {KIV_KEYCODE_LEFT_GUI, KIV_KEYMOD_LGUI},     {KIV_KEYCODE_RIGHT_GUI, KIV_KEYMOD_RGUI},
    {KIV_KEYCODE_MODESWITCH, KIV_KEYMOD_MODE},   {KIV_KEYCODE_CAPSLOCK, KIV_KEYMOD_CAPS, true},
    {KIV_KEYCODE_NUMLOCK, KIV_KEYMOD_NUM, true}, {KIV_KEYCODE_SCROLLLOCK, KIV_KEYMOD_SCROLL, true},
};

// With KIV_KEYMOD_LSHIFT set, pressing Caps Lock adds KIV_KEYMOD_CAPS, its release leaves both
// bits, and the next press takes KIV_KEYMOD_CAPS away again. A keycode outside the table leaves
// the modifiers as they are.
KIV_Keymod modifiersAfter(KIV_Keymod mod, KIV_Keycode keycode, bool pressed) {
  const auto* key = std::ranges::find(kModifierKeys, keycode, &ModifierKey::keycode);
  if (key == std::end(kModifierKeys)) return mod;
  if (key->locks) return pressed ? mod ^ key->bit : mod;
  return pressed ? mod | key->bit : mod & ~key->bit;
}

struct Keyboard {
  Focus focus;
  KIV_Keymod mod = KIV_KEYMOD_NONE;
  bool auto_release_pending = false;
  std::array<uint8_t, KIV_NUM_SCANCODES> sources{};   // KIV_KeySource bits.
  std::array<uint8_t, KIV_NUM_SCANCODES> keystate{};  // What the application reads.
  Keymap keymap{};

  // The event for a key's report, unless it is no news.
  std::optional<KIV_KeyboardEvent> change(KIV_KeySource source, uint8_t state, KIV_Scancode scancode,
                                          KIV_Keycode keycode) {
    const bool pressed = state == KIV_PRESSED;
    const uint8_t holders = sources[scancode];
    const bool repeat = pressed && (holders & source);
    // A press adds its source, but a release by one source clears them all. If hardware holds a
    // key (1) and a synthetic press joins it (3), that press is no news; the first release from
    // either gives KIV_KEYUP, and the second finds no holder and is dropped. A second press by the
    // same source is a repeat and does give an event.
    sources[scancode] = pressed ? holders | source : 0;
    if (pressed == (holders != 0) && !repeat) return std::nullopt;

    keystate[scancode] = state;
    if (keycode == KIV_KEYCODE_UNKNOWN) keycode = keymap[scancode];
    if (source == KIV_KEYSOURCE_AUTORELEASE) auto_release_pending = true;
    // Done before the event is built, so the press of a Shift key already carries its own bit and
    // the release no longer does.
    mod = modifiersAfter(mod, keycode, pressed);
    return KIV_KeyboardEvent{pressed ? KIV_KEYDOWN : KIV_KEYUP, 0, focus.id, state, repeat, {scancode, keycode, mod}};
  }
};

using LockedKeyboard = Locked<Keyboard>;

// The application may be destroying the focus window, but cannot unlink it before it has given up the focus.
KIV_Window* focusIfItHas(KIV_WindowFlags flags) {
  const kiv::ScopedLock lock(kiv::video::lifetime_lock);
  KIV_Window* window = KIV_GetKeyboardFocus();
  return window && window->has(flags) ? window : nullptr;
}

// A window that has grabbed both screen and keyboard would otherwise leave the user no way out.
void minimizeOnAltTab(const KIV_KeyboardEvent& key) {
  const bool alt = key.keysym.mod & (KIV_KEYMOD_LALT | KIV_KEYMOD_RALT);
  if (!alt || key.state != KIV_PRESSED || key.keysym.keycode != KIV_KEYCODE_TAB) return;
  KIV_Window* window = focusIfItHas(KIV_WINDOW_FULLSCREEN | KIV_WINDOW_KEYBOARD_GRABBED);
  if (window && KIV_GetHintBoolean("KIV_ALLOW_ALT_TAB_WHILE_GRABBED", KIV_TRUE)) KIV_MinimizeWindow(window);
}

// Layouts that put their digits behind Shift still get digits as the keycodes of the number row.
void ensureDigits(Keymap& keymap) {
  const auto row = std::span(keymap).subspan<KIV_SCANCODE_1, KIV_SCANCODE_0 - KIV_SCANCODE_1 + 1>();
  if (std::ranges::any_of(row, [](KIV_Keycode key) { return key >= '0' && key <= '9'; })) return;
  std::copy_n(&defaultKeymap()[KIV_SCANCODE_1], row.size(), row.begin());
}

// Tells whether anything changed.
bool replaceKeys(Keymap& keymap, size_t start, std::span<const KIV_Keycode> keys) {
  // The digits are put right in a copy, and the comparison uses the result. Otherwise a layout
  // with shifted digits would count as changed each time it is applied. Only the given range is
  // copied back.
  Keymap candidate = keymap;
  std::ranges::copy(keys, candidate.begin() + start);
  ensureDigits(candidate);
  const auto replacement = std::span(candidate).subspan(start, keys.size());
  if (std::equal(replacement.begin(), replacement.end(), keymap.begin() + start)) return false;
  std::ranges::copy(replacement, keymap.begin() + start);
  return true;
}

void switchTextInput(void (*KIV_VideoDevice::*operation)(KIV_VideoDevice*)) {
  KIV_VideoDevice* device = KIV_CurrentVideoDevice();
  if (isEnabled(KIV_TEXTINPUT) && device && device->*operation) (device->*operation)(device);
}

void takeFocusFrom(KIV_Window& window) {
  if (window.has(KIV_WINDOW_MOUSE_CAPTURE)) {
    KIV_CaptureMouse(KIV_FALSE);
    // Dropping the application's wish is not enough: with automatic capture and a button held,
    // KIV_UpdateMouseCapture would choose this window again, as it still has the keyboard focus.
    // The forced release gets past that.
    KIV_UpdateMouseCapture(true);
  }
  KIV_PostWindowEvent(&window, KIV_WINDOWEVENT_FOCUS_LOST, 0, 0);
  switchTextInput(&KIV_VideoDevice::StopTextInput);
}

}  // namespace

int KIV_KeyboardStartup() {
  KIV_ApplyKeymap(0, defaultKeymap().data(), KIV_NUM_SCANCODES, false);
  return 0;
}

// Keys that are down stay down across a restart of video.
void KIV_KeyboardShutdown() {}

void KIV_ApplyKeymap(int start, const KIV_Keycode* keys, int count, bool send_event) {
  // Comparing with the room left after start avoids the sum start + count, which could overflow.
  if (start < 0 || count <= 0 || count > KIV_NUM_SCANCODES - start) return;
  const bool changed = replaceKeys(LockedKeyboard()->keymap, start, std::span(keys, count));
  if (changed && send_event) KIV_PostKeymapChanged();
}

bool KIV_PostKeymapChanged() { return KIV_PostTypeOnlyEvent(KIV_KEYMAPCHANGED); }

bool KIV_PostKeyWithSource(KIV_KeySource source, uint8_t state, KIV_Scancode scancode, KIV_Keycode keycode) {
  // change() indexes its arrays with the scancode unchecked, so the range is settled here.
  if (scancode == KIV_SCANCODE_UNKNOWN || scancode >= KIV_NUM_SCANCODES || state > KIV_PRESSED) return false;
  const auto key = LockedKeyboard()->change(source, state, scancode, keycode);
  if (!key) return false;
  const bool queued = post(*key);
  minimizeOnAltTab(*key);
  return queued;
}

bool KIV_PostHardwareKey(uint8_t state, KIV_Scancode scancode) {
  return KIV_PostKeyWithSource(KIV_KEYSOURCE_HARDWARE, state, scancode, KIV_KEYCODE_UNKNOWN);
}

void KIV_ReleaseAutoKeys() {
  if (!LockedKeyboard()->auto_release_pending) return;
  for (KIV_Scancode scancode = 0; scancode < KIV_NUM_SCANCODES; ++scancode) {
    // A key that hardware holds too has 1 | 4 = 5 and is left down, because a release would clear
    // the hardware's hold with it.
    if (LockedKeyboard()->sources[scancode] != KIV_KEYSOURCE_AUTORELEASE) continue;
    KIV_PostKeyWithSource(KIV_KEYSOURCE_AUTORELEASE, KIV_RELEASED, scancode, KIV_KEYCODE_UNKNOWN);
  }
  const LockedKeyboard keyboard;  // Another thread may have pressed a key that the loop had passed.
  keyboard->auto_release_pending = std::ranges::count(keyboard->sources, KIV_KEYSOURCE_AUTORELEASE) > 0;
}

bool KIV_PostTextInput(const char* text) {
  constexpr uint8_t kDelete = 0x7F;
  // Unsigned, since with a signed char the first byte of é, 0xC3, would be negative and be taken
  // for a control character. Null counts as empty text.
  const auto first = static_cast<uint8_t>(text ? *text : '\0');
  if (first < ' ' || first == kDelete || !isEnabled(KIV_TEXTINPUT)) return false;

  KIV_Event event = blankEvent(KIV_TEXTINPUT);
  event.text_input.windowid = LockedKeyboard()->focus.id;
  bool queued = false;
  while (const size_t length = KIV_utf8strlcpy(event.text_input.text, text, sizeof event.text_input.text)) {
    queued |= post(event);
    text += length;
  }
  return queued;
}

void KIV_SetKeyboardFocusWindow(KIV_Window* window) {
  // Comes first so that the releases still carry the id of the window that loses the focus. A move
  // from one window to another keeps the keys down.
  if (!window && KIV_GetKeyboardFocus()) KIV_ResetKeyboard();
  Focus next = Focus::on(window);
  if (KIV_Window* previous = KIV_GetKeyboardFocus(); previous && previous != window) takeFocusFrom(*previous);
  // The new window may have been destroyed while the old one was being told, in which case nobody
  // gets the focus.
  if (!next.isLive()) next = {};

  LockedKeyboard()->focus = next;
  if (!next.window) return;
  KIV_PostWindowEvent(next.window, KIV_WINDOWEVENT_FOCUS_GAINED, 0, 0);
  switchTextInput(&KIV_VideoDevice::StartTextInput);
}

KIV_Window* KIV_GetKeyboardFocus() { return LockedKeyboard()->focus.window; }

const uint8_t* KIV_GetKeyboardState(int* numkeys) {
  kiv::storeIfWanted(numkeys, KIV_NUM_SCANCODES);
  return LockedKeyboard()->keystate.data();
}

KIV_Keymod KIV_GetModState() { return LockedKeyboard()->mod; }

void KIV_SetModState(KIV_Keymod mod) { LockedKeyboard()->mod = mod; }

// Keys that are up yield no event, since change() finds no holder. Synthetic and automatic holds
// go as well, because a release clears all holders.
void KIV_ResetKeyboard() {
  for (KIV_Scancode scancode = 0; scancode < KIV_NUM_SCANCODES; ++scancode) KIV_PostHardwareKey(KIV_RELEASED, scancode);
}

KIV_Keycode KIV_GetKeyFromScancode(KIV_Scancode scancode) {
  if (scancode < KIV_NUM_SCANCODES) return LockedKeyboard()->keymap[scancode];
  kiv::invalidParameter("scancode");
  return KIV_KEYCODE_UNKNOWN;
}

// When several keys give the keycode, the lowest scancode wins.
KIV_Scancode KIV_GetScancodeFromKey(KIV_Keycode keycode) {
  const LockedKeyboard keyboard;
  const auto found = std::ranges::find(keyboard->keymap, keycode);
  if (found == keyboard->keymap.end()) return KIV_SCANCODE_UNKNOWN;
  return static_cast<KIV_Scancode>(found - keyboard->keymap.begin());
}
