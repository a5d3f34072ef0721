/**
 * @file
 * The mouse: its position and buttons, relative mode, capture, and cursors.
 *
 * Call these on the thread that started video.
 */
#ifndef KIV_MOUSE_H
#define KIV_MOUSE_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

struct KIV_Surface;
struct KIV_Window;

/** A pointer image. All cursors are freed when video stops. */
typedef struct KIV_Cursor KIV_Cursor;

/** The mouse id of mouse events that were made from touch input. */
#define KIV_TOUCH_MOUSEID 0xFFFFFFFFu

/** Mouse buttons. */
enum { KIV_BUTTON_LEFT = 1, KIV_BUTTON_MIDDLE = 2, KIV_BUTTON_RIGHT = 3, KIV_BUTTON_X1 = 4, KIV_BUTTON_X2 = 5 };

/** The bit that stands for a button, from 1 to 32, in a set of buttons. */
#define KIV_BUTTON_MASK(button) (1u << ((button)-1))

/** The direction of a wheel event. */
enum {
  KIV_MOUSEWHEEL_NORMAL = 0,
  KIV_MOUSEWHEEL_FLIPPED = 1 /**< The system has reversed the amounts. */
};

/** One of the platform's own cursors. */
typedef int32_t KIV_SystemCursor;

/** The values of KIV_SystemCursor. */
enum {
  KIV_SYSTEMCURSOR_ARROW = 0,
  KIV_SYSTEMCURSOR_TEXT = 1,
  KIV_SYSTEMCURSOR_HAND = 2,
  KIV_SYSTEMCURSOR_CROSSHAIR = 3,
  KIV_SYSTEMCURSOR_WAIT = 4,
  KIV_SYSTEMCURSOR_FORBIDDEN = 5,
  KIV_SYSTEMCURSOR_MOVE = 6,
  KIV_SYSTEMCURSOR_RESIZE_HORIZONTAL = 7,
  KIV_SYSTEMCURSOR_RESIZE_VERTICAL = 8,
  KIV_SYSTEMCURSOR_RESIZE_FALLING = 9, /**< From top left to bottom right. */
  KIV_SYSTEMCURSOR_RESIZE_RISING = 10  /**< From bottom left to top right. */
};

/** Returns the window with the mouse focus, or NULL. */
KIV_API struct KIV_Window* KIV_GetMouseFocus(void);

/** Returns the buttons held, and stores the position in the focus window in `x` and `y`, which may be NULL. */
KIV_API uint32_t KIV_GetMouseState(int* x, int* y);

/** Returns the buttons held, and stores the movement since the previous call in `x` and `y`, which may be NULL. */
KIV_API uint32_t KIV_GetRelativeMouseState(int* x, int* y);

/** As KIV_GetMouseState, but asks the platform for the position on the desktop where it has one. */
KIV_API uint32_t KIV_GetGlobalMouseState(int* x, int* y);

/**
 * Moves the pointer to a place in `window`, or in the window with the mouse focus for NULL. A motion event follows,
 * except in relative mode. An invalid window sets an error.
 */
KIV_API void KIV_WarpMouseInWindow(struct KIV_Window* window, int x, int y);

/** Moves the pointer to a place on the desktop. Returns 0, or -1 when the platform cannot. */
KIV_API int KIV_WarpMouseGlobal(int x, int y);

/**
 * Switches relative mode, in which the cursor is hidden and movement is reported without regard to the window's edges.
 * A change removes the queued motion events. Returns 0, or -1 when the platform cannot.
 */
KIV_API int KIV_SetRelativeMouseMode(KIV_Bool enabled);

/** Tells whether relative mode is on. */
KIV_API KIV_Bool KIV_GetRelativeMouseMode(void);

/**
 * Starts or stops reporting the mouse to the window with the keyboard focus even while it is outside. Returns 0, or -1
 * when the platform cannot or no window has the focus.
 */
KIV_API int KIV_CaptureMouse(KIV_Bool enabled);

/** Shows the cursor for 1 and hides it for 0; a negative `toggle` only asks. Returns 1 if it was shown, else 0. */
KIV_API int KIV_ShowCursor(int toggle);

/**
 * Makes a cursor from two bitmaps, most significant bit first, whose rows are `w` rounded up to whole bytes. A pixel is
 * black where `data` is set, white where only `mask` is, and transparent elsewhere. Returns NULL on failure. Free it
 * with KIV_FreeCursor.
 */
KIV_API KIV_Cursor* KIV_CreateCursor(const uint8_t* data, const uint8_t* mask, int w, int h, int hot_x, int hot_y);

/**
 * Makes a cursor from a surface, which stays the caller's. The hot spot must lie inside it. Returns NULL on failure.
 * Free it with KIV_FreeCursor.
 */
KIV_API KIV_Cursor* KIV_CreateColorCursor(struct KIV_Surface* surface, int hot_x, int hot_y);

/** Makes one of the platform's own cursors. Returns NULL on failure. Free it with KIV_FreeCursor. */
KIV_API KIV_Cursor* KIV_CreateSystemCursor(KIV_SystemCursor id);

/** Makes `cursor` the current one; NULL shows the current one again. An unknown cursor sets an error. */
KIV_API void KIV_SetCursor(KIV_Cursor* cursor);

/** Returns the current cursor, or NULL while video is stopped. */
KIV_API KIV_Cursor* KIV_GetCursor(void);

/** Returns the default cursor, which belongs to the library, or NULL while video is stopped. */
KIV_API KIV_Cursor* KIV_GetDefaultCursor(void);

/** Frees a cursor; if it was current, the default one takes over. Ignores NULL and the default cursor. */
KIV_API void KIV_FreeCursor(KIV_Cursor* cursor);

KIV_END_DECLS

#endif
