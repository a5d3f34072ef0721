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

/** Told of a change before it is made. Either value may be NULL. It may set hints and add or remove callbacks. */
typedef void (*KIV_HintCallback)(void* userdata, const char* name, const char* old_value, const char* new_value);

/**
 * Stores a copy of `value`, which may be NULL. Returns false, with nothing changed, when the environment or a value of
 * higher priority wins, or when memory runs out.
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

/** Removes a callback that was added with the same arguments. */
KIV_API void KIV_DelHintCallback(const char* name, KIV_HintCallback callback, void* userdata);

/** Forgets all hints and callbacks, the library's own too, without calling any. KIV_Quit() does this. */
KIV_API void KIV_ClearHints(void);

KIV_END_DECLS

#endif
