/**
 * @file
 * Text input and the screen keyboard.
 *
 * What needs the video driver does nothing, or answers false, without it. Call these functions from the application's
 * thread; only KIV_StopTextInput() may come from any.
 */
#ifndef KIV_TEXTINPUT_H
#define KIV_TEXTINPUT_H

#include "KIV_rect.h"
#include "KIV_types.h"
#include "KIV_window.h"

KIV_BEGIN_DECLS

/**
 * Enables text events and, unless the hint "KIV_ENABLE_SCREEN_KEYBOARD" is off, shows the screen keyboard for the
 * focused window. Video starts with text events enabled and the keyboard hidden.
 */
KIV_API void KIV_StartTextInput(void);

/** Disables text events and, under the same hint, hides the screen keyboard. */
KIV_API void KIV_StopTextInput(void);

/** Tells whether text events are enabled. */
KIV_API KIV_Bool KIV_IsTextInputActive(void);

/** Tells whether an input method is showing a composition or its candidates. */
KIV_API KIV_Bool KIV_IsTextInputShown(void);

/** Drops the input method's composition without ending text input. */
KIV_API void KIV_ClearComposition(void);

/** Tells the input method where in the window the text is being typed. */
KIV_API void KIV_SetTextInputRect(const KIV_Rect* rect);

/** Tells whether the platform has a screen keyboard. */
KIV_API KIV_Bool KIV_HasScreenKeyboardSupport(void);

/** Tells whether the screen keyboard is showing for a window; false for NULL. */
KIV_API KIV_Bool KIV_IsScreenKeyboardShown(KIV_Window* window);

KIV_END_DECLS

#endif
