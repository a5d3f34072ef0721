/**
 * @file
 * Windows whose outline follows a surface, for portable code: none of the built-in video drivers can make one.
 *
 * Call these functions from the application's thread. The `KIV_SHAPE_` results come without an error text.
 */
#ifndef KIV_SHAPE_H
#define KIV_SHAPE_H

#include "KIV_pixels.h"
#include "KIV_surface.h"
#include "KIV_types.h"
#include "KIV_window.h"

KIV_BEGIN_DECLS

/** Why a shape call failed. */
enum {
  KIV_SHAPE_NOT_SHAPED_WINDOW = -1, /**< The window is not a live, shaped one. */
  KIV_SHAPE_INVALID = -2,           /**< The shape is NULL. */
  KIV_SHAPE_NOT_SET = -3            /**< The window has no shape yet. */
};

/** The parameter of a shape mode; the kind decides which member counts. */
typedef union KIV_WindowShapeParameter {
  uint8_t cutoff;  /**< A threshold. */
  KIV_Color color; /**< A key colour. */
} KIV_WindowShapeParameter;

/** How the driver turns a surface into an outline. A new window has kind 0 and cut-off 1. */
typedef struct KIV_WindowShapeMode {
  uint32_t kind;                      /**< Its meaning is the driver's. */
  KIV_WindowShapeParameter parameter; /**< Interpreted according to the kind. */
} KIV_WindowShapeMode;

/**
 * Creates a borderless window of fixed size, which stays off the screen until it gets its first shape. Returns NULL on
 * failure or when the driver has no shaped windows. Destroy it like any other.
 */
KIV_API KIV_Window* KIV_CreateShapedWindow(const char* title, unsigned x, unsigned y, unsigned w, unsigned h,
                                           KIV_WindowFlags flags);

/** Tells whether a window is a live, shaped one. */
KIV_API KIV_Bool KIV_IsShapedWindow(const KIV_Window* window);

/**
 * Gives a shaped window an outline, and a new mode unless `mode` is NULL. The surface stays the caller's. Returns 0, a
 * `KIV_SHAPE_` value or the driver's negative result.
 */
KIV_API int KIV_SetWindowShape(KIV_Window* window, KIV_Surface* shape, KIV_WindowShapeMode* mode);

/**
 * Stores a shaped window's mode; with a NULL `mode` it only checks that the window has a shape. Returns 0 or a
 * `KIV_SHAPE_` value.
 */
KIV_API int KIV_GetShapedWindowMode(KIV_Window* window, KIV_WindowShapeMode* mode);

KIV_END_DECLS

#endif
