// Scaling between two blocks of pixels of one format.
#pragma once

#include <algorithm>

#include "KIV_surface.h"
#include "base/support/failure.h"
#include "surface/blit/info.h"

int KIV_SoftStretchWithMode(KIV_Surface* src, const KIV_Rect* srcrect, KIV_Surface* dst, const KIV_Rect* dstrect,
                            KIV_ScaleMode mode);

// These two use only the pointers, sizes, pitches and the pixel size. Neither block is empty or too large.
void KIV_StretchNearest(const KIV_BlitInfo* info);
void KIV_StretchLinear(const KIV_BlitInfo* info);

namespace kiv {

// Whether each of a pixel's four bytes can be filtered on its own.
constexpr bool isFilterable(const KIV_PixelFormat& format) {
  return format.bytes_per_pixel == 4 && format.format != KIV_PIXELFORMAT_ARGB2101010;
}

// Positions are 16.16 fixed point. Gives 0 or -1.
inline int checkScalable(const KIV_Rect& from, const KIV_Rect& to) {
  return std::max({from.w, from.h, to.w, to.h}) > UINT16_MAX ? fail("Size too large for scaling") : 0;
}

}  // namespace kiv
