/**
 * @file
 * The keyboard: which keys are down, the modifiers, the keymap, and the names of keys.
 *
 * Call these on the thread that started video. The keymap is empty until video has started.
 */
#ifndef KIV_KEYBOARD_H
#define KIV_KEYBOARD_H

#include "KIV_keycode.h"
#include "KIV_scancode.h"
#include "KIV_types.h"

KIV_BEGIN_DECLS

struct KIV_Window;

/** A key, as key events report it. */
typedef struct KIV_Keysym {
  KIV_Scancode scancode; /**< Its position. */
  KIV_Keycode keycode;   /**< What the keymap makes of it. */
  KIV_Keymod mod;        /**< The modifiers, with this key's own effect. */
} KIV_Keysym;

/** Returns the window with the keyboard focus, or NULL. */
KIV_API struct KIV_Window* KIV_GetKeyboardFocus(void);

/**
 * Returns the library's own array, indexed by scancode, that holds 1 for every key that is down. It stays valid and
 * current for the life of the process. Its length is stored in `numkeys` unless that is NULL.
 */
KIV_API const uint8_t* KIV_GetKeyboardState(int* numkeys);

/** Returns the modifiers that are active. */
KIV_API KIV_Keymod KIV_GetModState(void);

/** Replaces the active modifiers. No key changes and no event is sent. */
KIV_API void KIV_SetModState(KIV_Keymod mod);

/** Releases every key that is down, each with a KIV_KEYUP event. Lock modifiers stay as they are. */
KIV_API void KIV_ResetKeyboard(void);

/** Returns what the keymap makes of a scancode; KIV_KEYCODE_UNKNOWN with an error when it is out of range. */
KIV_API KIV_Keycode KIV_GetKeyFromScancode(KIV_Scancode scancode);

/** Returns the first scancode that the keymap turns into `keycode`, or KIV_SCANCODE_UNKNOWN. */
KIV_API KIV_Scancode KIV_GetScancodeFromKey(KIV_Keycode keycode);

/** Returns a scancode's name, a constant text; "" when it has none, with an error when it is out of range. */
KIV_API const char* KIV_GetScancodeName(KIV_Scancode scancode);

/** Returns the first scancode with this name in any case, or KIV_SCANCODE_UNKNOWN with an error. */
KIV_API KIV_Scancode KIV_GetScancodeFromName(const char* name);

/**
 * Returns a key's name in UTF-8, which the next call may overwrite; "" when it has none, with an error when the
 * keycode is out of range.
 */
KIV_API const char* KIV_GetKeyName(KIV_Keycode keycode);

/**
 * Returns the keycode for a name, which is either one UTF-8 character or a scancode's name, looked up in the default
 * keymap. Returns KIV_KEYCODE_UNKNOWN for anything else.
 */
KIV_API KIV_Keycode KIV_GetKeyFromName(const char* name);

KIV_END_DECLS

#endif
