/**
 * @file
 * UTF-8 text on the clipboard and in the primary selection. Where the platform has none, it stays within the process.
 *
 * These functions need video to be running. Call them from the application's thread.
 */
#ifndef KIV_CLIPBOARD_H
#define KIV_CLIPBOARD_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** Copies a text to the clipboard; NULL means the empty text. Returns 0, or -1 on failure, which keeps the old text. */
KIV_API int KIV_SetClipboardText(const char* text);

/**
 * Returns a copy of the clipboard's text, to be freed with KIV_free(). It is empty when there is none or on failure,
 * and NULL only when memory has run out.
 */
KIV_API char* KIV_GetClipboardText(void);

/** Tells whether the clipboard holds a text that is not empty; false on failure. */
KIV_API KIV_Bool KIV_HasClipboardText(void);

/** KIV_SetClipboardText() for the primary selection. */
KIV_API int KIV_SetPrimarySelectionText(const char* text);

/** KIV_GetClipboardText() for the primary selection. */
KIV_API char* KIV_GetPrimarySelectionText(void);

/** KIV_HasClipboardText() for the primary selection. */
KIV_API KIV_Bool KIV_HasPrimarySelectionText(void);

KIV_END_DECLS

#endif
