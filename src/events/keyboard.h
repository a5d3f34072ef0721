// What the video core and the platform call of the keyboard. Senders return true when an event was queued.
#pragma once

#include <cstdint>

#include "KIV_events.h"
#include "KIV_keyboard.h"

struct KIV_Window;

// Who holds a key down; several may at once.
enum KIV_KeySource : uint8_t {
  KIV_KEYSOURCE_HARDWARE = 1,
  KIV_KEYSOURCE_SYNTHETIC = 2,
  KIV_KEYSOURCE_AUTORELEASE = 4,  // Released by the next pump.
};

int KIV_KeyboardStartup();
void KIV_KeyboardShutdown();

// Replaces `count` entries of the keymap from scancode `start` on.
void KIV_ApplyKeymap(int start, const KIV_Keycode* keys, int count, bool send_event);
bool KIV_PostKeymapChanged();

// `state` is KIV_PRESSED or KIV_RELEASED. A keycode of 0 is taken from the keymap.
bool KIV_PostKeyWithSource(KIV_KeySource source, uint8_t state, KIV_Scancode scancode, KIV_Keycode keycode);
bool KIV_PostHardwareKey(uint8_t state, KIV_Scancode scancode);

// Presses and releases the keys that give this character on a US keyboard, if there are any.
void KIV_TypeAsciiCharacter(int code);

// Sends committed UTF-8 text, in as many events as it takes.
bool KIV_PostTextInput(const char* text);

// Null takes the focus away and releases all keys.
void KIV_SetKeyboardFocusWindow(KIV_Window* window);

void KIV_ReleaseAutoKeys();

// Writes one to four bytes and returns the position after them.
char* KIV_EncodeUtf8Char(uint32_t code_point, char* output);
