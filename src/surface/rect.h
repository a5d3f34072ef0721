// Rectangle helpers for the library's own use.
#pragma once

#include "KIV_rect.h"

// The band of full-width rows of a `width` x `height` area that covers all of `rects`. KIV_FALSE when it has no rows.
KIV_Bool KIV_GetDirtySpanRect(int width, int height, int numrects, const KIV_Rect* rects, KIV_Rect* span);

namespace kiv {

constexpr bool isEmpty(const KIV_Rect& rect) { return rect.w <= 0 || rect.h <= 0; }
constexpr bool isEmpty(const KIV_FRect& rect) { return rect.w <= 0.0f || rect.h <= 0.0f; }

}  // namespace kiv
