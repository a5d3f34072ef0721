/**
 * @file
 * Configuration: named texts that the application or the environment sets. docs/hints.md lists the names.
 * Any thread may call these; callbacks run on the thread that makes the change.
 */
#ifndef KIV_HINTS_H
#define KIV_HINTS_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** The weight of a stored value. An environment variable of the hint's name beats all but an override. */
typedef uint32_t KIV_HintPriority;

/** The values of KIV_HintPriority. */
enum { KIV_HINTPRIORITY_DEFAULT = 0, KIV_HINTPRIORITY_NORMAL = 1, KIV_HINTPRIORITY_OVERRIDE = 2 };

/**
 * Told of a change before it is made, on the thread that makes it, with no lock of the library held; either value may
 * be NULL. It may call anything of the library that this thread may call: set and read hints, add and remove
 * callbacks (itself included), log, set and read errors, add and remove timers, and KIV_Quit().
 */
typedef void (*KIV_HintCallback)(void* userdata, const char* name, const char* old_value, const char* new_value);

/**
 * Stores a copy of `value`, which may be NULL. Returns false, with nothing changed, when the environment or a value of
 * higher priority wins, or when memory runs out. A value of higher priority that a callback or another thread stores
 * while the callbacks are told wins too: the callbacks not yet told are not, and this returns false.
 */
KIV_API KIV_Bool KIV_SetHintWithPriority(const char* name, const char* value, KIV_HintPriority priority);

/** KIV_SetHintWithPriority() at normal priority. */
KIV_API KIV_Bool KIV_SetHint(const char* name, const char* value);

/** Returns the value in effect, or NULL. The text is valid until the hint changes. */
KIV_API const char* KIV_GetHint(const char* name);

/**
 * Reads a hint as a boolean: unset or empty gives `default_value`, "false" in any case and whatever starts with "0"
 * give false, and everything else true.
 */
KIV_API KIV_Bool KIV_GetHintBoolean(const char* name, KIV_Bool default_value);

/** Drops the stored value, so that the environment's shows. Returns false for a hint never set or watched. */
KIV_API KIV_Bool KIV_ResetHint(const char* name);

/** Resets every hint. */
KIV_API void KIV_ResetHints(void);

/**
 * Calls `callback` now with the value in effect, and before every change, newest callback first. When an argument is
 * refused or memory runs out, it only sets the error text.
 */
KIV_API void KIV_AddHintCallback(const char* name, KIV_HintCallback callback, void* userdata);

/**
 * Removes a callback that was added with the same arguments. Once it returns, the callback runs on no other thread and
 * is not called again, so its userdata may be freed. A callback may remove itself. A callback that this waits for must
 * not wait for the caller: two callbacks that remove each other from two threads at once, and a timer callback that
 * removes a callback that waits for the timer thread's end (as a stop or start of the timers may, see KIV_timer.h), are
 * the cases that the library sees, and there the removal returns without waiting.
 */
KIV_API void KIV_DelHintCallback(const char* name, KIV_HintCallback callback, void* userdata);

/**
 * Forgets all hints and callbacks, the library's own too, without calling any, and waits as KIV_DelHintCallback() does.
 * KIV_Quit() does this.
 */
KIV_API void KIV_ClearHints(void);

KIV_END_DECLS

#endif
