/**
 * @file
 * Modal message boxes. They work without video, and block the calling thread, which should be the application's.
 */
#ifndef KIV_MESSAGEBOX_H
#define KIV_MESSAGEBOX_H

#include "KIV_types.h"
#include "KIV_window.h"

KIV_BEGIN_DECLS

/** A bit of a box's flags. All bits are handed to the platform, which gives the others their meaning. */
enum {
  KIV_MESSAGEBOX_BUTTONS_REVERSED = 0x100 /**< Lists the buttons last to first. */
};

/** The bits of a button's flags. */
enum {
  KIV_MESSAGEBOXBUTTON_RETURN_DEFAULT = 1, /**< The return key presses it. */
  KIV_MESSAGEBOXBUTTON_ESCAPE_DEFAULT = 2  /**< The escape key presses it. */
};

/** One button of a message box. */
typedef struct KIV_MessageBoxButtonData {
  uint32_t flags;   /**< `KIV_MESSAGEBOXBUTTON_` bits. */
  int button_id;    /**< What the box reports when this button is pressed. */
  const char* text; /**< Its UTF-8 label. */
} KIV_MessageBoxButtonData;

/** One colour of a message box. */
typedef struct KIV_MessageBoxColor {
  uint8_t r; /**< Red. */
  uint8_t g; /**< Green. */
  uint8_t b; /**< Blue. */
} KIV_MessageBoxColor;

/** The colours of a message box. */
typedef struct KIV_MessageBoxColorScheme {
  KIV_MessageBoxColor colors[5]; /**< Handed to the Java glue, which decides what each one paints. */
} KIV_MessageBoxColorScheme;

/** A message box to show. */
typedef struct KIV_MessageBoxData {
  uint32_t flags;                                /**< Handed to the platform. */
  KIV_Window* window;                            /**< The parent, or NULL. */
  const char* title;                             /**< UTF-8; NULL means the empty text. */
  const char* message;                           /**< UTF-8; NULL means the empty text. */
  int button_count;                              /**< 0 or more. */
  const KIV_MessageBoxButtonData* buttons;       /**< `button_count` buttons. */
  const KIV_MessageBoxColorScheme* color_scheme; /**< NULL for the system's colours. */
} KIV_MessageBoxData;

/**
 * Shows a box and waits for the answer, which goes to `button_id` unless that is NULL. Returns 0, or -1 on failure or
 * when no box can be shown.
 */
KIV_API int KIV_ShowMessageBox(const KIV_MessageBoxData* data, int* button_id);

/** Shows a box with one "OK" button and waits for it; `window` may be NULL. Returns 0, or -1 on failure. */
KIV_API int KIV_ShowSimpleMessageBox(uint32_t flags, const char* title, const char* message, KIV_Window* window);

KIV_END_DECLS

#endif
