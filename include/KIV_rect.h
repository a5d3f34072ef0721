/** @file KIV_rect.h
 * Points and rectangles, in integers and in floats.
 *
 * A rectangle is empty when its width or height is not above 0. The integer functions take any values: edges are
 * formed without overflow, and a result that does not fit an int is stored as the nearest one that does. A missing
 * argument sets the error text and gives KIV_FALSE. Any thread may call these functions.
 */
#ifndef KIV_RECT_H
#define KIV_RECT_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** A point in whole pixels. */
typedef struct KIV_Point {
  int x; /**< Grows to the right. */
  int y; /**< Grows downwards. */
} KIV_Point;

/** A point with fractions. */
typedef struct KIV_FPoint {
  float x; /**< Grows to the right. */
  float y; /**< Grows downwards. */
} KIV_FPoint;

/** A rectangle in whole pixels: columns x to x + w - 1 of rows y to y + h - 1. */
typedef struct KIV_Rect {
  int x; /**< Left edge. */
  int y; /**< Top edge. */
  int w; /**< Width. */
  int h; /**< Height. */
} KIV_Rect;

/** A rectangle with fractions. */
typedef struct KIV_FRect {
  float x; /**< Left edge. */
  float y; /**< Top edge. */
  float w; /**< Width. */
  float h; /**< Height. */
} KIV_FRect;

/** Tells whether two rectangles share any area. */
KIV_API KIV_Bool KIV_HasIntersection(const KIV_Rect* A, const KIV_Rect* B);

/**
 * Stores the area that two rectangles share and tells whether there is any. Rectangles that lie apart give a width or
 * height of 0 or below; if either is empty, only the result's width and height are written, as 0.
 */
KIV_API KIV_Bool KIV_IntersectRect(const KIV_Rect* A, const KIV_Rect* B, KIV_Rect* result);

/** Stores the smallest rectangle that holds both. An empty one does not count; two empty ones give all zeros. */
KIV_API void KIV_UnionRect(const KIV_Rect* A, const KIV_Rect* B, KIV_Rect* result);

/**
 * Stores the smallest rectangle that holds those of `count` points that lie inside `clip`, and tells whether any does.
 * `clip` (then every point counts) and `result` may be NULL.
 */
KIV_API KIV_Bool KIV_EnclosePoints(const KIV_Point* points, int count, const KIV_Rect* clip, KIV_Rect* result);

/**
 * Moves the ends of the segment (X1, Y1)-(X2, Y2) onto the part of it that lies inside `rect`. Gives KIV_FALSE, and
 * leaves the ends alone, when no part does.
 */
KIV_API KIV_Bool KIV_IntersectRectAndLine(const KIV_Rect* rect, int* X1, int* Y1, int* X2, int* Y2);

/** KIV_HasIntersection() for floats. */
KIV_API KIV_Bool KIV_HasIntersectionF(const KIV_FRect* A, const KIV_FRect* B);

/** KIV_IntersectRect() for floats. */
KIV_API KIV_Bool KIV_IntersectFRect(const KIV_FRect* A, const KIV_FRect* B, KIV_FRect* result);

/** KIV_UnionRect() for floats. */
KIV_API void KIV_UnionFRect(const KIV_FRect* A, const KIV_FRect* B, KIV_FRect* result);

/** KIV_EnclosePoints() for floats. A point still stands for a whole pixel, so a single one gives a 1 x 1 result. */
KIV_API KIV_Bool KIV_EncloseFPoints(const KIV_FPoint* points, int count, const KIV_FRect* clip, KIV_FRect* result);

/** KIV_IntersectRectAndLine() for floats. The rectangle still ends at x + w - 1 and y + h - 1. */
KIV_API KIV_Bool KIV_IntersectFRectAndLine(const KIV_FRect* rect, float* X1, float* Y1, float* X2, float* Y2);

KIV_END_DECLS

#endif
