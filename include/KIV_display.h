/**
 * @file
 * Displays and their modes.
 *
 * Displays are numbered from 0. Every function here needs video to be running and fails, with the error text set, when
 * it is not or when a display index is out of range. Call them from the application's thread.
 */
#ifndef KIV_DISPLAY_H
#define KIV_DISPLAY_H

#include "KIV_rect.h"
#include "KIV_types.h"

KIV_BEGIN_DECLS

/** A way to drive a display. Wherever modes are matched, a field that is zero matches anything. */
typedef struct KIV_DisplayMode {
  uint32_t format;   /**< A pixel-format code. */
  int w;             /**< Width in pixels. */
  int h;             /**< Height in pixels. */
  int refresh_rate;  /**< In Hz; 0 when unknown. */
  void* driver_data; /**< The video driver's; leave it NULL. */
} KIV_DisplayMode;

/** Returns the number of displays, or 0 when video is not running. */
KIV_API int KIV_GetNumVideoDisplays(void);

/** Returns a display's name, which lives until video stops, or NULL on failure. */
KIV_API const char* KIV_GetDisplayName(int display_index);

/** Stores the area that a display covers; display 0 starts at (0, 0). Returns 0, or -1 on failure. */
KIV_API int KIV_GetDisplayBounds(int display_index, KIV_Rect* rect);

/**
 * Stores the part of a display that the system leaves to windows. For display 0 the hint "KIV_DISPLAY_USABLE_BOUNDS"
 * ("x,y,w,h") overrides it. Returns 0, or -1 on failure.
 */
KIV_API int KIV_GetDisplayUsableBounds(int display_index, KIV_Rect* rect);

/**
 * Stores a display's diagonal, horizontal and vertical dots per inch; each pointer may be NULL. Returns 0, or -1 on
 * failure or when the driver cannot tell.
 */
KIV_API int KIV_GetDisplayDPI(int display_index, float* ddpi, float* hdpi, float* vdpi);

/** Returns the orientation that the platform last reported, in the platform's numbering; 0 when unknown or on failure.
 */
KIV_API int KIV_GetDisplayOrientation(int display_index);

/** Returns the number of modes that a display lists, or -1 on failure. */
KIV_API int KIV_GetNumDisplayModes(int display_index);

/**
 * Copies a listed mode to `mode`, unless that is NULL. Modes are sorted by width, height, bits per pixel, packed layout
 * and refresh rate, largest first. Returns 0, or -1 on failure.
 */
KIV_API int KIV_GetDisplayMode(int display_index, int mode_index, KIV_DisplayMode* mode);

/** Copies the mode that a display has while no window holds it, unless `mode` is NULL. Returns 0, or -1 on failure. */
KIV_API int KIV_GetDesktopDisplayMode(int display_index, KIV_DisplayMode* mode);

/** Copies the mode that a display has now, unless `mode` is NULL. Returns 0, or -1 on failure. */
KIV_API int KIV_GetCurrentDisplayMode(int display_index, KIV_DisplayMode* mode);

/**
 * Finds the smallest listed mode that is at least as large as `want`, preferring its format and refresh rate (the
 * desktop's where they are zero). Fills and returns `closest`, which may be `want` itself. Returns NULL on failure and,
 * without an error text, when every mode is too small.
 */
KIV_API KIV_DisplayMode* KIV_GetClosestDisplayMode(int display_index, const KIV_DisplayMode* want,
                                                   KIV_DisplayMode* closest);

/** Returns the index of the display that holds a point or lies nearest to it, or -1 on failure. */
KIV_API int KIV_GetPointDisplayIndex(const KIV_Point* point);

/** Returns the index of the display that holds a rectangle's centre or lies nearest to it, or -1 on failure. */
KIV_API int KIV_GetRectDisplayIndex(const KIV_Rect* rect);

KIV_END_DECLS

#endif
